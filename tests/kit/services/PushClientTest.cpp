/*
 * Checks the shared push client as a recorder: it keeps what it is given, the app key and launch
 * options, registered types and categories, the device token, alias binds and incoming payloads,
 * and prints nothing. The fixture resets the singleton before and after each test because every
 * test shares it. It also owns a manual-clock RunLoop, so alias replies can be shown to arrive
 * only when the loop turns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/services/PushClient.h"

namespace {

class PushClientTest : public ::testing::Test {
protected:
    void SetUp() override { kit::PushClient::shared().reset(); }
    void TearDown() override { kit::PushClient::shared().reset(); }
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    kit::PushClient& push = kit::PushClient::shared();
};

// Every input is read back: the launch options JSON, the OR of three type flags, the token and the
// log flag. The actions given to setActions appear for the Default context and none for Minimal;
// an unregistered category name gives nullptr.
TEST_F(PushClientTest, RecordsStartRegistrationAndCategoriesInOrder) {
    push.start("app-key", kit::Json{{"remote", {{"pageId", 3}}}});
    kit::PushCategory cat;
    cat.identifier = "category1";
    cat.setActions({{"action1_identifier", "Accept", kit::PushActionActivation::Foreground, false, false},
                    {"action2_identifier", "Reject", kit::PushActionActivation::Background, true, true}});
    push.registerNotifications(kit::PushBadge | kit::PushSound | kit::PushAlert, {cat});
    push.registerDeviceToken("0a1b2c");
    push.setLogEnabled(true);

    EXPECT_TRUE(push.isStarted());
    EXPECT_EQ(push.appKey(), "app-key");
    EXPECT_EQ(push.launchOptions()["remote"]["pageId"], 3);
    EXPECT_EQ(push.registeredTypes(), unsigned(kit::PushBadge | kit::PushSound | kit::PushAlert));
    EXPECT_EQ(push.deviceToken(), "0a1b2c");
    EXPECT_TRUE(push.logEnabled());
    const kit::PushCategory* c = push.category("category1");
    ASSERT_NE(c, nullptr);
    const auto& actions = c->actionsFor(kit::PushActionContext::Default);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].identifier, "action1_identifier");
    EXPECT_EQ(actions[0].activation, kit::PushActionActivation::Foreground);
    EXPECT_FALSE(actions[0].authenticationRequired);
    EXPECT_EQ(actions[1].title, "Reject");
    EXPECT_TRUE(actions[1].authenticationRequired);
    EXPECT_TRUE(actions[1].destructive);
    EXPECT_TRUE(c->actionsFor(kit::PushActionContext::Minimal).empty());
    EXPECT_EQ(push.category("other"), nullptr);
}

TEST_F(PushClientTest, TypesOnlyRegistrationKeepsNoCategories) {
    // 0x80 matches none of the known flags, so only the alert bit is kept.
    push.registerNotifications(kit::PushAlert | 0x80u);
    EXPECT_EQ(push.registeredTypes(), unsigned(kit::PushAlert));
    EXPECT_TRUE(push.categories().empty());
    EXPECT_EQ(push.registrationCount(), 1);
}

// Two valid aliases, then an empty alias and an empty type, which reply with ok false. success
// starts opposite to the expected value, so a callback that never set it fails. The callback must
// not run inside setAlias, only on advance(0), and a non-empty alias must never appear in the
// reply. All four attempts are logged, and the stored alias stays the second, since the empty
// alias's bind failed.
TEST_F(PushClientTest, AliasResponseRunsOnTheLoopNotInline) {
    struct Case { std::string alias, type; bool ok; };
    const Case cases[] = {{"tok-123", "api_token", true}, {"off_line", "api_token", true}, {"", "api_token", false},
                          {"x", "", false}};
    for (const auto& c : cases) {
        int calls = 0;
        bool success = !c.ok;
        push.setAlias(c.alias, c.type, [&](const kit::Json& reply, bool ok) {
            ++calls;
            success = ok;
            if (!c.alias.empty()) {
                EXPECT_EQ(reply.dump().find(c.alias), std::string::npos);
            }
        });
        EXPECT_EQ(calls, 0) << c.alias;
        loop.advance(0);
        EXPECT_EQ(calls, 1) << c.alias;
        EXPECT_EQ(success, c.ok) << c.alias;
    }
    ASSERT_EQ(push.aliasBinds().size(), 4u);
    EXPECT_EQ(push.aliasBinds()[1].alias, "off_line");
    // A failed bind leaves the last good alias in place.
    EXPECT_EQ(push.alias("api_token"), "off_line");
}

// Both streams are captured around a start, an alias that looks like a session token and a
// payload, with logging on; both must stay empty.
TEST_F(PushClientTest, NothingIsPrintedEvenWithLogOn) {
    push.setLogEnabled(true);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    push.start("k", nullptr);
    push.setAlias("secret-session-token", "api_token", [](const kit::Json&, bool) {});
    push.handleRemoteNotification({{"pageId", 1}});
    loop.advance(1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Payloads are stored as given, so pageId keeps its number or string type.
TEST_F(PushClientTest, PayloadsAreKeptInArrivalOrder) {
    push.handleRemoteNotification({{"pageId", 2}, {"data", {{"id", 7}}}});
    push.handleRemoteNotification({{"pageId", "5"}});
    ASSERT_EQ(push.receivedPayloads().size(), 2u);
    EXPECT_EQ(push.receivedPayloads()[0]["data"]["id"], 7);
    EXPECT_EQ(push.receivedPayloads()[1]["pageId"], "5");
}

}  // namespace
