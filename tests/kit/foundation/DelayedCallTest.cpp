/*
 * Checks kit::DelayedCall, a one-shot or repeating timer, against a kit::RunLoop driven by a
 * ManualClock, so time moves only when a test calls advance. start is not handed a loop: it
 * schedules on the RunLoop alive at that moment and returns false when there is none. The tests
 * cover firing at the deadline, debouncing by restarting, and cancelling either explicitly or by
 * destruction. They also cover a callback that destroys its own owner.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kit/foundation/DelayedCall.h"

namespace {

struct DelayedCallTest : ::testing::Test {
    // The clock starts at 0 and is shared with the loop, so note records the simulated time at
    // which each callback runs.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>(0.0);
    kit::RunLoop loop{clock};
    std::vector<double> at;
    void note() { at.push_back(clock->now()); }
};

TEST_F(DelayedCallTest, RunsOnceAtItsDeadline) {
    kit::DelayedCall call;
    call.start(0.5, [this] { note(); });
    EXPECT_TRUE(call.isPending());
    loop.advance(0.4);
    EXPECT_TRUE(at.empty());
    loop.advance(1.0);
    // advance runs the call at its own deadline, so the clock reads 0.5 when note runs, not the
    // 1.4 reached by the end of advance.
    EXPECT_EQ(at, (std::vector<double>{0.5}));
    EXPECT_FALSE(call.isPending());
}

TEST_F(DelayedCallTest, IsCancelledWhenItsOwnerIsDestroyed) {
    struct Owner {
        std::vector<double>* at = nullptr;
        kit::DelayedCall later;
    };
    auto owner = std::make_unique<Owner>();
    owner->at = &at;
    owner->later.start(0.5, [o = owner.get()] { o->at->push_back(1); });
    owner.reset();
    EXPECT_EQ(loop.pendingCount(), 0u);
    loop.advance(1.0);
    EXPECT_TRUE(at.empty());
}

TEST_F(DelayedCallTest, RestartingDebouncesToOneCallAfterTheLast) {
    kit::DelayedCall call;
    for (int i = 0; i < 4; ++i) {
        call.start(0.5, [this] { note(); });
        // Starts happen at 0, 0.3, 0.6 and 0.9. Each replaces the previous one before its 0.5
        // delay elapses, so only the last one fires, at 1.4.
        loop.advance(0.3);
    }
    EXPECT_TRUE(at.empty());
    loop.advance(1.0);
    EXPECT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 0.9 + 0.5, 1e-9);
    EXPECT_EQ(loop.pendingCount(), 0u);
}

TEST_F(DelayedCallTest, CancelStopsAPendingCall) {
    kit::DelayedCall call;
    call.start(0.5, [this] { note(); });
    call.cancel();
    loop.advance(1.0);
    EXPECT_TRUE(at.empty());
}

TEST_F(DelayedCallTest, RepeatingRunsEveryIntervalUntilCancelled) {
    kit::DelayedCall tick;
    tick.startRepeating(1.0, [this, &tick] {
        note();
        if (at.size() == 3) tick.cancel();
    });
    loop.advance(10.0);
    EXPECT_EQ(at, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(DelayedCallTest, TheCallMayDestroyItsOwner) {
    struct Owner {
        kit::DelayedCall later;
    };
    auto owner = std::make_unique<Owner>();
    bool ran = false;
    owner->later.start(0.1, [&] {
        owner.reset();
        ran = true;
    });
    loop.advance(1.0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(owner, nullptr);
}

TEST(DelayedCallNoLoop, WithoutARunLoopNothingIsScheduled) {
    kit::DelayedCall call;
    EXPECT_FALSE(call.start(0.1, [] {}));
    EXPECT_FALSE(call.isPending());
}

TEST(DelayedCallNoLoop, OutlivingItsRunLoopIsHarmless) {
    kit::DelayedCall call;
    {
        kit::RunLoop loop{std::make_shared<kit::ManualClock>(0.0)};
        call.start(0.1, [] {});
    }
    EXPECT_FALSE(call.isPending());
    call.cancel();
}

}  // namespace
