#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "kit/foundation/QuitWatch.h"

namespace {

using kit::quitwatch::Held;

// The watch's thread lives on in the process it starts in: each runs in a child of its own.
class QuitWatchDeathTest : public ::testing::Test {
protected:
    QuitWatchDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void sleepFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) usleep(10000);
    }

    // The watch as a window's end sets it: a takeover that says so and ends with `status`.
    static void install(int status, double takeOverSeconds = 0, double graceSeconds = 5) {
        static int s_status;
        static double s_seconds;
        s_status = status;
        s_seconds = takeOverSeconds;
        kit::quitwatch::install({.heldGraceSeconds = 0.1,
                                 .takeOver =
                                     [] {
                                         sleepFor(s_seconds);
                                         std::fputs("the end done for the held thread\n", stderr);
                                         return s_status;
                                     },
                                 .graceSeconds = graceSeconds});
    }
};

// A display that never answers holds the main thread in its call: the watch does the end.
TEST_F(QuitWatchDeathTest, AMainThreadHeldByTheDisplayIsEndedThroughTheTakeOver) {
    EXPECT_EXIT(
        {
            install(0);
            const Held held;
            raise(SIGTERM);
            sleepFor(10);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "the end done for the held thread");
}

// A call that gives the thread back once the watch has begun the end goes no further:
// the thread would otherwise run on beside that end.
TEST_F(QuitWatchDeathTest, AThreadGivenBackDuringTheTakeOverGoesNoFurther) {
    EXPECT_EXIT(
        {
            install(0, 0.5);
            {
                const Held held;
                raise(SIGTERM);
                sleepFor(0.3);
            }
            std::fputs("went on\n", stderr);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "the end done for the held thread");
}

// Once the main thread has taken the quit up, the watch ends nothing: not in a
// held call, nor when the end takes longer than the grace.
TEST_F(QuitWatchDeathTest, AQuitTakenUpIsTheMainThreadsToEnd) {
    EXPECT_EXIT(
        {
            install(4, 0, 0.5);
            raise(SIGTERM);
            if (kit::quitwatch::asked() != SIGTERM || !kit::quitwatch::takeUp()) std::exit(5);
            {
                const Held held;
                sleepFor(0.6);
            }
            sleepFor(0.6);
            std::fputs("ended by the main thread\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ended by the main thread");
}

// nohup's HUP and a background job's INT stay ignored; TERM still asks for the quit.
TEST_F(QuitWatchDeathTest, ASignalIgnoredAtTheStartStaysIgnored) {
    EXPECT_EXIT(
        {
            signal(SIGHUP, SIG_IGN);
            signal(SIGINT, SIG_IGN);
            install(0);
            if (kit::quitwatch::takes(SIGHUP) || kit::quitwatch::takes(SIGINT)) std::exit(2);
            raise(SIGHUP);
            raise(SIGINT);
            sleepFor(0.3);
            if (kit::quitwatch::asked() != 0) std::exit(3);
            raise(SIGTERM);
            if (kit::quitwatch::asked() != SIGTERM || !kit::quitwatch::takeUp()) std::exit(4);
            std::fputs("only TERM asked\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "only TERM asked");
}

// A mask handed down from whoever started the process does not keep the quit away.
TEST_F(QuitWatchDeathTest, ASignalBlockedAtTheStartStillAsks) {
    EXPECT_EXIT(
        {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &set, nullptr);
            install(0);
            raise(SIGTERM);
            if (kit::quitwatch::asked() != SIGTERM || !kit::quitwatch::takeUp()) std::exit(4);
            std::fputs("asked\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "asked");
}

// A child forked without a new program (SDL's message window) has no watch of
// its own: a quit signal sent to it takes the signal's own action.
TEST_F(QuitWatchDeathTest, AForkedChildTakesAQuitSignalsOwnAction) {
    EXPECT_EXIT(
        {
            install(0);
            const pid_t child = fork();
            if (child == 0) {
                raise(SIGTERM);
                _exit(3);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child) std::exit(2);
            if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGTERM) std::exit(4);
            if (kit::quitwatch::asked() != 0) std::exit(5);
            std::fputs("the child ended by the signal\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "the child ended by the signal");
}

}  // namespace
