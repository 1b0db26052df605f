/*
 * Drives the signed-in application from home through the side menu and My account to the More
 * screen, then checks what that screen offers: its rows and hotline text, the back button, the
 * hotline alert's two buttons, the store rating link, the share sheet's content for each platform,
 * and both answers to the logout confirmation. Every test starts from the same SetUp, which
 * installs its own service settings and a demo account before launch. Opened URLs and share
 * requests are read back from the shared application and share service objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "app/Service.h"
#include "home/MVHomeViewController.h"
#include "home/MVMoreViewController.h"
#include "kit/services/ServiceSettings.h"
#include "kit/services/ShareService.h"
#include "kit/services/ShareSheetView.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/NavigationController.h"
#include "support/AppWorld.h"
#include "wallet/MVMyAccountController.h"

namespace {

// Settings unlike the defaults: what the screen shows and opens must come from them.
kit::ServiceSettings ownSettings() {
    // Only the hotline, store page and web site differ from the defaults, so a screen that still
    // showed or opened a default value would fail these tests.
    kit::ServiceSettings s = kit::ServiceSettings::defaults();
    s.hotline = "400-000-0001";
    s.storePage = "https://apps.example/app/id000000001";
    s.webSite = "https://more.example";
    return s;
}

// My account's "more" button in the running application, signed in.
class MoreScreenTest : public apptest::AppTest {
protected:
    MoreScreenTest() : AppTest({.demoService = true}) {}
    // setCurrent is static, so the next test would otherwise inherit these settings; putting the
    // defaults back at destruction keeps each test starting from defaults.
    ~MoreScreenTest() override { kit::ServiceSettings::setCurrent(kit::ServiceSettings::defaults()); }

    // Settings are installed before launch so the screen reads them when built, and the demo
    // account exists before signing in with its token. Each tap is followed by settle() so the
    // next tap looks for its target on the screen the previous tap opened. The asserts stop the
    // test if navigation did not arrive.
    void SetUp() override {
        kit::ServiceSettings::setCurrent(ownSettings());
        standin::DemoService::Account a;
        a.token = "tok-more";
        a.cell = "13812345678";
        world->demo->addAccount(a);
        world->signIn("tok-more");
        world->launch();
        settle();
        world->driver().tap("#home_left");
        settle();
        world->driver().tap("我的账户");
        settle();
        ASSERT_TRUE(world->top<MVMyAccountController>());
        world->driver().tap("#icon_more");
        settle();
        ASSERT_TRUE(world->top<MVMoreViewController>());
    }
    // The last visible alert is taken as the one on top; with none shown it returns null, so
    // callers assert on it before use.
    std::shared_ptr<kit::AlertView> alert() const {
        auto alerts = kit::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

TEST_F(MoreScreenTest, ShowsItsRowsAndTheHotlineNumber) {
    const std::string hotline = ownSettings().hotline;
    // The hotline number must appear as written in the settings, dashes included.
    for (const char* text : {"更多", "给我们评分", "推荐给朋友", "用户反馈", "客服电话", hotline.c_str(),
                             "退出登录", MVMoreTitleView::kTitle})
        world->driver().expect(text);
}

TEST_F(MoreScreenTest, TheBackButtonReturnsToMyAccount) {
    world->driver().tap("#common_back_gray");
    settle();
    EXPECT_TRUE(world->top<MVMyAccountController>());
}

TEST_F(MoreScreenTest, TheHotlineAlertDialsTheDigitsOnlyOnCall) {
    struct Case {
        const char* button;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"取消", {}},
        {"呼叫", {"tel://4000000001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared on each pass so the second case does not also see the first case's URLs.
        kit::Application::shared().clearOpenedURLs();
        world->driver().tap("客服电话");
        settle();
        auto shown = alert();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title(), "联系客服");
        EXPECT_EQ(shown->message(), std::string("客服电话：") + ownSettings().hotline + " \n每天9:00-18:00");
        EXPECT_EQ(shown->tag(), MVMoreViewController::kHotlineAlertTag);
        world->driver().tap(c.button);
        settle();
        EXPECT_EQ(kit::Application::shared().openedURLs(), c.opened);
        EXPECT_TRUE(world->top<MVMoreViewController>());
    }
}

TEST_F(MoreScreenTest, RatingOpensTheStorePage) {
    kit::Application::shared().clearOpenedURLs();
    world->driver().tap("给我们评分");
    settle();
    EXPECT_EQ(kit::Application::shared().openedURLs(),
              std::vector<std::string>{ownSettings().storePage});
}

// Exactly one share request is recorded. All four platforms are offered and shown, since platforms
// that are not installed are not hidden. Both WeChat targets get the plain text with the site as
// link; Weibo gets title, text and site joined by spaces with no link; QQ gets the joined text and
// the link.
TEST_F(MoreScreenTest, TheShareSheetOffersFourPlatformsWithTheirOwnContent) {
    world->driver().tap("推荐给朋友");
    settle();
    const auto& requests = kit::ShareService::shared().requests();
    ASSERT_EQ(requests.size(), 1u);
    const kit::ShareRequest& r = requests.front();
    EXPECT_FALSE(kit::ShareService::shared().hidesNotInstalledPlatforms());
    EXPECT_EQ(r.text, MVMoreViewController::kShareText);
    EXPECT_EQ(r.imageName, "common_logo");
    using P = kit::SharePlatform;
    EXPECT_EQ(r.platforms, (std::vector<P>{P::WeChatSession, P::WeChatTimeline, P::Weibo, P::QQ}));
    EXPECT_EQ(r.shownPlatforms, r.platforms);
    const std::string site = ownSettings().webSite;
    const std::string joined =
        std::string(MVMoreViewController::kShareTitle) + " " + MVMoreViewController::kShareText + " " + site;
    struct Case {
        P platform;
        std::string text;
        std::string url;
    };
    const Case cases[] = {
        {P::WeChatSession, MVMoreViewController::kShareText, site},
        {P::WeChatTimeline, MVMoreViewController::kShareText, site},
        {P::Weibo, joined, ""},
        {P::QQ, joined, site},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::sharePlatformName(c.platform));
        const kit::ShareContent content = r.contentFor(c.platform);
        EXPECT_EQ(content.title, MVMoreViewController::kShareTitle);
        EXPECT_EQ(content.text, c.text);
        EXPECT_EQ(content.url, c.url);
        EXPECT_EQ(content.imageName, "common_logo");
    }
    ASSERT_TRUE(kit::ShareSheetView::current());
}

TEST_F(MoreScreenTest, CancellingTheLogoutKeepsTheUserAndTheScreen) {
    world->driver().tap("退出登录");
    settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "确定要退出当前账号？");
    world->driver().tap("取消");
    settle();
    // Cancelling must leave the session signed in.
    EXPECT_TRUE(Service::isLogin());
    EXPECT_TRUE(world->top<MVMoreViewController>());
}

// Only the five kept keys outlive a logout; the shell starts again at a signed-out home.
TEST_F(MoreScreenTest, LogoutKeepsExactlyTheKeptKeysAndRebuildsTheShell) {
    // Three of these six keys are expected to survive and three to be gone, so the check covers
    // both keeping and clearing.
    for (const char* key : {"isFirstSeeSpeedCapital", "isFirstSeeMyCapital", "firstEnterCommissions",
                            "SystemMessageList", "MessageUnReadCount", "historyRecordArr"})
        defaults().set(key, true);
    // Held so the test can show the logout replaced the root rather than reusing it.
    auto oldRoot = world->window().rootViewController();
    world->driver().tap("退出登录");
    settle();
    world->driver().tap("确定");
    settle();
    std::set<std::string> keys;
    // What the fresh signed-out home stores for itself is not a survivor of the logout.
    for (const auto& key : defaults().allKeys())
        if (key != "LoanOverview" && key != "RecentLoans" && key != "isFirstLogin") keys.insert(key);
    EXPECT_EQ(keys,
              (std::set<std::string>{"networkStatus", "isFirstSeeSpeedCapital", "isFirstSeeMyCapital",
                                     "firstEnterCommissions", "CFBundleVersion", "needTradePwd"}));
    EXPECT_EQ(defaults().get("needTradePwd"), true);
    EXPECT_FALSE(Service::isLogin());
    auto root = world->window().rootViewController();
    EXPECT_NE(root, oldRoot);
    // The new shell must be a side menu whose content is a navigation stack holding only a home
    // screen.
    auto side = std::dynamic_pointer_cast<kit::SideMenuController>(root);
    ASSERT_TRUE(side);
    auto nav = std::dynamic_pointer_cast<kit::NavigationController>(side->contentViewController());
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MVHomeViewController>(nav->viewControllers().front()));
}

}  // namespace
