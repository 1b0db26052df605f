#pragma once
#include <functional>
#include <memory>
#include <string>

#include "kit/foundation/Json.h"

// The guard of a control that moves money or creates something on the
// service. Every request the road starts inside send() belongs to it, and
// busy() holds from the moment such a request leaves until it has been
// answered in any way (a success, a refusal the wrapper drops, a failure, the
// time-out), whatever the global waiting indicator does meanwhile. The
// control's action returns at once unless mayStart().
//
// A guard follows what it acts on, not the screen: guards made with the same
// subject (the loan, the order) share one state while any of them, or a
// request of theirs, lives. A new screen for the same loan waits for the
// request an earlier one left out. A guard also names the request it sends
// (a renewal, a repayment), so that a verdict is only ever heard as the
// request it is about.
//
// A request that left and got no reply (a dropped connection, the time-out,
// a broken answer) may have been carried out: the road says kUnknownNotice
// instead of a failure, and the send's Check reads what tells the truth and
// compares it with what was sent:
// - Done: it went through; the screen's Settlement::done runs, the success
//   it was;
// - NotDone: it did not; kNotDoneNotice, Settlement::notDone, and the control
//   may send again. The service may still be working on a request whose reply
//   was lost, so "not found" decides only from kConfirmAfter seconds after
//   the loss on: a reading before that leaves the outcome unknown, and one
//   more reading is made then. Even then it may turn up later: the next press
//   looks for it once more (mayStart) before anything else is sent;
// - no answer (the reading failed, was refused or could not be sent): the
//   outcome stays unknown and the control inert; a press says so again and
//   reads again. Leaving the screen ends it.
// The reading's own requests hold the control too; their failure is a plain one.
//
// The road releases a request before its handlers run, so they see busy()
// false, except after an unknown outcome, which holds until it is settled.
class InFlight {
public:
    static constexpr const char* kUnknownNotice = "请求结果未知，请稍后查看记录";
    static constexpr const char* kNotDoneNotice = "请求未成功，可以重新提交";
    // Seconds after a lost reply from which a reading that does not find the
    // request says it was not done.
    static constexpr double kConfirmAfter = 10;

    enum class Verdict { Done, NotDone };
    // Hands a reading's verdict over, with what it read (for Done, what shows
    // the request went through). Later calls, and calls for a reading that
    // was replaced, do nothing.
    using Answer = std::function<void(Verdict verdict, const kit::Json& truth)>;
    // Reads the truth about one request and answers, or never when the
    // reading gets no answer. It may outlive the screen that sent: it holds
    // only what was sent, and reads through the tools.
    using Check = std::function<void(const Answer& answer)>;
    // What a screen does once the truth about its request is known. Bound
    // weakly by the screen. When the screen that sent is gone, the newest
    // guard of the same subject and request that has a handler for the verdict
    // hears of it; when there is none, every screen of the subject reloads
    // (see reloadWith), so no screen takes another request's verdict for its own.
    struct Settlement {
        std::function<void(const kit::Json& truth)> done = {};
        std::function<void(const kit::Json& truth)> notDone = {};
    };
    // A request whose outcome nothing the service offers can show: a missing
    // reply is told with `notice` and the control is free again at once.
    struct Unreadable {
        std::string notice;
    };

    // A guard of its own.
    InFlight();
    // A guard of `subject`, shared with every other guard of it, that sends `request`.
    explicit InFlight(const std::string& subject, const std::string& request = {});
    InFlight(InFlight&&) noexcept = default;
    InFlight& operator=(InFlight&&) noexcept = default;
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight();

    // Joins the guards of `subject` (when the thing acted on becomes known),
    // as the guard of `request`.
    void setSubject(const std::string& subject, const std::string& request = {});
    void settleWith(Settlement settlement);
    // How the screen shows its subject afresh when a request about it is
    // settled that no guard of that request is left to hear.
    void reloadWith(std::function<void()> reload);

    // A request is out, or an outcome waits for the truth.
    bool busy() const;
    // What a press asks first: false while busy(). A press while an outcome
    // is still unknown, and nothing is out, says so and reads the truth again.
    // A press after a request whose reply was lost and that was then found
    // not done reads the truth about that request first: found now, it is the
    // success it was and nothing is sent; still not there, `again` (the press
    // itself, bound weakly) runs and may send.
    bool mayStart(const std::function<void()>& again = {});
    // Runs `start` (which calls a tool wrapper); what it sends belongs to this
    // guard. `check` reads the truth when a reply never came; without one an
    // unknown outcome is only told.
    void send(const std::function<void()>& start, Check check = {});
    void send(const std::function<void()>& start, Unreadable unreadable);
    // Runs `start`, whose requests hold the control too but only ask (a gate
    // before the request proper): a missing reply is a plain failure.
    void hold(const std::function<void()>& start);
    // As hold(), for the read the request proper needs before it leaves (what
    // it is compared with should its reply be lost), which stands for the
    // request: the waiting indicator shows from here to the request's reply.
    // A read whose handlers send nothing (it failed, was refused, or what it
    // read cannot be used) says `notSent`, and the indicator goes.
    void readFirst(const std::function<void()>& start, std::string notSent);

    struct State;
    struct Member;
    struct Read;

    // --- the road's side -------------------------------------------------------------
    // One request of a guard: released when its reply arrives, before the
    // handlers run, or when the request is dropped undelivered.
    class Ticket {
    public:
        enum class Kind { Sending, Holding, Reading };
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        // True when a missing reply leaves the outcome unknown.
        bool unknownWithoutReply() const { return kind_ == Kind::Sending; }
        // The outcome is not known: the truth is read (before this lets go).
        void outcomeUnknown();
        void release();

    private:
        friend class InFlight;
        Ticket(std::shared_ptr<State> state, Kind kind, std::shared_ptr<Read> read);
        std::shared_ptr<State> state_;
        Kind kind_;
        std::shared_ptr<Read> read_;
        bool released_ = false;
    };
    // The ticket of a request being sent inside a send(), a hold(), a
    // readFirst() or a reading of the truth, or null for any other request.
    static std::shared_ptr<Ticket> claim();

private:
    // A send() with what tells its outcome when no reply comes: a check, or a notice.
    void sendAs(const std::function<void()>& start, std::shared_ptr<const Check> check, std::string unreadable);

    std::shared_ptr<State> state_;
    std::shared_ptr<Member> member_;
};
