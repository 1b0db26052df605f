#include "app/InFlight.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "app/Service.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/RunLoop.h"

struct InFlight::Member {
    std::string request;
    Settlement settlement;
    std::function<void()> reload;
};

struct InFlight::State {
    int out = 0;      // requests sent or held, not yet answered
    int reading = 0;  // requests of the current reading, not yet answered
    unsigned sends = 0;  // send()s so far
    bool unknown = false;
    // Whether a reading may now say the request was not done: only once the
    // service has had kConfirmAfter seconds to finish it.
    bool mayBeNotDone = false;
    kit::DelayedCall confirm;
    // Found not done after its reply was lost: the next press looks for it
    // once more before sending (doubting, with the press to run after).
    bool doubted = false;
    bool doubting = false;
    std::function<void()> again;
    // The current reading; a verdict for another one is stale.
    unsigned reading_round = 0;
    bool answered = false;
    std::shared_ptr<const Check> check;
    // Told instead of reading, for a request nothing read can show.
    std::string unreadable;
    std::weak_ptr<Member> sender;
    std::string sentRequest;
    std::vector<std::weak_ptr<Member>> members;
};

struct InFlight::Read {
    std::shared_ptr<State> state;
    unsigned sendsBefore = 0;
    std::string notSent;
    int out = 0;  // its requests not yet answered
    bool ended = false;
};

namespace {

using Kind = InFlight::Ticket::Kind;
using StatePtr = std::shared_ptr<InFlight::State>;

// What the road hands the requests it starts right now; set only while a
// send(), a hold() or a reading runs, on the loop's thread.
struct Sending {
    StatePtr state;
    Kind kind = Kind::Sending;
    std::shared_ptr<InFlight::Read> read = {};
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

// The states of the subjects that something still holds.
std::map<std::string, std::weak_ptr<InFlight::State>>& subjects() {
    static std::map<std::string, std::weak_ptr<InFlight::State>> map;
    return map;
}

StatePtr stateFor(const std::string& subject) {
    if (subject.empty()) return std::make_shared<InFlight::State>();
    auto& map = subjects();
    std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
    if (auto found = map.find(subject); found != map.end())
        if (auto state = found->second.lock()) return state;
    auto state = std::make_shared<InFlight::State>();
    map[subject] = state;
    return state;
}

const std::function<void(const kit::Json&)>& handlerOf(const InFlight::Member& member, InFlight::Verdict verdict) {
    return verdict == InFlight::Verdict::Done ? member.settlement.done : member.settlement.notDone;
}

// Who hears of a verdict: the screen that sent, else the newest guard still
// there of the same request that has something to do with it. Another
// request's guard never does: its handlers would tell of its own request.
std::shared_ptr<InFlight::Member> listener(InFlight::State& state, InFlight::Verdict verdict) {
    if (auto sender = state.sender.lock()) return sender;
    std::erase_if(state.members, [](const auto& member) { return member.expired(); });
    for (auto it = state.members.rbegin(); it != state.members.rend(); ++it) {
        const auto member = it->lock();
        if (member && member->request == state.sentRequest && handlerOf(*member, verdict)) return member;
    }
    return nullptr;
}

// No one of the request is left: the screens of the subject show it afresh.
void reloadSubject(InFlight::State& state) {
    std::vector<std::function<void()>> reloads;
    for (const auto& weak : state.members)
        if (const auto member = weak.lock(); member && member->reload) reloads.push_back(member->reload);
    for (const auto& reload : reloads) reload();
}

// Who hears of the verdict hears it.
void tell(InFlight::State& state, InFlight::Verdict verdict, const kit::Json& truth) {
    const auto member = listener(state, verdict);
    if (!member) {
        reloadSubject(state);
        return;
    }
    // A copy: the handler may replace the settlement it belongs to.
    if (const auto handler = handlerOf(*member, verdict)) handler(truth);
}

// A press looked for the doubted request: found, it is the success it was;
// still not there, the press goes on.
void settleDoubt(InFlight::State& state, InFlight::Verdict verdict, const kit::Json& truth) {
    state.doubting = false;
    state.doubted = false;
    const auto again = std::exchange(state.again, {});
    if (verdict == InFlight::Verdict::Done) tell(state, verdict, truth);
    else if (again) again();
}

void settle(const StatePtr& state, unsigned round, InFlight::Verdict verdict, const kit::Json& truth) {
    if (round != state->reading_round || state->answered || !(state->unknown || state->doubting)) return;
    state->answered = true;
    if (state->doubting) {
        settleDoubt(*state, verdict, truth);
        return;
    }
    // Too soon to tell: the reading kConfirmAfter after the loss decides.
    if (verdict == InFlight::Verdict::NotDone && !state->mayBeNotDone) return;
    state->unknown = false;
    state->confirm.cancel();
    if (verdict == InFlight::Verdict::NotDone) {
        state->doubted = true;
        Service::showErrorWithMsg(InFlight::kNotDoneNotice);
    }
    tell(*state, verdict, truth);
}

// The reading ended without a verdict: the outcome stays unknown.
void unanswered(const StatePtr& state, unsigned round) {
    if (round != state->reading_round || state->answered || state->reading > 0) return;
    if (!state->unknown && !state->doubting) return;
    // A press that could not look for the doubted request sends nothing; the next one looks again.
    state->doubting = false;
    state->again = nullptr;
    Service::showErrorWithMsg(InFlight::kUnknownNotice);
}

// Once the handlers of the reading's last reply have run, a reading that gave
// no verdict has no answer.
void whenReadingEnds(const StatePtr& state) {
    const unsigned round = state->reading_round;
    if (!kit::RunLoop::hasMain()) {
        unanswered(state, round);
        return;
    }
    kit::RunLoop::main().post([weak = std::weak_ptr<InFlight::State>(state), round] {
        if (auto alive = weak.lock()) unanswered(alive, round);
    });
}

// Once the handlers of the read's last reply have run: a read that led to no
// send() sent nothing.
void whenReadEnds(const std::shared_ptr<InFlight::Read>& read) {
    if (read->ended) return;
    read->ended = true;
    auto tell = [read] {
        if (read->state->sends != read->sendsBefore) return;
        Service::showErrorWithMsg(read->notSent);
        Service::hideWaitingProgressView();
    };
    if (!kit::RunLoop::hasMain()) {
        tell();
        return;
    }
    kit::RunLoop::main().post(std::move(tell));
}

void readTruth(const StatePtr& state) {
    if (!state->check || !*state->check) return;
    const unsigned round = ++state->reading_round;
    state->answered = false;
    const auto check = state->check;
    InFlight::Answer answer = [weak = std::weak_ptr<InFlight::State>(state), round](InFlight::Verdict verdict,
                                                                                    const kit::Json& truth) {
        if (auto alive = weak.lock()) settle(alive, round, verdict, truth);
    };
    {
        SendingScope scope({state, Kind::Reading});
        (*check)(answer);
    }
    if (state->reading == 0 && !state->answered) whenReadingEnds(state);
}

}  // namespace

InFlight::InFlight() : InFlight(std::string()) {}

InFlight::InFlight(const std::string& subject, const std::string& request)
    : state_(stateFor(subject)), member_(std::make_shared<Member>()) {
    member_->request = request;
    state_->members.push_back(member_);
}

InFlight::~InFlight() = default;

void InFlight::setSubject(const std::string& subject, const std::string& request) {
    if (!member_) member_ = std::make_shared<Member>();
    member_->request = request;
    state_ = stateFor(subject);
    state_->members.push_back(member_);
}

void InFlight::settleWith(Settlement settlement) {
    if (!member_) member_ = std::make_shared<Member>();
    member_->settlement = std::move(settlement);
}

void InFlight::reloadWith(std::function<void()> reload) {
    if (!member_) member_ = std::make_shared<Member>();
    member_->reload = std::move(reload);
}

bool InFlight::busy() const { return state_ && (state_->out > 0 || state_->reading > 0 || state_->unknown); }

bool InFlight::mayStart(const std::function<void()>& again) {
    if (!state_) return true;
    if (state_->out > 0 || state_->reading > 0) return false;
    if (state_->unknown) {
        Service::showErrorWithMsg(kUnknownNotice);
        readTruth(state_);
        return false;
    }
    if (!state_->doubted || !state_->check || !*state_->check) return true;
    state_->doubting = true;
    state_->again = again;
    readTruth(state_);
    return false;
}

void InFlight::send(const std::function<void()>& start, Check check) {
    sendAs(start, check ? std::make_shared<const Check>(std::move(check)) : nullptr, {});
}

void InFlight::send(const std::function<void()>& start, Unreadable unreadable) {
    sendAs(start, nullptr, std::move(unreadable.notice));
}

void InFlight::sendAs(const std::function<void()>& start, std::shared_ptr<const Check> check, std::string unreadable) {
    if (!state_) setSubject({});
    state_->check = std::move(check);
    state_->unreadable = std::move(unreadable);
    state_->sender = member_;
    state_->sentRequest = member_->request;
    state_->doubted = false;
    ++state_->sends;
    SendingScope scope({state_, Kind::Sending});
    if (start) start();
}

void InFlight::hold(const std::function<void()>& start) {
    if (!state_) setSubject({});
    SendingScope scope({state_, Kind::Holding});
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
        SendingScope scope({state_, Kind::Holding, read});
        if (start) start();
    }
    // Nothing went out (no connection to try): nothing will answer.
    if (read->out == 0) whenReadEnds(read);
}

std::shared_ptr<InFlight::Ticket> InFlight::claim() {
    Sending* sending = current();
    if (!sending) return nullptr;
    return std::shared_ptr<Ticket>(new Ticket(sending->state, sending->kind, sending->read));
}

InFlight::Ticket::Ticket(std::shared_ptr<State> state, Kind kind, std::shared_ptr<Read> read)
    : state_(std::move(state)), kind_(kind), read_(std::move(read)) {
    if (kind_ == Kind::Reading) ++state_->reading;
    else ++state_->out;
    if (read_) ++read_->out;
}

InFlight::Ticket::~Ticket() { release(); }

void InFlight::Ticket::release() {
    if (released_) return;
    released_ = true;
    if (read_ && --read_->out == 0) whenReadEnds(read_);
    if (kind_ != Kind::Reading) {
        --state_->out;
        return;
    }
    if (--state_->reading == 0 && (state_->unknown || state_->doubting) && !state_->answered) whenReadingEnds(state_);
}

void InFlight::Ticket::outcomeUnknown() {
    if (kind_ != Kind::Sending) return;
    if (!state_->unreadable.empty()) {
        Service::showErrorWithMsg(state_->unreadable);
        return;
    }
    if (!state_->check || !*state_->check) return;
    state_->unknown = true;
    state_->mayBeNotDone = false;
    const bool confirms = state_->confirm.start(kConfirmAfter, [weak = std::weak_ptr<State>(state_)] {
        if (const auto state = weak.lock()) {
            state->mayBeNotDone = true;
            readTruth(state);
        }
    });
    // Without a run loop nothing comes later: the first reading decides.
    if (!confirms) state_->mayBeNotDone = true;
    readTruth(state_);
}
