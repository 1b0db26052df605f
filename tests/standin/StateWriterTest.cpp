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

// A state of one number whose changes are counted under its lock, and a
// snapshot of it that can be held up mid-write (a write of a large file under way).
struct SlowState {
    std::mutex mutex;
    int value = 0;
    standin::StateWriter* writer = nullptr;
    std::atomic<int> begun{0};
    std::atomic<int> snapshots{0};
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();

    std::uint64_t set(int v) {
        std::lock_guard lock(mutex);
        value = v;
        return writer->changed();
    }
    std::atomic<bool> quitBlocked{false};

    standin::StateWriter::Snapshot snapshot() {
        sigset_t blocked;
        pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
        quitBlocked = sigismember(&blocked, SIGTERM) == 1 && sigismember(&blocked, SIGINT) == 1;
        ++begun;
        standin::StateWriter::Snapshot taken;
        {
            std::lock_guard lock(mutex);
            taken = {std::to_string(value), writer->counted()};
        }
        ++snapshots;
        gate.wait();
        return taken;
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
    state.writer = &writer;
    const auto first = state.set(1);
    state.awaitSnapshots(1);
    std::uint64_t last = 0;
    for (int v = 2; v <= 4; ++v) last = state.set(v);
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
    state.writer = &writer;
    state.set(1);
    state.awaitSnapshots(1);
    EXPECT_EQ(standin::StateWriter::writesUnderWay(), 1);
    EXPECT_TRUE(state.quitBlocked);
    state.set(2);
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
    state.writer = &writer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.awaitWritten(state.set(1)));
    const std::uint64_t second = state.set(2);
    const std::uint64_t third = state.set(3);
    EXPECT_FALSE(writer.awaitWritten(second - 1, third));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "marvolt demo: cannot write " + folder.path() + "/gone/state\n");
    EXPECT_GE(restored, 2);
    EXPECT_EQ(writer.settled(), writer.counted());
}

// A write answers for exactly the changes its snapshot holds: a step of two
// changes wakes the writer with its first, and the write that holds both
// answers for both. When the next write fails, its own change fails alone: a
// change that is in the file is never told it was not made.
TEST_F(StateWriterTest, AWriteAnswersForEveryChangeItsSnapshotHolds) {
    state.release.set_value();
    int disk = 0;  // the writer's thread alone
    standin::StateWriter writer(
        path(), [this] { return state.snapshot(); },
        [this] {
            std::lock_guard lock(state.mutex);
            state.value = std::stoi(file());
            state.writer->failUnwritten();
        },
        [&](const std::string& to, const std::string& bytes) { return ++disk == 1 && standin::writeStateFile(to, bytes); });
    state.writer = &writer;
    std::uint64_t both = 0;
    {
        std::lock_guard step(state.mutex);
        state.value = 1;
        writer.changed();
        while (state.begun < 1) std::this_thread::yield();  // the writer waits for the step's end
        state.value = 2;
        both = writer.changed();
    }
    EXPECT_TRUE(writer.awaitWritten(0, both));
    EXPECT_EQ(file(), "2");
    EXPECT_EQ(writer.writes(), 1u);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(writer.awaitWritten(state.set(3)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_TRUE(writer.awaitWritten(0, both));
    EXPECT_EQ(file(), "2");
    std::lock_guard lock(state.mutex);
    EXPECT_EQ(state.value, 2);
}

}  // namespace
