#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "kit/foundation/QuitDeadline.h"

namespace {

void sayGivenUp(const char* what, double seconds) {
    std::fprintf(stderr, "gave up after %g s waiting for %s\n", seconds, what);
}

// The watch's thread lives on in the process it starts in: these run in a child of their own.
TEST(QuitDeadlineDeathTest, AStepThatOverrunsIsNamedAndEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            kit::quitdeadline::setGiveUp(sayGivenUp);
            kit::quitdeadline::step("the quick step", 5);
            kit::quitdeadline::step("the stuck step", 0.1);
            for (int i = 0; i < 500; ++i) usleep(10000);
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "gave up after 0.1 s waiting for the stuck step");
}

// Each step has its time from its own start: three that together take longer than one may are not cut.
TEST(QuitDeadlineDeathTest, StepsThatEndInTimeEndNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            kit::quitdeadline::setGiveUp(sayGivenUp);
            for (const char* step : {"one", "two", "three"}) {
                kit::quitdeadline::step(step, 0.3);
                usleep(150000);
            }
            kit::quitdeadline::clear();
            usleep(500000);
            std::fputs("ended by itself\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "ended by itself");
}

}  // namespace
