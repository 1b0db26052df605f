/*
 * Tests the usage statistics recorder and the feedback key holder, both of which are reached as
 * shared singletons. Statistics keeps an ordered event log of bounded length, a count of open
 * visits per page name, and running seconds per page measured on the run loop's manual clock.
 * These sums continue to grow after old events are dropped from the log. The statistics fixture
 * resets the recorder before and after each test so that events do not carry over between tests.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/UsageStatistics.h"

namespace {

using Kind = kit::UsageStatistics::EventKind;

class StatisticsTest : public ::testing::Test {
protected:
    // Reset on both sides, since the singleton outlives each test.
    void SetUp() override { stats.reset(); }
    void TearDown() override { stats.reset(); }
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    kit::UsageStatistics& stats = kit::UsageStatistics::shared();
};

TEST_F(StatisticsTest, RecordsStartUpdateAndPagesInOrder) {
    // The arguments are the app key, report policy 1 and an empty channel, which the checks below
    // read back unchanged.
    stats.start("stat-key", 1, "");
    stats.checkUpdate();
    stats.beginPage("PageOne");
    loop.advance(2.5);
    stats.endPage("PageOne");

    EXPECT_TRUE(stats.isStarted());
    EXPECT_EQ(stats.appKey(), "stat-key");
    EXPECT_EQ(stats.reportPolicy(), 1);
    EXPECT_EQ(stats.channel(), "");
    EXPECT_EQ(stats.updateChecks(), 1);
    ASSERT_EQ(stats.events().size(), 4u);
    const Kind kinds[] = {Kind::Start, Kind::CheckUpdate, Kind::PageBegin, Kind::PageEnd};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(stats.events()[i].kind, kinds[i]) << i;
    EXPECT_EQ(stats.events()[3].name, "PageOne");
    // The page was open for exactly the 2.5 seconds the loop advanced.
    EXPECT_DOUBLE_EQ(stats.pageSeconds("PageOne"), 2.5);
    EXPECT_TRUE(stats.openPages().empty());
}

TEST_F(StatisticsTest, NestedVisitsOfOnePageStayOpenUntilBothEnd) {
    stats.beginPage("PageOne");
    loop.advance(1);
    stats.beginPage("PageOne");
    loop.advance(1);
    stats.endPage("PageOne");
    // Two begins and one end leave one visit still open.
    EXPECT_EQ(stats.openPages().at("PageOne"), 1);
    loop.advance(1);
    stats.endPage("PageOne");
    EXPECT_TRUE(stats.openPages().empty());
    // The visits span 0 to 3 and 1 to 2 seconds, or 0 to 2 and 1 to 3 seconds. Either pairing sums
    // to 4.
    EXPECT_DOUBLE_EQ(stats.pageSeconds("PageOne"), 2 + 2);
    // An end without a begin is recorded and measures nothing.
    stats.endPage("Other");
    EXPECT_EQ(stats.events().back().name, "Other");
    EXPECT_DOUBLE_EQ(stats.pageSeconds("Other"), 0);
}

// A long session keeps the latest events only, and its sums still count every visit.
TEST_F(StatisticsTest, ALongSessionKeepsTheLatestEventsAndEveryVisitsTime) {
    // Three times the log limit in visits, at two events each, makes six times the limit in
    // events, so most events are dropped.
    const int visits = static_cast<int>(kit::UsageStatistics::kKeptEvents) * 3;
    for (int i = 0; i < visits; ++i) {
        stats.beginPage("Page" + std::to_string(i % 7));
        loop.advance(1);
        stats.endPage("Page" + std::to_string(i % 7));
    }
    EXPECT_EQ(stats.events().size(), kit::UsageStatistics::kKeptEvents);
    EXPECT_EQ(stats.events().back().kind, Kind::PageEnd);
    // The newest event is the end of the last visit, whose page index is (visits - 1) mod 7.
    EXPECT_EQ(stats.events().back().name, "Page" + std::to_string((visits - 1) % 7));
    EXPECT_EQ(stats.events().front().kind, Kind::PageBegin);
    double total = 0;
    for (int p = 0; p < 7; ++p) total += stats.pageSeconds("Page" + std::to_string(p));
    // Each visit lasted one second, so the per-page sums total the number of visits even though
    // their early events are gone.
    EXPECT_DOUBLE_EQ(total, visits);
    EXPECT_TRUE(stats.openPages().empty());
}

// The key that was set is read back, and reset drops it again.
TEST(FeedbackService, KeepsTheKey) {
    kit::FeedbackService::shared().setAppKey("fb");
    EXPECT_EQ(kit::FeedbackService::shared().appKey(), "fb");
    kit::FeedbackService::shared().reset();
    EXPECT_EQ(kit::FeedbackService::shared().appKey(), "");
}

}  // namespace
