#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kit/foundation/Clock.h"

namespace kit {

using TaskId = std::uint64_t;

// The main run loop. Everything of the application runs on the thread that
// owns it; other threads only hand work over with postFromAnyThread().
// Constructing one makes it the current loop until it is destroyed.
class RunLoop {
public:
    explicit RunLoop(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& main();
    static bool hasMain();
    // Expires when this loop is destroyed; holders of a TaskId check it first.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    Clock& clock() { return *clock_; }
    const std::shared_ptr<Clock>& clockPtr() const { return clock_; }
    double now() const { return clock_->now(); }
    bool isManual() const { return clock_->isManual(); }

    // Runs fn on the next turn of the loop.
    TaskId post(std::function<void()> fn);
    // Runs fn once `seconds` from now. Equal deadlines run in the order posted.
    // A target and a kind name the call so that cancelPrevious() can find it,
    // as "perform after delay" requests are found by target and selector.
    TaskId postDelayed(double seconds, std::function<void()> fn,
                       const void* target = nullptr, std::string kind = {});
    void cancel(TaskId id);
    void cancelPrevious(const void* target, const std::string& kind);
    void cancelAll(const void* target);
    bool isPending(TaskId id) const;
    std::size_t pendingCount() const;

    // Thread-safe: queue fn for the loop's thread and wake it.
    void postFromAnyThread(std::function<void()> fn);

    // Work outside the loop (a transfer in flight) that idle() waits for.
    void beginExternalWork();
    void endExternalWork();
    int externalWork() const;

    // Runs everything handed over from other threads and everything due now.
    // Returns how many tasks ran.
    std::size_t runDue();
    // Manual clock: moves time on by `seconds`, firing every task due on the
    // way in deadline order, with the clock set to each task's deadline.
    void advance(double seconds);
    // Runs until nothing is due now and no external work is in flight,
    // waiting in real time for the latter at most `maxRealSeconds`.
    // Returns false when it gave up.
    bool runUntilIdle(double maxRealSeconds = 20.0);
    // Deadline of the earliest pending task, or +infinity.
    double nextDeadline() const;
    // Blocks until another thread posts or `maxSeconds` pass.
    void waitForWork(double maxSeconds);

    // System clock: runs until stop().
    void run();
    void stop();
    bool stopped() const { return stopped_.load(); }

private:
    struct Task {
        TaskId id;
        double deadline;
        std::uint64_t seq;
        std::function<void()> fn;
        const void* target;
        std::string kind;
    };
    using Key = std::pair<double, std::uint64_t>;

    bool takeDue(double limit, Task& out);
    void drainIncoming();

    std::shared_ptr<Clock> clock_;
    std::shared_ptr<const void> life_;
    RunLoop* previous_;
    std::map<Key, Task> tasks_;
    std::map<TaskId, Key> index_;
    TaskId nextId_ = 1;
    std::uint64_t nextSeq_ = 1;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> incoming_;
    int external_ = 0;
    std::atomic<bool> stopped_{false};
};

// A repeating or one-shot timer on the current run loop. The loop keeps a
// scheduled timer alive until it is invalidated (or fires, when one-shot).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback cb);
    ~Timer();

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    // Fires now, out of schedule; a one-shot timer is invalid afterwards.
    void fire();

private:
    Timer(double interval, bool repeats, Callback cb);
    void schedule();

    double interval_;
    bool repeats_;
    Callback cb_;
    bool valid_ = true;
    TaskId pending_ = 0;
    RunLoop* loop_;
    std::weak_ptr<const void> loopLife_;
};

}  // namespace kit
