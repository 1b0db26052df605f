/*
 * Runs a single-threaded task queue: tasks live in tasks_, ordered by (deadline, sequence number),
 * and index_ maps each TaskId back to its key so cancel can find it directly. Only the handover
 * queue, the external-work counter and stop go through mutex_. runDue and advance move the
 * handover queue into tasks_ before running anything. run drives a system clock in real time,
 * advance steps a ManualClock, and runUntilIdle repeats runDue while it waits on external work.
 * Timer builds on postDelayed and stays alive through the closure it posts.
 */
#include "kit/foundation/RunLoop.h"

#include <cassert>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace kit {

namespace {
// Innermost live loop. Only the loop that is current at destruction restores previous_; a loop
// destroyed while another is current leaves this pointer alone.
RunLoop* g_current = nullptr;
// Manual time is summed from decimal steps (0.1 + 0.1 + ...): a deadline this
// close to the end of an advance counts as reached.
constexpr double kManualSlack = 1e-7;
}

RunLoop::RunLoop(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), life_(std::make_shared<int>(0)), previous_(g_current) {
    g_current = this;
}

RunLoop::~RunLoop() {
    // Expiring the life token first makes Timer::invalidate and write-behind holders skip cancel
    // on this loop while the closures below are destroyed.
    life_.reset();
    // Tasks may own objects whose destructors cancel tasks: clear in two steps.
    auto tasks = std::move(tasks_);
    tasks_.clear();
    index_.clear();
    // The moved-out map is destroyed last, so a destructor that calls cancel finds an already
    // empty index_ and returns.
    tasks.clear();
    if (g_current == this) g_current = previous_;
}

RunLoop& RunLoop::main() {
    if (!g_current) throw std::logic_error("no run loop");
    return *g_current;
}

bool RunLoop::hasMain() { return g_current != nullptr; }

TaskId RunLoop::post(std::function<void()> fn) { return postDelayed(0.0, std::move(fn)); }

TaskId RunLoop::postDelayed(double seconds, std::function<void()> fn, const void* target,
                            std::string kind) {
    // Negative and NaN delays (NaN is the only value unequal to itself) become zero, so no key
    // holds NaN and the map order stays strict.
    if (seconds < 0 || seconds != seconds) seconds = 0;
    const TaskId id = nextId_++;
    // The sequence number breaks deadline ties: two posts at now() 5.0 get keys (5.0, 7) and (5.0,
    // 8) and run in that order.
    const Key key{now() + seconds, nextSeq_++};
    tasks_.emplace(key, Task{id, key.first, key.second, std::move(fn), target, std::move(kind)});
    index_.emplace(id, key);
    return id;
}

void RunLoop::cancel(TaskId id) {
    auto it = index_.find(id);
    if (it == index_.end()) return;
    auto node = tasks_.extract(it->second);
    index_.erase(it);
    // The closure is destroyed here, after the maps are consistent again.
}

void RunLoop::cancelPrevious(const void* target, const std::string& kind) {
    // Ids are collected first because cancel erases from tasks_, which would invalidate the
    // iteration.
    std::vector<TaskId> ids;
    for (const auto& [key, task] : tasks_)
        if (task.target == target && task.target != nullptr && task.kind == kind) ids.push_back(task.id);
    for (TaskId id : ids) cancel(id);
}

void RunLoop::cancelAll(const void* target) {
    if (!target) return;
    std::vector<TaskId> ids;
    for (const auto& [key, task] : tasks_)
        if (task.target == target) ids.push_back(task.id);
    for (TaskId id : ids) cancel(id);
}

bool RunLoop::isPending(TaskId id) const { return index_.count(id) != 0; }

std::size_t RunLoop::pendingCount() const { return tasks_.size(); }

void RunLoop::postFromAnyThread(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(fn));
    }
    wake_.notify_all();
}

void RunLoop::beginExternalWork() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++external_;
}

void RunLoop::endExternalWork() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (external_ > 0) --external_;
    }
    wake_.notify_all();
}

int RunLoop::externalWork() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return external_;
}

void RunLoop::drainIncoming() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(incoming_);
    }
    // Handed-over work runs as ordinary tasks due now, after what is already due.
    for (auto& fn : batch) post(std::move(fn));
}

// Pops the earliest task only if its deadline is at most limit; index_ is erased along with
// tasks_, so isPending is false before the task runs.
bool RunLoop::takeDue(double limit, Task& out) {
    if (tasks_.empty()) return false;
    auto it = tasks_.begin();
    if (it->first.first > limit) return false;
    out = std::move(it->second);
    index_.erase(out.id);
    tasks_.erase(it);
    return true;
}

std::size_t RunLoop::runDue() {
    drainIncoming();
    // What is due at entry runs now; what those tasks post runs on the next
    // turn, so a task that reposts itself cannot starve the loop.
    const std::uint64_t seqLimit = nextSeq_;
    // now() is read once, so a slow task cannot pull later deadlines into this turn.
    const double limit = now();
    std::size_t ran = 0;
    for (;;) {
        auto it = tasks_.begin();
        while (it != tasks_.end() && it->first.first <= limit && it->first.second >= seqLimit) ++it;
        if (it == tasks_.end() || it->first.first > limit) break;
        Task task = std::move(it->second);
        index_.erase(task.id);
        // The entry is removed before fn runs, so fn may cancel or repost itself freely.
        tasks_.erase(it);
        ++ran;
        task.fn();
    }
    return ran;
}

void RunLoop::advance(double seconds) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) throw std::logic_error("advance needs a manual clock");
    // Negative advances count as zero, and the end point is fixed before any task runs.
    const double end = manual->now() + (seconds > 0 ? seconds : 0);
    drainIncoming();
    Task task;
    while (takeDue(end + kManualSlack, task)) {
        // The clock only moves forward. At 0, advance(0.3) runs a task due at 0.1 with the clock
        // at 0.1, then one due at 0.3 with it at 0.3.
        if (task.deadline > manual->now()) manual->set(task.deadline);
        auto fn = std::move(task.fn);
        fn();
        // Work handed over by the task is due at its deadline and can run within this same
        // advance.
        drainIncoming();
    }
    if (end > manual->now()) manual->set(end);
}

bool RunLoop::runUntilIdle(double maxRealSeconds) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (;;) {
        // Everything due now, including what those tasks post with no delay.
        while (runDue() > 0) {
            // Gives up with false if real time runs out while due tasks keep coming.
            if (elapsed() > maxRealSeconds) return false;
        }
        if (externalWork() == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            // True needs both no external work and an empty handover queue; otherwise the loop
            // goes round to drain it.
            if (incoming_.empty()) return true;
            continue;
        }
        if (elapsed() > maxRealSeconds) return false;
        // postFromAnyThread ends the wait early; a finished external job is noticed within 0.05 s.
        waitForWork(0.05);
    }
}

double RunLoop::nextDeadline() const {
    if (tasks_.empty()) return std::numeric_limits<double>::infinity();
    return tasks_.begin()->first.first;
}

void RunLoop::waitForWork(double maxSeconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when handover work or a stop is already pending, so a notify sent before the
    // lock was taken is not lost.
    if (!incoming_.empty() || stopped_) return;
    wake_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                   [&] { return !incoming_.empty() || stopped_; });
}

void RunLoop::run() {
    // A stop() made before run() is overridden here; only a stop during the run ends it.
    stopped_ = false;
    while (!stopped_) {
        runDue();
        if (stopped_) break;
        double wait = nextDeadline() - now();
        // Sleeps at most 0.25 s per turn and not at all when a task is overdue; an empty queue's
        // infinite wait is capped the same way.
        if (wait > 0.25) wait = 0.25;
        if (wait > 0) waitForWork(wait);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

// ---------------------------------------------------------------------------

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback cb) {
    // The private constructor makes every Timer owned by a shared_ptr, which shared_from_this in
    // schedule and fire requires.
    std::shared_ptr<Timer> t(new Timer(interval, repeats, std::move(cb)));
    t->schedule();
    return t;
}

Timer::Timer(double interval, bool repeats, Callback cb)
    : interval_(interval > 0.0001 ? interval : 0.0001),
      repeats_(repeats),
      cb_(std::move(cb)),
      loop_(&RunLoop::main()),
      loopLife_(loop_->lifeToken()) {}

Timer::~Timer() = default;

void Timer::schedule() {
    // The loop's task holds the timer strongly, as a run loop retains its timers.
    auto self = shared_from_this();
    pending_ = loop_->postDelayed(interval_, [self] {
        // pending_ is cleared first so an invalidate from the callback does not cancel a task that
        // already ran.
        self->pending_ = 0;
        self->fire();
        // The next interval is counted from the clock at this firing.
        if (self->repeats_ && self->valid_) self->schedule();
        else self->valid_ = false;
    });
}

void Timer::fire() {
    if (!valid_) return;
    auto self = shared_from_this();
    auto cb = cb_;  // the callback may invalidate and release the timer's owner
    if (cb) cb(*this);
    // A one-shot timer fired by hand is invalidated here, which also cancels its scheduled task.
    if (!repeats_) invalidate();
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    cb_ = nullptr;
    if (pending_) {
        TaskId id = pending_;
        pending_ = 0;
        // The loop may be gone (and another one current) by now.
        if (!loopLife_.expired()) loop_->cancel(id);
    }
}

}  // namespace kit
