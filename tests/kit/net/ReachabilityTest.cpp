/*
 * Tests Reachability monitors driven by a process-wide forced status. The fixture subscribes to
 * kReachabilityChangedNotification and records each sender. The tests check four rules: a change
 * posts later on the loop, not inside setForcedStatus; only started monitors post, and only on a
 * real change; a monitor destroyed before the post runs is skipped; clearing the override falls
 * back to hasDefaultRoute.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "kit/foundation/NotificationCenter.h"
#include "kit/net/Reachability.h"

namespace {

using kit::NetworkStatus;
using kit::Reachability;

class ReachabilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // No object filter is given, so posts from every monitor land in posted as raw pointers
        // for identity checks.
        observation_ = kit::Observation(this, kit::kReachabilityChangedNotification, nullptr,
                                        [this](const kit::Notification& n) { posted.push_back(n.object); });
    }
    // The override is global, so it is cleared to keep later tests on the real routing state.
    void TearDown() override { Reachability::setForcedStatus(std::nullopt); }

    // With a ManualClock, time never moves by itself; runUntilIdle just drains queued posts.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::vector<const void*> posted;

private:
    // Declared last, so it is destroyed first and its callback can no longer write into posted or
    // the fixture.
    kit::Observation observation_;
};

TEST_F(ReachabilityTest, ForcedStatusPostsOnceOnTheLoopWithTheMonitor) {
    auto monitor = Reachability::forInternetConnection(loop);
    // Forcing before startNotifier fixes the starting value, so the next call is a real change.
    Reachability::setForcedStatus(NetworkStatus::reachable);
    monitor->startNotifier();

    Reachability::setForcedStatus(NetworkStatus::notReachable);
    // The status is updated at once even though the notification is still queued.
    EXPECT_EQ(monitor->currentStatus(), NetworkStatus::notReachable);
    EXPECT_TRUE(posted.empty());  // posted on the loop, not inside the call
    loop.runUntilIdle();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], monitor.get());

    Reachability::setForcedStatus(NetworkStatus::notReachable);  // no change, no post
    loop.runUntilIdle();
    EXPECT_EQ(posted.size(), 1u);

    Reachability::setForcedStatus(NetworkStatus::reachable);
    loop.runUntilIdle();
    EXPECT_EQ(posted.size(), 2u);
    EXPECT_TRUE(monitor->isReachable());
}

TEST_F(ReachabilityTest, OnlyStartedMonitorsPost) {
    auto idle = Reachability::forInternetConnection(loop);
    // Both monitors share the forced status, but only the started one is expected to post.
    auto started = Reachability::forInternetConnection(loop);
    Reachability::setForcedStatus(NetworkStatus::reachable);
    started->startNotifier();
    Reachability::setForcedStatus(NetworkStatus::notReachable);
    loop.runUntilIdle();
    EXPECT_EQ(posted, std::vector<const void*>{started.get()});
    // An unstarted monitor still reports the current status; it just never notifies.
    EXPECT_EQ(idle->currentStatus(), NetworkStatus::notReachable);

    started->stopNotifier();
    Reachability::setForcedStatus(NetworkStatus::reachable);
    loop.runUntilIdle();
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ReachabilityTest, MonitorGoneBeforeThePostRunsIsSkipped) {
    auto monitor = Reachability::forInternetConnection(loop);
    Reachability::setForcedStatus(NetworkStatus::reachable);
    monitor->startNotifier();
    Reachability::setForcedStatus(NetworkStatus::notReachable);
    // Dropping the only owner while its post is queued; the drained post must deliver nothing.
    monitor.reset();
    loop.runUntilIdle();
    EXPECT_TRUE(posted.empty());
}

TEST_F(ReachabilityTest, ClearingTheOverrideReturnsToTheRoutingTable) {
    auto monitor = Reachability::forInternetConnection(loop);
    const NetworkStatus table = Reachability::hasDefaultRoute() ? NetworkStatus::reachable : NetworkStatus::notReachable;
    // Forcing the opposite of the routing table guarantees two changes. Example: with a default
    // route, table is reachable; forcing notReachable posts once, and clearing the override posts
    // again.
    const NetworkStatus other = table == NetworkStatus::reachable ? NetworkStatus::notReachable : NetworkStatus::reachable;
    monitor->startNotifier();
    Reachability::setForcedStatus(other);
    loop.runUntilIdle();
    Reachability::setForcedStatus(std::nullopt);
    EXPECT_EQ(monitor->currentStatus(), table);
    loop.runUntilIdle();
    EXPECT_EQ(posted.size(), 2u);
}

// An IPv4 default route in /proc/net/route must be seen over netlink too.
TEST_F(ReachabilityTest, DefaultRouteAgreesWithProcNetRoute) {
    std::ifstream in("/proc/net/route");
    if (!in) GTEST_SKIP() << "no /proc/net/route";
    std::string line;
    // Skips the column header line.
    std::getline(in, line);
    bool ipv4Default = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refcnt, use, metric, mask;
        fields >> iface >> destination >> gateway >> flags >> refcnt >> use >> metric >> mask;
        // A row with an all-zero destination and an all-zero mask is the IPv4 default route.
        if (destination == "00000000" && mask == "00000000") ipv4Default = true;
    }
    // The check runs one way only: a missing IPv4 entry is not taken to mean hasDefaultRoute is
    // false.
    if (ipv4Default) {
        EXPECT_TRUE(Reachability::hasDefaultRoute());
    }
    auto monitor = Reachability::forInternetConnection(loop);
    // With no override, a fresh monitor reports whatever the routing query says.
    EXPECT_EQ(monitor->isReachable(), Reachability::hasDefaultRoute());
}

}  // namespace
