// Start-up: what the launch sequence registers and stores, guide or shell,
// the connectivity flag, the stock-list request, the push alias.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/MVGuideController.h"
#include "home/MVHomeViewController.h"
#include "home/MVMessageDetailController.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/Values.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/PushClient.h"
#include "kit/services/ServiceSettings.h"
#include "kit/services/ShareService.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "support/AppWorld.h"
#include "trading/MVStockInfoTool.h"

namespace {

using apptest::AppTest;
using apptest::AppWorld;
using apptest::AppWorldOptions;

// Builds settings in which every key, id and URL differs from the others, so each service check
// below can tell which setting reached which service; a swapped pair of keys fails an equality
// instead of passing by chance.
kit::ServiceSettings distinctSettings() {
    kit::ServiceSettings s = kit::ServiceSettings::defaults();
    s.pushAppKey = "push-key";
    s.statisticsAppKey = "stats-key";
    s.shareAppKey = "share-key";
    s.feedbackAppKey = "feedback-key";
    s.wechatAppId = "wx0000000000000002";
    s.wechatAppSecret = "wx-secret";
    s.wechatUrl = "https://example.com/wechat";
    s.qqAppId = "0000000002";
    s.qqAppKey = "qq-key";
    s.qqUrl = "https://example.com/qq";
    s.weiboAppKey = "0000000003";
    s.weiboRedirectUrl = "https://example.com/weibo";
    return s;
}

// Counts the GET requests the test server logged to the "info" path; the stock-list tests use this
// count to tell whether start-up asked for the list, and how many times.
std::size_t infoRequests(const AppWorld& w) { return w.server.requestsTo("GET", "info").size(); }

class LaunchTest : public AppTest {};

TEST_F(LaunchTest, RegistersTheOutsideServicesAndPushAndStoresTheFlags) {
    // The settings are installed before the launch, because the launch reads the current settings
    // when it registers the services.
    kit::ServiceSettings::setCurrent(distinctSettings());
    // False is stored first, so the check at the end shows that the launch itself writes true to
    // "needTradePwd".
    world->defaults().set("needTradePwd", false);
    const kit::Json options = {{"launchedBy", "test"}};
    // The options are kept so they can be compared with what the push client received from the
    // launch.
    auto app = world->launch(options);

    // The window: the screen's bounds, key and visible.
    ASSERT_TRUE(app->window());
    EXPECT_EQ(app->window()->frame(), kit::Screen::bounds());
    EXPECT_TRUE(app->window()->isKeyWindow());
    EXPECT_TRUE(app->window()->isVisible());

    const auto& share = kit::ShareService::shared();
    EXPECT_EQ(share.appKey(), "share-key");
    EXPECT_TRUE(share.hidesNotInstalledPlatforms());
    EXPECT_EQ(share.weChat().appId, "wx0000000000000002");
    EXPECT_EQ(share.weChat().appSecret, "wx-secret");
    EXPECT_EQ(share.weChat().url, "https://example.com/wechat");
    EXPECT_EQ(share.qq().appId, "0000000002");
    EXPECT_EQ(share.qq().appKey, "qq-key");
    EXPECT_EQ(share.weibo().redirectUrl, "https://example.com/weibo");
    EXPECT_EQ(kit::FeedbackService::shared().appKey(), "feedback-key");

    const auto& stats = kit::UsageStatistics::shared();
    EXPECT_TRUE(stats.isStarted());
    EXPECT_EQ(stats.appKey(), "stats-key");
    EXPECT_EQ(stats.reportPolicy(), 1);
    EXPECT_EQ(stats.channel(), "");
    EXPECT_EQ(stats.updateChecks(), 1);
    // The size is asserted first because the next two lines index events 0 and 1; the start event
    // must come before the update check.
    ASSERT_GE(stats.events().size(), 2u);
    EXPECT_EQ(stats.events()[0].kind, kit::UsageStatistics::EventKind::Start);
    EXPECT_EQ(stats.events()[1].kind, kit::UsageStatistics::EventKind::CheckUpdate);

    const auto& push = kit::PushClient::shared();
    EXPECT_TRUE(push.isStarted());
    EXPECT_EQ(push.appKey(), "push-key");
    EXPECT_EQ(push.launchOptions(), options);
    // The three push types are bit flags, so all three must be registered together, and the
    // registration count shows that it happened exactly once.
    EXPECT_EQ(push.registeredTypes(), kit::PushBadge | kit::PushSound | kit::PushAlert);
    EXPECT_EQ(push.registrationCount(), 1);
    ASSERT_EQ(push.categories().size(), 1u);
    const auto* category = push.category("category1");
    ASSERT_NE(category, nullptr);
    const std::vector<kit::PushAction> expected = {
        {"action1_identifier", "Accept", kit::PushActionActivation::Foreground, false, false},
        {"action2_identifier", "Reject", kit::PushActionActivation::Background, true, true},
    };
    // The whole vector is compared, so order matters: accept comes first and activates in the
    // foreground, and reject comes second and activates in the background.
    EXPECT_EQ(category->actionsFor(kit::PushActionContext::Default), expected);
    EXPECT_TRUE(push.logEnabled());
    // The device token reaches the push client through the delegate.
    EXPECT_EQ(push.deviceToken(), kit::Application::deviceToken());
    // LaunchAliasTest covers the stored-user cases; here no alias bind is expected.
    EXPECT_TRUE(push.aliasBinds().empty());

    // get returns Json, so it is compared with == true. With the network up, both flags hold true
    // and the no-network notice is absent.
    EXPECT_TRUE(world->defaults().get("needTradePwd") == true);
    EXPECT_TRUE(world->defaults().get("networkStatus") == true);
    EXPECT_FALSE(world->driver().sees("网络异常"));
}

// Guide or shell by the stored version; the version is stored when the guide shows.
TEST(LaunchGuideTest, GuideOrShellByStoredVersion) {
    // The bundle's version is the reference; each case seeds "CFBundleVersion" in the defaults
    // before the launch.
    const std::string version = kit::Bundle::version();
    struct Case {
        const char* name;
        kit::Json stored;
        bool guide;
    };
    // In these cases only a stored text equal to the bundle version leads to the shell; an absent
    // value, a different text or a number all show the guide.
    const Case cases[] = {
        {"none", nullptr, true},
        {"equal", version, false},
        {"different", "0.9.0", true},
        {"not text", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh world, so stored defaults and the root controller do not carry
        // over; skipGuide is false so the guide check runs.
        AppWorld world(AppWorldOptions{.skipGuide = false});
        world.defaults().set("CFBundleVersion", c.stored);
        world.launch();
        auto root = world.window().rootViewController();
        if (c.guide) {
            auto guide = std::dynamic_pointer_cast<MVGuideController>(root);
            ASSERT_TRUE(guide);
            // The guide's delegate must be the application delegate, compared through the delegate
            // interface pointer.
            EXPECT_EQ(guide->delegate(), std::static_pointer_cast<MVGuideControllerDelegate>(world.app()));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<kit::SideMenuController>(root));
            world.driver().expectScreen("MVHomeViewController");
        }
        // Whatever was stored, after the launch the defaults hold the current version as text;
        // even the number in the "not text" case is replaced.
        EXPECT_EQ(world.defaults().get("CFBundleVersion"), kit::Json(version));
    }
}

// Leaving the application on the guide and starting again shows the shell:
// the version was stored when the guide appeared.
TEST(LaunchGuideTest, GuideShowsOncePerVersion) {
    // Both launches share this world and its defaults, so the second launch sees the version the
    // first one stored.
    AppWorld world(AppWorldOptions{.skipGuide = false});
    world.launch();
    world.driver().expectScreen("MVGuideController");
    world.launch();
    world.driver().expectScreen("MVHomeViewController");
}

// On the guide: the home screen clears notices when it appears.
class OfflineLaunchTest : public AppTest {
protected:
    // The network is off and the guide is not skipped, so the application starts offline with the
    // guide in front.
    OfflineLaunchTest() : AppTest({.network = false, .skipGuide = false}) {}
};

TEST_F(OfflineLaunchTest, NoNetworkShowsTheNoticeClearsTheFlagAndAsksNothing) {
    world->launch();
    auto& driver = world->driver();
    driver.advance(0.5);  // the notice fades in
    driver.expect("网络异常");
    // The connectivity flag is already false when the notice shows.
    EXPECT_TRUE(world->defaults().get("networkStatus") == false);
    driver.idle();
    // After the run loop goes idle, no stock-list request has left while offline.
    EXPECT_EQ(infoRequests(*world), 0u);

    // Back on line: the flag follows, silently; start-up does not ask again.
    driver.advance(3);
    // Three seconds after the notice faded in, it has gone, so any notice seen later is a new one.
    driver.expectNot("网络异常");
    driver.setNetwork(true);
    // The flag is checked straight after setNetwork, so it must follow the network change without
    // waiting on the run loop.
    EXPECT_TRUE(world->defaults().get("networkStatus") == true);
    driver.advance(0.5);
    driver.expectNot("网络异常");
    driver.idle();
    // Still zero: coming back on line does not repeat the start-up request for the stock list.
    EXPECT_EQ(infoRequests(*world), 0u);

    // And lost again: the notice comes back.
    driver.setNetwork(false);
    // Losing the network again sets the flag back to false before any time passes.
    EXPECT_TRUE(world->defaults().get("networkStatus") == false);
    driver.advance(0.5);
    driver.expect("网络异常");
}

TEST_F(LaunchTest, OnLineLaunchAsksForTheStockListOnce) {
    world->launch();
    world->driver().idle();
    // On line, exactly one request for the stock list leaves once start-up settles.
    EXPECT_EQ(infoRequests(*world), 1u);
    world->driver().expectNot("网络异常");
}

// Against the demo service the list arrives and is searchable.
class DemoLaunchTest : public AppTest {
protected:
    // The demo service answers the stock-list request with a real list.
    DemoLaunchTest() : AppTest({.demoService = true}) {}
};

TEST_F(DemoLaunchTest, TheStockListIsStoredAtStart) {
    world->launch();
    world->driver().idle();
    // A query for "000001" finding rows shows the list was stored locally and can be searched.
    EXPECT_FALSE(MVStockInfoTool::queryWithCondition("000001").empty());
    // The stored "info_version" must equal the demo service's list version, read as an integer.
    EXPECT_EQ(kit::integerValue(world->defaults().get("info_version")), world->demo->stockListVersion());
}

TEST(LaunchAliasTest, AliasIsTheSavedTokenOrOffLine) {
    struct Case {
        const char* name;
        kit::Json user;  // null: nobody saved
        const char* alias;  // nullptr: nothing bound
    };
    // In these cases a non-blank token other than "<null>" or "(null)" is bound as is; any of the
    // other saved users binds "off_line", and no saved user binds nothing.
    const Case cases[] = {
        {"no user", nullptr, nullptr},
        {"token", {{"api_token", "tok-9"}, {"cell", "13800000000"}}, "tok-9"},
        {"empty", {{"api_token", ""}}, "off_line"},
        {"blank", {{"api_token", "   "}}, "off_line"},
        {"<null>", {{"api_token", "<null>"}}, "off_line"},
        {"(null)", {{"api_token", "(null)"}}, "off_line"},
        {"null", {{"api_token", nullptr}}, "off_line"},
        {"missing", {{"cell", "13800000000"}}, "off_line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppWorld world;
        // A null user is stored as null, which the launch treats as nobody saved.
        world.defaults().set("user", c.user);
        world.launch();
        const auto& binds = kit::PushClient::shared().aliasBinds();
        if (!c.alias) {
            EXPECT_TRUE(binds.empty());
            continue;
        }
        ASSERT_EQ(binds.size(), 1u);
        EXPECT_EQ(binds[0].alias, c.alias);
        // The bind type is "api_token" even when the alias is "off_line".
        EXPECT_EQ(binds[0].type, "api_token");
    }
}

TEST_F(LaunchTest, IncomingUrlsGoToTheSharingService) {
    kit::ServiceSettings::setCurrent(distinctSettings());
    world->launch();
    // A URL whose scheme is the configured WeChat app id is accepted; the plain web URL is
    // refused.
    EXPECT_TRUE(world->driver().openUrl("wx0000000000000002://oauth?code=1"));
    EXPECT_FALSE(world->driver().openUrl("https://example.com/page"));
    // Only the accepted URL reaches the share service; the refused one is not recorded.
    EXPECT_EQ(kit::ShareService::shared().acceptedURLs(), std::vector<std::string>{"wx0000000000000002://oauth?code=1"});
}

// A notification that launched the application opens its screen over
// whatever start-up put in the window: the shell, or the guide.
TEST(LaunchPayloadTest, LaunchPayloadIsRoutedOverTheFirstScreen) {
    // Each pass builds its own world, with skipGuide negated so that false routes over the shell
    // and true over the guide.
    for (bool guide : {false, true}) {
        SCOPED_TRACE(guide ? "over the guide" : "over the shell");
        AppWorld world(AppWorldOptions{.skipGuide = !guide});
        // The launch options carry a remote notification whose data title is the text the detail
        // screen must show.
        world.launch({{"remoteNotification", {{"pageId", 2}, {"data", {{"title", "到账提醒"}}}}}});
        // Settling lets the routing of the payload finish after start-up has filled the window.
        world.settle();
        auto root = world.window().rootViewController();
        if (guide) EXPECT_TRUE(std::dynamic_pointer_cast<MVGuideController>(root));
        else EXPECT_TRUE(std::dynamic_pointer_cast<kit::SideMenuController>(root));
        // top finds the detail screen on top, whichever root start-up chose.
        auto detail = world.top<MVMessageDetailController>();
        ASSERT_TRUE(detail);
        // The detail screen records that it was opened from a remote notification.
        EXPECT_EQ(detail->fromController(), "remote");
        world.driver().expect("到账提醒");
        // A launch from a notification still stores true for "needTradePwd".
        EXPECT_TRUE(world.defaults().get("needTradePwd") == true);
    }
}

}  // namespace
