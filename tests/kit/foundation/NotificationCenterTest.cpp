/*
 * Tests kit::NotificationCenter, where observers are registered with an owner pointer, a name and
 * an optional poster filter. A post calls the matching observers synchronously, in the order they
 * were added. The tests cover removal by token, by owner, or by owner and name, as well as changes
 * made while a post is running, and the Observation handle that removes its observer when it ends.
 * Each test gets a fresh center and log from the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"

namespace {

// The ints are used only for their addresses, as owners and as posters.
struct NotificationCenterTest : ::testing::Test {
    kit::NotificationCenter center;
    std::vector<std::string> log;
    int a = 0, b = 0, fieldOne = 0, fieldTwo = 0;
};

// Only the two "refreshAccount" observers run, a before b, and userInfo arrives as the Json that
// was posted.
TEST_F(NotificationCenterTest, DeliversSynchronouslyInRegistrationOrderWithUserInfo) {
    center.addObserver(&a, "refreshAccount", nullptr, [&](const kit::Notification& n) {
        log.push_back("a:" + n.userInfo.dump());
    });
    center.addObserver(&b, "refreshAccount", nullptr, [&](const kit::Notification&) { log.push_back("b"); });
    center.addObserver(&a, "refreshHome", nullptr, [&](const kit::Notification&) { log.push_back("home"); });
    center.post("refreshAccount", nullptr, kit::Json{{"fromSpeedCapital", true}});
    EXPECT_EQ(log, (std::vector<std::string>{R"(a:{"fromSpeedCapital":true})", "b"}));
}

// The filtered observer hears only fieldOne, while the unfiltered one hears every post, including
// the one with no poster. Three posts therefore log four entries.
TEST_F(NotificationCenterTest, ObjectFilterSelectsThePoster) {
    center.addObserver(&a, "TextDidChange", &fieldOne, [&](const kit::Notification&) { log.push_back("one"); });
    center.addObserver(&b, "TextDidChange", nullptr, [&](const kit::Notification& n) {
        log.push_back(n.object == &fieldTwo ? "any:two" : "any:one");
    });
    center.post("TextDidChange", &fieldTwo);
    center.post("TextDidChange", &fieldOne);
    center.post("TextDidChange");
    EXPECT_EQ(log, (std::vector<std::string>{"any:two", "one", "any:one", "any:one"}));
}

// Removing second during first's call stops it within the same post, and the observer added then
// only runs from the next post. On that second post, first removes the already-gone token again
// and adds one more observer, which does not run.
TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    kit::NotificationCenter::Token second = 0;
    center.addObserver(&a, "n", nullptr, [&](const kit::Notification&) {
        log.push_back("first");
        center.removeObserver(second);
        center.addObserver(&a, "n", nullptr, [&](const kit::Notification&) { log.push_back("added"); });
    });
    second = center.addObserver(&b, "n", nullptr, [&](const kit::Notification&) { log.push_back("second"); });
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first"})) << "an observer added during a post waits for the next";
    log.clear();
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

// After reset, the closure holds the only reference to the string. Removing itself mid-call must
// not destroy the closure before the log line reads it, and the second post then calls nothing.
TEST_F(NotificationCenterTest, ObserverRemovingItselfDuringItsOwnCallIsSafe) {
    auto holder = std::make_shared<std::string>("captured");
    kit::NotificationCenter::Token self = center.addObserver(&a, "n", nullptr, [&, holder](const kit::Notification&) {
        center.removeObserver(self);
        log.push_back(*holder);  // the closure is still alive here
    });
    holder.reset();
    center.post("n");
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"captured"}));
    EXPECT_EQ(center.observerCount(), 0u);
}

// Removing (&a, "x") leaves a's "y" observer, so the first two posts log b.x and a.y. Removing &a
// drops the rest, so the last post logs nothing.
TEST_F(NotificationCenterTest, RemovesAllOfAnOwnerOrOneName) {
    center.addObserver(&a, "x", nullptr, [&](const kit::Notification&) { log.push_back("a.x"); });
    center.addObserver(&a, "y", nullptr, [&](const kit::Notification&) { log.push_back("a.y"); });
    center.addObserver(&b, "x", nullptr, [&](const kit::Notification&) { log.push_back("b.x"); });
    center.removeObserver(&a, "x");
    center.post("x");
    center.post("y");
    center.removeObserver(&a);
    center.post("y");
    EXPECT_EQ(log, (std::vector<std::string>{"b.x", "a.y"}));
}

// The handle registers on construction. After the move, only moved removes the observer, so the
// single post inside logs once and the one after logs nothing.
TEST_F(NotificationCenterTest, ObservationEndsWithItsHandle) {
    {
        kit::Observation o(&a, "n", nullptr, [&](const kit::Notification&) { log.push_back("o"); }, center);
        kit::Observation moved = std::move(o);
        center.post("n");
    }
    center.post("n");
    EXPECT_EQ(log, (std::vector<std::string>{"o"}));
    EXPECT_EQ(center.observerCount(), 0u);
}

}  // namespace
