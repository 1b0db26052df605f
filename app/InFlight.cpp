#include "app/InFlight.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/Service.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

struct InFlight::Member {
    // What the account's memory calls this guard's requests.
    std::string key;
    Settlement settlement;
    // Whether the settlement named its screen (a screen gone since is not in front).
    bool namesScreen = false;
    std::function<void()> reload;
    // What the account's memory had found of this guard's kind when its press began.
    std::optional<unsigned> foundAtPress;
};

struct InFlight::State {
    std::string subject;
    int out = 0;         // requests sent or held, not yet answered
    unsigned sends = 0;  // send()s so far, sent or not
};

struct InFlight::Read {
    std::shared_ptr<State> state;
    unsigned sendsBefore = 0;
    std::string notSent;
    int out = 0;  // its requests not yet answered
    bool ended = false;
};

// What the road hands the requests it starts right now; set only while a
// send(), a hold(), a readFirst() or a look runs, on the loop's thread.
struct InFlight::Scope {
    std::shared_ptr<State> state;
    Ticket::Kind kind = Ticket::Kind::Sending;
    std::shared_ptr<Read> read = {};
    std::string entry = {};
    std::shared_ptr<PendingRequests::Look> look = {};
    std::string unreadable = {};
    int claimed = 0;
};

namespace {

using Kind = InFlight::Ticket::Kind;
using StatePtr = std::shared_ptr<InFlight::State>;

InFlight::Scope*& current() {
    static InFlight::Scope* scope = nullptr;
    return scope;
}

class ScopeGuard {
public:
    explicit ScopeGuard(InFlight::Scope& scope) : outer_(current()) { current() = &scope; }
    ~ScopeGuard() { current() = outer_; }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    InFlight::Scope* outer_;
};

// The states of the subjects that something still holds.
std::map<std::string, std::weak_ptr<InFlight::State>>& subjects() {
    static std::map<std::string, std::weak_ptr<InFlight::State>> map;
    return map;
}

StatePtr stateFor(const std::string& subject) {
    auto& map = subjects();
    std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = map.find(subject); !subject.empty() && found != map.end())
        if (auto alive = found->second.lock()) return alive;
    auto state = std::make_shared<InFlight::State>();
    // A guard of its own shares its kind with nothing, in this run.
    static unsigned long long own = 0;
    state->subject = subject;
    if (subject.empty()) state->subject.append("#").append(std::to_string(++own));
    map[state->subject] = state;
    return state;
}

// Every guard alive, by what the account's memory calls its requests.
std::vector<std::weak_ptr<InFlight::Member>>& members() {
    static std::vector<std::weak_ptr<InFlight::Member>> all;
    return all;
}

void join(const std::shared_ptr<InFlight::Member>& member) {
    auto& all = members();
    std::erase_if(all, [](const auto& weak) { return weak.expired(); });
    all.push_back(member);
}

// Who sent each request the account's memory holds, while it lives.
std::map<std::string, std::weak_ptr<InFlight::Member>>& senders() {
    static std::map<std::string, std::weak_ptr<InFlight::Member>> map;
    return map;
}

std::string keyOf(const std::string& subject, const std::string& request) {
    return request.empty() ? subject : subject + "/" + request;
}

bool inFront(const kit::ViewController& screen) {
    const kit::Window* window = screen.window();
    return window && window->topViewController().get() == &screen;
}

// The screen a guard's settlement named is there and in front.
bool showsItsScreen(const InFlight::Member& member) {
    const auto screen = member.settlement.screen.lock();
    return screen && inFront(*screen);
}

// Runs `fn` once the handlers of the reply being delivered have run (at
// once without a loop: nothing comes later).
void afterTheHandlers(std::function<void()> fn) {
    if (!kit::RunLoop::hasMain()) fn();
    else kit::RunLoop::main().post(std::move(fn));
}

// A read that led to no send() sent nothing.
void whenReadEnds(const std::shared_ptr<InFlight::Read>& read) {
    if (read->ended) return;
    read->ended = true;
    afterTheHandlers([read] {
        if (read->state->sends != read->sendsBefore) return;
        Service::showErrorWithMsg(read->notSent);
        Service::hideWaitingProgressView();
    });
}

// A look that heard no verdict has no answer.
void whenLookEnds(const std::shared_ptr<PendingRequests::Look>& look) {
    afterTheHandlers([look] { PendingRequests::shared().lookEnded(look); });
}

}  // namespace

InFlight::InFlight() : InFlight(std::string()) {}

InFlight::InFlight(const std::string& subject, const std::string& request)
    : state_(stateFor(subject)), member_(std::make_shared<Member>()) {
    member_->key = keyOf(state_->subject, request);
    join(member_);
}

InFlight InFlight::ofItsOwn(const std::string& road) {
    InFlight guard;
    guard.member_->key = road;
    return guard;
}

InFlight::~InFlight() = default;

void InFlight::setSubject(const std::string& subject, const std::string& request) {
    if (!member_) member_ = std::make_shared<Member>();
    state_ = stateFor(subject);
    member_->key = keyOf(state_->subject, request);
    join(member_);
}

void InFlight::settleWith(Settlement settlement) {
    if (!member_) member_ = std::make_shared<Member>();
    member_->namesScreen = !settlement.screen.expired();
    member_->settlement = std::move(settlement);
}

void InFlight::reloadWith(std::function<void()> reload) {
    if (!member_) member_ = std::make_shared<Member>();
    member_->reload = std::move(reload);
}

bool InFlight::busy() const {
    if (!state_) return false;
    return state_->out > 0 || (member_ && PendingRequests::shared().busy(member_->key));
}

bool InFlight::mayStart(const std::function<void()>& again, const kit::Json& terms) {
    if (!state_) return true;
    auto& memory = PendingRequests::shared();
    const std::string& key = member_->key;
    // Its answer comes first; a request the account remembers is named (a
    // screen opened again while its request is out would otherwise say nothing).
    if (state_->out > 0) {
        memory.waitsForOneOut(key, terms);
        return false;
    }
    if (!memory.mayPress(key, again, terms.is_null() ? nullptr : &terms)) return false;
    member_->foundAtPress = memory.found(key);
    return true;
}

void InFlight::send(const std::function<void()>& start, const PendingRequests::Request& request) {
    if (!state_) setSubject({});
    auto& memory = PendingRequests::shared();
    const std::string key = member_->key;
    const auto foundAtPress = std::exchange(member_->foundAtPress, std::nullopt);
    ++state_->sends;
    // A request of this kind turned up done while the press read: that press
    // is told of it and sends nothing.
    if ((foundAtPress && memory.found(key) != *foundAtPress) || memory.waitsForOneOut(key, request.terms)) {
        Service::hideWaitingProgressView();
        return;
    }
    const std::string id = memory.remember(key, request);
    if (id.empty()) {
        Service::showErrorWithMsg(PendingRequests::kNotKeptNotice);
        Service::hideWaitingProgressView();
        return;
    }
    senders()[id] = member_;
    Scope scope{state_, Kind::Sending, nullptr, id};
    {
        ScopeGuard guard(scope);
        if (start) start();
    }
    // Nothing left: nothing to remember.
    if (scope.claimed == 0) {
        senders().erase(id);
        memory.answered(id, false);
    }
}

void InFlight::send(const std::function<void()>& start, Unreadable unreadable) {
    if (!state_) setSubject({});
    member_->foundAtPress.reset();
    ++state_->sends;
    Scope scope{state_, Kind::Sending, nullptr, {}, nullptr, std::move(unreadable.notice)};
    ScopeGuard guard(scope);
    if (start) start();
}

void InFlight::hold(const std::function<void()>& start) {
    if (!state_) setSubject({});
    Scope scope{state_, Kind::Holding};
    ScopeGuard guard(scope);
    if (start) start();
}

void InFlight::readFirst(const std::function<void()>& start, std::string notSent) {
    if (!state_) setSubject({});
    Service::showWaitingProgressView();
    auto read = std::make_shared<Read>();
    read->state = state_;
    read->sendsBefore = state_->sends;
    read->notSent = std::move(notSent);
    {
        Scope scope{state_, Kind::Holding, read};
        ScopeGuard guard(scope);
        if (start) start();
    }
    // Nothing went out (no connection to try): nothing will answer.
    if (read->out == 0) whenReadEnds(read);
}

std::optional<std::function<void(const kit::Json&)>> InFlight::senderOf(const std::string& key, const std::string& id,
                                                                       Verdict verdict) {
    auto& map = senders();
    const auto sent = map.find(id);
    if (sent == map.end()) return std::nullopt;
    const auto member = sent->second.lock();
    map.erase(sent);
    if (!member || member->key != key) return std::nullopt;
    if (member->namesScreen && !showsItsScreen(*member)) return std::nullopt;
    // A copy: the handler may replace the settlement it belongs to.
    if (verdict == Verdict::Done) {
        if (!member->settlement.done) return std::nullopt;
        return member->settlement.done;
    }
    return member->settlement.notDone;
}

void InFlight::reloadScreens(const std::string& key) {
    std::vector<std::function<void()>> reloads;
    for (const auto& weak : members()) {
        const auto member = weak.lock();
        if (!member || member->key != key) continue;
        if (member->reload) reloads.push_back(member->reload);
        else if (const auto& notDone = member->settlement.notDone) reloads.push_back([notDone] { notDone(nullptr); });
    }
    // No screen of that request is left: the screens of its subject show it afresh.
    if (const auto slash = key.find('/'); reloads.empty() && slash != std::string::npos) {
        const std::string subject = key.substr(0, slash + 1);
        for (const auto& weak : members())
            if (const auto member = weak.lock(); member && member->key.rfind(subject, 0) == 0 && member->reload)
                reloads.push_back(member->reload);
    }
    for (const auto& reload : reloads) reload();
}

void InFlight::whileLooking(const std::shared_ptr<PendingRequests::Look>& look, const std::function<void()>& start) {
    Scope scope{nullptr, Kind::Reading, nullptr, {}, look};
    {
        ScopeGuard guard(scope);
        if (start) start();
    }
    // Nothing went out: nothing will answer.
    if (look->out == 0) whenLookEnds(look);
}

std::shared_ptr<InFlight::Ticket> InFlight::claim() {
    Scope* scope = current();
    if (!scope) return nullptr;
    ++scope->claimed;
    return std::shared_ptr<Ticket>(
        new Ticket(scope->state, scope->kind, scope->read, scope->entry, scope->look, scope->unreadable));
}

InFlight::Ticket::Ticket(std::shared_ptr<State> state, Kind kind, std::shared_ptr<Read> read, std::string entry,
                         std::shared_ptr<PendingRequests::Look> look, std::string unreadable)
    : state_(std::move(state)),
      kind_(kind),
      read_(std::move(read)),
      entry_(std::move(entry)),
      look_(std::move(look)),
      unreadable_(std::move(unreadable)) {
    if (look_) ++look_->out;
    else if (state_) ++state_->out;
    if (read_) ++read_->out;
}

InFlight::Ticket::~Ticket() {
    // Dropped without a word: whether it went through is not known.
    if (!settled_ && !entry_.empty()) PendingRequests::shared().dropped(entry_);
    release();
}

void InFlight::Ticket::release() {
    if (released_) return;
    released_ = true;
    if (read_ && --read_->out == 0) whenReadEnds(read_);
    if (look_) {
        if (--look_->out == 0) whenLookEnds(look_);
        return;
    }
    if (state_) --state_->out;
}

bool InFlight::Ticket::awayFromItsScreen() const {
    if (kind_ != Kind::Sending || entry_.empty() || settled_) return false;
    const auto sent = senders().find(entry_);
    if (sent == senders().end()) return false;
    // A guard no longer alive was its screen's, and the screen is gone.
    const auto member = sent->second.lock();
    return !member || (member->namesScreen && !showsItsScreen(*member));
}

std::string InFlight::Ticket::nameAwayFromItsScreen() const {
    return awayFromItsScreen() ? PendingRequests::shared().nameOf(entry_) : std::string();
}

void InFlight::Ticket::answered(bool made) {
    if (!settled_ && !entry_.empty()) {
        const bool away = awayFromItsScreen();
        senders().erase(entry_);
        PendingRequests::shared().answered(entry_, made, away);
    }
    settled_ = true;
    release();
}

void InFlight::Ticket::outcomeUnknown() {
    if (kind_ == Kind::Sending && !settled_) {
        settled_ = true;
        if (!unreadable_.empty()) Service::showErrorWithMsg(unreadable_);
        // The memory takes over before this request lets go of the control.
        else if (!entry_.empty()) PendingRequests::shared().lost(entry_);
    }
    release();
}
