#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PendingRequests.h"
#include "kit/foundation/Json.h"

namespace kit {
class ViewController;
}

// The guard of a control that moves money or creates something on the
// service. Every request the road starts inside send() belongs to it, and
// busy() holds from the moment such a request leaves until it has been
// answered in any way (a success, a refusal the wrapper drops, a failure, the
// time-out), whatever the global waiting indicator does meanwhile. The
// control's action returns at once unless mayStart().
//
// A guard follows what it acts on, not the screen: guards made with the same
// subject (the loan, the order, the withdrawals of the account) share what is
// out while any of them, or a request of theirs, lives. A guard also names the
// request it sends (a renewal, a repayment), so that a verdict is only ever
// heard as the request it is about.
//
// What a request sent with send() leaves unknown (a reply lost after it
// left) is the account's, not the guard's: PendingRequests remembers it,
// reads the truth and tells it, to the screen that sent it when that screen is
// still in front and waiting, else in words that name it. The guard only asks
// it: busy() while the outcome is unknown, and mayStart() lets a press settle
// what is in doubt first.
//
// The road releases a request before its handlers run, so they see busy()
// false, except after an unknown outcome, which holds until it is settled.
class InFlight {
public:
    static constexpr const char* kUnknownNotice = PendingRequests::kUnknownNotice;
    static constexpr const char* kNotFoundNotice = PendingRequests::kNotFoundNotice;
    static constexpr double kConfirmAfter = PendingRequests::kConfirmAfter;

    using Verdict = PendingRequests::Verdict;
    // What a screen does once the truth about the request it sent is known,
    // bound weakly by the screen. `done` runs only while `screen` (when given)
    // is in front and the request was not yet said not done: it is the
    // success it was. `notDone` shows the figures afresh; it runs too, as
    // `reload` does, when a request of this guard's kind that another screen
    // or an earlier run sent is settled, or when this screen's success came
    // while it was covered.
    struct Settlement {
        std::function<void(const kit::Json& truth)> done = {};
        std::function<void(const kit::Json& truth)> notDone = {};
        std::weak_ptr<kit::ViewController> screen = {};
    };
    // A request whose outcome nothing the service offers can show: a missing
    // reply is told with `notice` and the control is free again at once.
    struct Unreadable {
        std::string notice;
    };

    // A guard of its own.
    InFlight();
    // A guard of `subject`, shared with every other guard of it, that sends
    // `request`; the account's memory of what it sent is the subject's.
    explicit InFlight(const std::string& subject, const std::string& request = {});
    // A guard of its own (what one screen has out holds only it), whose
    // requests the account's memory keeps as `road`'s: a press of any guard
    // of the road settles what another left in doubt.
    static InFlight ofItsOwn(const std::string& road);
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
    // settled that it did not send.
    void reloadWith(std::function<void()> reload);

    // A request is out, or an outcome waits for the truth.
    bool busy() const;
    // What a press asks first: false while busy(). `terms`, when the press
    // knows them, are those it would send (the request's, as send() is given
    // them). A press that could be taken for one of this kind still out (from
    // any screen) sends nothing and says so. A press while an outcome is
    // still unknown, and nothing is out, says so and reads the truth again.
    // A request of this guard's kind in doubt (its reply lost, not found
    // since) is looked for first: found, it is told and nothing is sent;
    // still not there, `again` (the press itself, bound weakly) runs and may
    // send. The same terms as one in doubt or found done (any, without
    // terms) go on only once the person says so: `again` runs on their word.
    bool mayStart(const std::function<void()>& again = {}, const kit::Json& terms = nullptr);
    // Runs `start` (which calls a tool wrapper); what it sends belongs to this
    // guard, and `request` says what it is should its reply be lost. It is
    // remembered on disk before it leaves; when that cannot be done, a
    // request of this kind was found done since the press, or one it could
    // be taken for is out, nothing leaves.
    void send(const std::function<void()>& start, const PendingRequests::Request& request);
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

    // --- the account's memory's side ---------------------------------------------------
    // How the screen that sent request `id` of `key` takes its verdict (a
    // handler, or none), when it is there to (see Settlement); nothing when it is not.
    static std::optional<std::function<void(const kit::Json&)>> senderOf(const std::string& key,
                                                                         const std::string& id, Verdict verdict);
    // The screens of `key` show their figures afresh.
    static void reloadScreens(const std::string& key);
    // Runs `start`, whose requests are a look of the account's memory.
    static void whileLooking(const std::shared_ptr<PendingRequests::Look>& look, const std::function<void()>& start);

    // --- the road's side -------------------------------------------------------------
    // One request of a guard or of a look: released when its reply arrives,
    // before the handlers run, or when the request is dropped undelivered.
    class Ticket {
    public:
        enum class Kind { Sending, Holding, Reading };
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        // True when a missing reply leaves the outcome unknown.
        bool unknownWithoutReply() const { return kind_ == Kind::Sending; }
        // The words that name its request when the screen that sent it is gone
        // or covered, so its answer says what it answers; "" while that screen
        // is in front, or for a request nothing remembers.
        std::string nameAwayFromItsScreen() const;
        // Its reply came (`made`: the service says it did it), or it reached nobody: let go.
        void answered(bool made = false);
        // The outcome is not known: the account's memory looks for it (before this lets go).
        void outcomeUnknown();

    private:
        friend class InFlight;
        Ticket(std::shared_ptr<State> state, Kind kind, std::shared_ptr<Read> read, std::string entry,
               std::shared_ptr<PendingRequests::Look> look, std::string unreadable);
        void release();
        // A request being sent whose screen is gone or covered.
        bool awayFromItsScreen() const;
        std::shared_ptr<State> state_;
        Kind kind_;
        std::shared_ptr<Read> read_;
        std::string entry_;  // what the account remembers of a request being sent
        std::shared_ptr<PendingRequests::Look> look_;
        std::string unreadable_;
        bool released_ = false;
        bool settled_ = false;
    };
    // The ticket of a request being sent inside a send(), a hold(), a
    // readFirst() or a look, or null for any other request.
    static std::shared_ptr<Ticket> claim();

    // What the requests started now belong to (the road's side).
    struct Scope;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<Member> member_;
};
