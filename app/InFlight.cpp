#include "app/InFlight.h"

#include <utility>

struct InFlight::Ticket::State {
    int outstanding = 0;
};

namespace {

// What the road hands the requests it starts right now; set only while a
// send() or a reload runs, on the loop's thread.
struct Sending {
    std::shared_ptr<InFlight::Ticket::State> state;
    std::shared_ptr<const std::function<void()>> reload;
    bool moves = false;
};

Sending*& current() {
    static Sending* sending = nullptr;
    return sending;
}

class SendingScope {
public:
    explicit SendingScope(Sending sending) : sending_(std::move(sending)), outer_(current()) {
        current() = &sending_;
    }
    ~SendingScope() { current() = outer_; }
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;

private:
    Sending sending_;
    Sending* outer_;
};

}  // namespace

InFlight::InFlight() : state_(std::make_shared<Ticket::State>()) {}

InFlight::~InFlight() = default;

bool InFlight::busy() const { return state_ && state_->outstanding > 0; }

void InFlight::send(const std::function<void()>& start, std::function<void()> reload) {
    if (!state_) state_ = std::make_shared<Ticket::State>();
    auto shared = reload ? std::make_shared<const std::function<void()>>(std::move(reload)) : nullptr;
    SendingScope scope({state_, std::move(shared), true});
    if (start) start();
}

void InFlight::hold(const std::function<void()>& start) {
    if (!state_) state_ = std::make_shared<Ticket::State>();
    SendingScope scope({state_, nullptr, false});
    if (start) start();
}

std::shared_ptr<InFlight::Ticket> InFlight::claim() {
    Sending* sending = current();
    if (!sending) return nullptr;
    return std::shared_ptr<Ticket>(new Ticket(sending->state, sending->reload, sending->moves));
}

InFlight::Ticket::Ticket(std::shared_ptr<State> state, std::shared_ptr<const std::function<void()>> reload,
                         bool moves)
    : state_(std::move(state)), reload_(std::move(reload)), moves_(moves) {
    ++state_->outstanding;
}

InFlight::Ticket::~Ticket() { release(); }

void InFlight::Ticket::release() {
    if (released_) return;
    released_ = true;
    --state_->outstanding;
}

void InFlight::Ticket::outcomeUnknown() {
    if (!moves_ || !reload_ || !*reload_) return;
    // The reload's own requests hold the control; their failure is a plain one.
    SendingScope scope({state_, nullptr, false});
    (*reload_)();
}
