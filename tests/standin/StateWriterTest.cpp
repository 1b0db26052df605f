#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "DemoFixture.h"
#include "standin/DemoStore.h"

namespace {

// A state of one number, and a snapshot of it that can be held up mid-write
// (a write of a large file under way).
struct SlowState {
    std::mutex mutex;
    int value = 0;
    std::atomic<int> snapshots{0};
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();

    void set(int v) {
        std::lock_guard lock(mutex);
        value = v;
    }
    std::atomic<bool> quitBlocked{false};

    std::string snapshot() {
        sigset_t blocked;
        pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        quitBlocked = sigismember(&blocked, SIGTERM) == 1 && sigismember(&blocked, SIGINT) == 1;
        std::string bytes;
        {
            std::lock_guard lock(mutex);
            bytes = std::to_string(value);
        }
        ++snapshots;
        gate.wait();
        return bytes;
    }
    void awaitSnapshots(int n) const {
        while (snapshots < n) std::this_thread::yield();
    }
};

class StateWriterTest : public ::testing::Test {
protected:
    demotest::TempFolder folder;
    SlowState state;
    std::string path() const { return folder.path() + "/state"; }
    std::string file() const { return standin::readStateFile(path()).value_or("(none)"); }
};

// Changes that come while a write is under way go in the next write together,
// and a reply waiting for its change waits for that write.
TEST_F(StateWriterTest, ChangesDuringAWriteGoInTheNextOneTogether) {
    standin::StateWriter writer(path(), [this] { return state.snapshot(); });
    state.set(1);
    const auto first = writer.changed();
    state.awaitSnapshots(1);
    std::uint64_t last = 0;
    for (int v = 2; v <= 4; ++v) {
        state.set(v);
        last = writer.changed();
    }
    std::atomic<bool> answered{false};
    std::thread reply([&] {
        writer.awaitWritten(last);
        answered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(answered);
    state.release.set_value();
    writer.awaitWritten(first);
    reply.join();
    EXPECT_EQ(file(), "4");
    EXPECT_EQ(writer.writes(), 2u);
}

// The end waits for the write under way, however long, and then writes what
// changed after its snapshot: nothing counted is left out. A quit signal's
// handler sees the write under way, and never runs on the writer's thread.
TEST_F(StateWriterTest, ClosingFinishesTheWriteUnderWayAndWhatCameAfter) {
    standin::StateWriter writer(path(), [this] { return state.snapshot(); });
    state.set(1);
    writer.changed();
    state.awaitSnapshots(1);
    EXPECT_EQ(standin::StateWriter::writesUnderWay(), 1);
    EXPECT_TRUE(state.quitBlocked);
    state.set(2);
    writer.changed();
    std::atomic<bool> closed{false};
    std::thread closer([&] {
        writer.close();
        closed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(closed);
    EXPECT_EQ(file(), "(none)");
    state.release.set_value();
    closer.join();
    EXPECT_EQ(standin::StateWriter::writesUnderWay(), 0);
    EXPECT_EQ(file(), "2");
    EXPECT_EQ(writer.writes(), 2u);
    writer.awaitWritten(writer.changed());  // after the end: returns, writes nothing
    EXPECT_EQ(writer.writes(), 2u);
}

// A write that fails is said once, fails its changes and leaves nobody
// waiting for ever; its owner puts the state back, and the changes made on top
// of the lost ones fail with them.
TEST_F(StateWriterTest, AFailedWriteIsSaidAndFailsItsChanges) {
    state.release.set_value();
    std::atomic<int> restored{0};
    standin::StateWriter* self = nullptr;
    standin::StateWriter writer(
        folder.path() + "/gone/state", [this] { return state.snapshot(); },
        [&] {
            ++restored;
            self->failUnwritten();
        });
    self = &writer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.awaitWritten(writer.changed()));
    const std::uint64_t second = writer.changed();
    const std::uint64_t third = writer.changed();
    EXPECT_FALSE(writer.awaitWritten(second - 1, third));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "marvolt demo: cannot write " + folder.path() + "/gone/state\n");
    EXPECT_GE(restored, 2);
    EXPECT_EQ(writer.settled(), writer.counted());
}

}  // namespace
