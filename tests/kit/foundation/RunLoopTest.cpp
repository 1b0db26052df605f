/*
 * Drives kit::RunLoop with a ManualClock, so that time moves only when advance is called and every
 * deadline is reached exactly. The tests fix the loop's order rules: deadline order, ties in post
 * order, tasks posted while advancing joining the same pass, and cancellation by id, by target, or
 * by target and kind. They also cover how long captured values and timers stay alive, repeating
 * and one-shot kit::Timer objects, work posted from another thread, and a loop built without a
 * manual clock. Timer::scheduled is given no loop and runs on the fixture's loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kit/foundation/RunLoop.h"

namespace {

struct RunLoopTest : ::testing::Test {
    // Starts at 100 s rather than zero, so elapsedMs subtracts that base.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>(100.0);
    kit::RunLoop loop{clock};
    std::vector<std::string> log;
    std::vector<long> at;  // milliseconds after the start
    // Rounds to whole milliseconds so that sums such as ten steps of 0.1 s compare equal to 1000.
    long elapsedMs() const { return std::lround((clock->now() - 100.0) * 1000); }

    // A task that records its name and the clock time at which it ran.
    std::function<void()> note(std::string s) {
        return [this, s] {
            log.push_back(s);
            at.push_back(elapsedMs());
        };
    }
};

TEST_F(RunLoopTest, DelayedCallsRunInDeadlineOrderWithTheClockAtEachDeadline) {
    loop.postDelayed(2.0, note("c"));
    loop.postDelayed(0.5, note("a"));
    loop.postDelayed(1.0, note("b"));
    loop.postDelayed(5.0, note("late"));
    // Runs a at 0.5, b at 1.0 and c at 2.0, with the clock set to each deadline in turn. The 5 s
    // task stays pending and the clock ends at 102.0.
    loop.advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(at, (std::vector<long>{500, 1000, 2000}));
    EXPECT_DOUBLE_EQ(clock->now(), 102.0);
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST_F(RunLoopTest, EqualDeadlinesRunInPostOrder) {
    for (const char* s : {"1", "2", "3", "4"}) loop.postDelayed(1.0, note(s));
    loop.post(note("now"));
    loop.advance(1.0);
    // A plain post is due at once, so it comes before the four tasks that share the 1 s deadline,
    // and those run in the order they were posted.
    EXPECT_EQ(log, (std::vector<std::string>{"now", "1", "2", "3", "4"}));
}

TEST_F(RunLoopTest, TaskPostedWhileAdvancingRunsInTheSameAdvanceWhenDue) {
    loop.postDelayed(1.0, [&] {
        log.push_back("first");
        loop.post(note("posted-now"));
        loop.postDelayed(0.5, note("posted-0.5"));
        loop.postDelayed(5.0, note("posted-5"));
    });
    loop.postDelayed(1.2, note("between"));
    loop.advance(2.0);
    // The first task records no time. posted-now runs at 1000 within the same pass, between runs
    // at 1200 and posted-0.5 runs at its own 1.5 s deadline.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "posted-now", "between", "posted-0.5"}));
    EXPECT_EQ(at, (std::vector<long>{1000, 1200, 1500}));
    loop.advance(4.0);
    EXPECT_EQ(log.back(), "posted-5");
    // posted-5 was due at 1.0 + 5.0, which a further 4 s reaches.
    EXPECT_EQ(at.back(), 6000);
}

TEST_F(RunLoopTest, DecimalStepsReachTheirDeadlines) {
    int ticks = 0;
    auto t = kit::Timer::scheduled(0.1, true, [&](kit::Timer&) { ++ticks; });
    loop.advance(1.0);
    // Ten ticks in one second and ten more over ten steps of 0.1 s: floating-point drift must not
    // drop a tick.
    EXPECT_EQ(ticks, 10);
    for (int i = 0; i < 10; ++i) loop.advance(0.1);
    EXPECT_EQ(ticks, 20);
    t->invalidate();
}

TEST_F(RunLoopTest, CancelledCallsNeverRun) {
    int target = 0;
    const kit::TaskId a = loop.postDelayed(1.0, note("a"));
    loop.postDelayed(1.0, note("b"));
    loop.postDelayed(1.0, note("c"), &target, "kind");
    loop.cancel(a);
    // Drops every task posted for &target, here c, whatever its kind.
    loop.cancelAll(&target);
    loop.cancel(a);  // twice is harmless
    EXPECT_FALSE(loop.isPending(a));
    loop.advance(3.0);
    EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

TEST_F(RunLoopTest, CancelFromAnEarlierTaskInTheSameAdvance) {
    kit::TaskId later = loop.postDelayed(2.0, note("later"));
    // Cancelling a task that is due later in the same advance stops it from running.
    loop.postDelayed(1.0, [&] { loop.cancel(later); });
    loop.advance(5.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(RunLoopTest, CancelPreviousFindsOnlyTheSameTargetAndKind) {
    int owner = 0, other = 0;
    loop.postDelayed(0.5, note("register-1"), &owner, "register");
    loop.postDelayed(0.1, note("restyle-1"), &owner, "restyle");
    loop.postDelayed(0.1, note("restyle-2"), &owner, "restyle");
    loop.postDelayed(0.5, note("other-register"), &other, "register");
    // Drops only register-1. Another target's register and this owner's restyle tasks stay, so
    // register-2 runs after other-register, which was posted first with the same deadline.
    loop.cancelPrevious(&owner, "register");
    loop.postDelayed(0.5, note("register-2"), &owner, "register");
    loop.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"restyle-1", "restyle-2", "other-register", "register-2"}));
}

TEST_F(RunLoopTest, DelayedCallKeepsWhatItCapturesAliveUntilItRunsOrIsCancelled) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    const kit::TaskId id = loop.postDelayed(1.0, [held] {});
    loop.postDelayed(1.0, [held] {});
    held.reset();
    EXPECT_FALSE(watch.expired());
    loop.cancel(id);
    // The cancelled task is gone, but the other task still holds its copy of held.
    EXPECT_FALSE(watch.expired());
    loop.advance(1.0);
    // Once that task has run, no copy of held is left.
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, RepeatingTimerTicksUntilInvalidated) {
    int ticks = 0;
    auto t = kit::Timer::scheduled(1.0, true, [&](kit::Timer&) {
        ++ticks;
        at.push_back(elapsedMs());
    });
    loop.advance(3.5);
    EXPECT_EQ(at, (std::vector<long>{1000, 2000, 3000}));
    EXPECT_TRUE(t->isValid());
    t->invalidate();
    // Invalidating twice does no harm, and no task is left in the loop afterwards.
    t->invalidate();
    EXPECT_FALSE(t->isValid());
    loop.advance(10.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(RunLoopTest, RepeatingTimerInvalidatedInsideItsCallbackStopsAndIsReleased) {
    int ticks = 0;
    std::weak_ptr<kit::Timer> watch;
    {
        auto t = kit::Timer::scheduled(1.0, true, [&](kit::Timer& self) {
            if (++ticks == 3) self.invalidate();
        });
        watch = t;
    }
    // The loop holds the timer even after the only outside pointer is gone.
    EXPECT_FALSE(watch.expired()) << "the loop keeps a scheduled timer alive";
    loop.advance(10.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, OwnerReleasingItsTimerFromTheCallbackIsSafe) {
    struct Owner {
        std::shared_ptr<kit::Timer> timer;
        int ticks = 0;
    };
    auto owner = std::make_shared<Owner>();
    // Takes the owner as a raw pointer, so the owner holds the timer without the timer holding it
    // back. The callback drops the owner's pointer to the running timer while it runs.
    owner->timer = kit::Timer::scheduled(1.0, true, [owner = owner.get()](kit::Timer&) {
        ++owner->ticks;
        owner->timer->invalidate();
        owner->timer.reset();
    });
    loop.advance(3.0);
    EXPECT_EQ(owner->ticks, 1);
    EXPECT_EQ(owner->timer, nullptr);
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndBecomesInvalid) {
    int ticks = 0;
    auto t = kit::Timer::scheduled(2.0, false, [&](kit::Timer&) { ++ticks; });
    loop.advance(10.0);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t->isValid());

    auto early = kit::Timer::scheduled(2.0, false, [&](kit::Timer&) { ++ticks; });
    // fire() runs the callback now and invalidates a one-shot timer, so its scheduled run never
    // happens and the count stays at 2.
    early->fire();
    EXPECT_FALSE(early->isValid());
    loop.advance(10.0);
    EXPECT_EQ(ticks, 2);
}

TEST(RunLoopLifetime, TimerOutlivingItsLoopCanStillBeInvalidated) {
    std::shared_ptr<kit::Timer> t;
    {
        kit::RunLoop first(std::make_shared<kit::ManualClock>());
        t = kit::Timer::scheduled(1.0, true, [](kit::Timer&) {});
    }
    kit::RunLoop second(std::make_shared<kit::ManualClock>());
    int ran = 0;
    second.postDelayed(1.0, [&] { ++ran; });
    // The timer's loop is gone, and invalidating it must leave the second loop's task in place.
    t->invalidate();  // must not touch the second loop's tasks
    second.advance(1.0);
    EXPECT_EQ(ran, 1);
}

TEST_F(RunLoopTest, WorkFromAnotherThreadIsRunByRunUntilIdle) {
    std::thread::id ranOn;
    // Called before the worker starts, so that runUntilIdle keeps waiting until endExternalWork,
    // even if the task has not been posted yet.
    loop.beginExternalWork();
    std::thread worker([&] {
        loop.postFromAnyThread([&] {
            ranOn = std::this_thread::get_id();
            log.push_back("from-worker");
        });
        loop.endExternalWork();
    });
    EXPECT_TRUE(loop.runUntilIdle(20.0));
    worker.join();
    EXPECT_EQ(log, (std::vector<std::string>{"from-worker"}));
    // The task posted from the worker runs on the thread that called runUntilIdle.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(RunLoopTest, RunUntilIdleRunsChainsOfImmediateTasksButNotFutureOnes) {
    loop.post([&] {
        log.push_back("a");
        loop.post([&] { log.push_back("b"); });
    });
    loop.postDelayed(1.0, note("future"));
    // Tasks posted by running tasks are run too, but a future deadline is not waited for, and that
    // task stays pending.
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(loop.pendingCount(), 1u);
}

TEST(RunLoopSystem, StopFromATaskEndsRun) {
    kit::RunLoop loop;
    int ran = 0;
    loop.post([&] {
        ++ran;
        loop.stop();
    });
    loop.run();
    EXPECT_EQ(ran, 1);
    // After run has ended, advance on this loop throws std::logic_error.
    EXPECT_THROW(loop.advance(1.0), std::logic_error);
}

}  // namespace
