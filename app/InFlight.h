#pragma once
#include <functional>
#include <memory>

// "A request of this control is on its way": a screen member for each
// control that moves money or creates something on the service. Every request
// the road starts inside send() belongs to it, and busy() holds from the
// moment such a request leaves until it has been answered in any way (a
// success, a refusal the wrapper drops, a failure, the time-out), whatever
// the global waiting indicator does meanwhile. The control's action returns
// at once while busy().
//
// A request of it that got no reply after it left (a dropped connection, the
// time-out, a broken answer) may have been carried out: the road then shows
// kUnknownNotice instead of a failure, and runs the screen's `reload` (what
// tells the truth: the records, today's orders, the loans). What the reload
// sends keeps the control busy until it is answered too.
//
// The road releases a request before its handlers run, so they see busy()
// false, except after an unknown outcome, where the reload holds it.
class InFlight {
public:
    static constexpr const char* kUnknownNotice = "请求结果未知，请稍后查看记录";

    InFlight();
    InFlight(InFlight&&) noexcept = default;
    InFlight& operator=(InFlight&&) noexcept = default;
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    ~InFlight();

    bool busy() const;
    // Runs `start` (which calls a tool wrapper); what it sends belongs to this
    // object. `reload` runs after a reply that never came; hand it weakly bound.
    void send(const std::function<void()>& start, std::function<void()> reload = {});
    // Runs `start`, whose requests hold the control too but only ask (a gate
    // before the request proper): a missing reply is a plain failure.
    void hold(const std::function<void()>& start);

    // --- the road's side -------------------------------------------------------------
    // One request of an InFlight: released when its reply arrives, before the
    // handlers run (once the reload has taken over, when the outcome is
    // unknown), or when the request is dropped undelivered.
    class Ticket {
    public:
        struct State;  // how many requests of one InFlight are out
        ~Ticket();
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        // True when a missing reply leaves the outcome unknown (not a reload's request).
        bool unknownWithoutReply() const { return moves_; }
        // The outcome is not known: runs the reload, whose requests hold the control.
        void outcomeUnknown();
        void release();

    private:
        friend class InFlight;
        Ticket(std::shared_ptr<State> state, std::shared_ptr<const std::function<void()>> reload, bool moves);
        std::shared_ptr<State> state_;
        std::shared_ptr<const std::function<void()>> reload_;
        bool moves_;
        bool released_ = false;
    };
    // The ticket of a request being sent inside a send() (or inside a reload
    // run by outcomeUnknown()), or null for any other request.
    static std::shared_ptr<Ticket> claim();

private:
    std::shared_ptr<Ticket::State> state_;
};
