/*
 * Drives Service's on-screen notices and its waiting indicator on a fixture window whose run loop
 * time is advanced by hand. It checks when a notice fades in, holds and goes, how newer notices
 * replace older ones or stack beneath a held one, and that other window content stays. Later tests
 * cover state kept in defaults: the connectivity flag, the login check on the stored user and the
 * keys that survive logout. A last test clears the window and indicator seams, so notices fall
 * back to the key window and the indicator to the shared ProgressHUD.
 */
#include <gtest/gtest.h>

#include "app/Service.h"
#include "app/ZTColor_hexValue.h"
#include "support/RoadFixture.h"

namespace {

class ServiceNoticeTest : public RoadFixture {
protected:
    // Alpha on screen of the one notice, or -1 when none is on the window.
    double shownAlpha() const {
        auto list = notices();
        return list.empty() ? -1 : list.front()->presentationAlpha();
    }
};

TEST_F(ServiceNoticeTest, ErrorNoticeTimeline) {
    Service::showErrorWithMsg("余额不足");
    ASSERT_EQ(notices().size(), 1u);
    auto notice = notices().front();
    EXPECT_EQ(notice->content(), "余额不足");
    EXPECT_EQ(notice->frame(), kit::Rect(0, 64, 375, 45));
    EXPECT_EQ(notice->backgroundColor(), ZTColor_hexValue::colorWithHexString("E90303"));
    EXPECT_EQ(notice->iconName(), "notice_warning");
    EXPECT_EQ(notice->textColor(), kit::Color::white());
    ASSERT_NE(notice->contentLabel(), nullptr);
    EXPECT_EQ(notice->contentLabel()->text(), "余额不足");
    EXPECT_EQ(notice->contentLabel()->textColor(), kit::Color::white());
    ASSERT_NE(notice->iconImageView(), nullptr);
    EXPECT_NE(notice->iconImageView()->image(), nullptr);
    // Error notices are added at once at alpha 0 and reach 0.8 by 0.55 s, so 0.25 s falls strictly
    // inside the fade-in.
    EXPECT_NEAR(shownAlpha(), 0.0, 1e-6);
    loop.advance(0.25);
    EXPECT_GT(shownAlpha(), 0.0);
    EXPECT_LT(shownAlpha(), 0.8);
    loop.advance(0.3);
    EXPECT_NEAR(shownAlpha(), 0.8, 1e-6);
    // Traced times: 0.55 s is at 0.8, 1.95 s is still at 0.8, 2.25 s is fading, and by 2.55 s the
    // notice is removed.
    loop.advance(1.4);
    EXPECT_NEAR(shownAlpha(), 0.8, 1e-6);  // fully visible until 2.0 s
    loop.advance(0.3);
    EXPECT_LT(shownAlpha(), 0.8);          // fading out
    EXPECT_GE(shownAlpha(), 0.0);
    loop.advance(0.3);
    EXPECT_TRUE(notices().empty());        // gone at 2.5 s
}

TEST_F(ServiceNoticeTest, SuccessNoticeAppearsAfterHalfASecond) {
    // Success notices are only created after a 0.5 s delay: absent at 0.45 s, present at 0.55 s,
    // still there at 2.95 s and gone by 3.05 s.
    Service::showSuccessWithMsg("提交成功");
    EXPECT_TRUE(notices().empty());
    loop.advance(0.45);
    EXPECT_TRUE(notices().empty());
    loop.advance(0.1);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front()->content(), "提交成功");
    EXPECT_EQ(notices().front()->backgroundColor(), ZTColor_hexValue::colorWithHexString("2787DA"));
    EXPECT_EQ(notices().front()->iconName(), "notice_success");
    loop.advance(2.4);
    EXPECT_EQ(notices().size(), 1u);
    loop.advance(0.1);
    EXPECT_TRUE(notices().empty());  // gone at 3.0 s
}

TEST_F(ServiceNoticeTest, ANewNoticeRemovesEveryOlderOne) {
    // Two notices on the window at once (one added directly), both removed by the next.
    Service::showErrorWithMsg("一");
    // A notice added straight to the window, not through Service, still counts and is removed by
    // the next showErrorWithMsg.
    KDNoticeView::create()->fadeInView(window, false, false);
    ASSERT_EQ(notices().size(), 2u);
    Service::showErrorWithMsg("二");
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices().front()->content(), "二");

    // A success notice comes 0.5 s late and takes the place of whatever came meanwhile:
    // one notice at a time, never two stacked.
    Service::showSuccessWithMsg("三");
    EXPECT_TRUE(notices().empty());
    // The error shown at 0.2 s is replaced when the delayed success arrives at 0.5 s, leaving only
    // the success notice.
    loop.advance(0.2);
    Service::showErrorWithMsg("四");
    loop.advance(0.3);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0]->content(), "三");

    Service::hideAlertView();
    EXPECT_TRUE(notices().empty());
    // Fades that were scheduled for removed notices still fire later, but they must not bring
    // those notices back.
    loop.advance(5);  // pending fades of removed notices do nothing
    EXPECT_TRUE(notices().empty());
}

// What became of a request the person may not have watched stays its full
// time whatever asks notices away (a screen that leaves, a new notice), and
// the notices after it show beneath it meanwhile.
TEST_F(ServiceNoticeTest, AHeldNoticeStaysItsTimeWhateverComesOverIt) {
    // The held notice waits kSuccessNoticeDelay like any success notice. Once shown, hideAlertView
    // and new errors leave it in place. New notices sit right under it, with its maxY as their
    // minY, and each new one replaces the previous one below. After 2.6 s it expires and placement
    // returns to KDNoticeView::kTop.
    Service::showHeldNotice("上一笔提现100.55元已提交", true);
    loop.advance(Service::kSuccessNoticeDelay);
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0]->style(), KDNoticeView::Style::Success);
    // A screen leaving (its base hides the notices), the next screen's own notice.
    Service::hideAlertView();
    Service::showErrorWithMsg("加载失败");
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices()[0]->content(), "上一笔提现100.55元已提交");
    EXPECT_EQ(notices()[1]->content(), "加载失败");
    EXPECT_EQ(notices()[1]->frame().minY(), notices()[0]->frame().maxY());
    Service::showErrorWithMsg("网络异常");
    ASSERT_EQ(notices().size(), 2u);
    EXPECT_EQ(notices()[1]->content(), "网络异常");
    loop.advance(2.6);
    EXPECT_TRUE(notices().empty());
    // Gone, the next notice takes its usual place.
    Service::showErrorWithMsg("余额不足");
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0]->frame().minY(), KDNoticeView::kTop);
}

TEST_F(ServiceNoticeTest, OtherViewsOnTheWindowStay) {
    auto other = std::make_shared<kit::View>(kit::Rect(0, 0, 10, 10));
    // The count is taken before the extra view is added, so the final size proves the extra view
    // survived and every notice was removed.
    const std::size_t before = window->subviews().size();  // the screen's view
    window->addSubview(other);
    Service::showLoadFailView();
    EXPECT_EQ(noticeText(), "加载失败");
    Service::showNotReachableView();
    EXPECT_EQ(noticeText(), "网络异常");
    Service::hideAlertView();
    EXPECT_EQ(window->subviews().size(), before + 1);
}

TEST_F(ServiceNoticeTest, NoWindowNoCrash) {
    // An empty provider leaves Service without a window. Showing notices, advancing past every
    // delay and hiding must then all run without one.
    MVNoticeHost::setLastWindowProvider({});
    Service::showErrorWithMsg("x");
    Service::showSuccessWithMsg("y");
    loop.advance(3);
    Service::hideAlertView();
    SUCCEED();
}

TEST_F(ServiceNoticeTest, DropDownAndCloseStyle) {
    // The drop-down style is anchored at the top centre and starts 30 above the window. It settles
    // to the identity transform by 0.5 s, stays through 3.0 s and is removed by 3.6 s.
    auto notice = KDNoticeView::showInView(window, false, "好");
    EXPECT_EQ(notice->anchorPoint(), (kit::Point{0.5, 0}));
    EXPECT_EQ(notice->frame().y(), -30);
    loop.advance(0.5);
    EXPECT_TRUE(notice->transform().isIdentity());
    loop.advance(2.5);
    EXPECT_EQ(notice->superview(), window);
    loop.advance(0.6);
    EXPECT_EQ(notice->superview(), nullptr);  // shrunk away 3.0 s + 0.5 s later

    auto close = KDNoticeView::create();
    // setClose restyles an existing notice and recolours its label as well.
    close->setClose();
    EXPECT_EQ(close->backgroundColor(), ZTColor_hexValue::colorWithHexString("FFCFB7"));
    EXPECT_EQ(close->textColor(), ZTColor_hexValue::colorWithHexString("FD5F10"));
    EXPECT_EQ(close->iconName(), "account_else_breakContract");
    EXPECT_EQ(close->contentLabel()->textColor(), ZTColor_hexValue::colorWithHexString("FD5F10"));
}

TEST_F(ServiceNoticeTest, WaitingIndicatorIsOneGlobal) {
    // Shows are not counted: one hide undoes two shows, and an extra hide changes nothing.
    Service::showWaitingProgressView();
    Service::showWaitingProgressView();
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(MVWaitingIndicator::status(), "加载中...");
    Service::hideWaitingProgressView();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());  // the first hide ends it for all
    Service::hideWaitingProgressView();              // harmless
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

// --- state ------------------------------------------------------------------------------

TEST_F(ServiceNoticeTest, ConnectivityFlag) {
    struct Case {
        kit::Json stored;
        bool available;
    };
    // The flag is read from networkStatus in defaults: true and 1 count as available, false and
    // null do not. Each unavailable check raises the network notice, so alerts are hidden before
    // every row.
    for (const auto& c : std::vector<Case>{{true, true}, {false, false}, {nullptr, false}, {1, true}}) {
        SCOPED_TRACE(c.stored.dump());
        Service::hideAlertView();
        defaults().set("networkStatus", c.stored);
        EXPECT_EQ(Service::isConnectionAvailable(), c.available);
        EXPECT_EQ(noticeText(), c.available ? "" : "网络异常");
    }
}

TEST_F(ServiceNoticeTest, LoginState) {
    struct Case {
        const char* name;
        kit::Json user;
        bool login;
    };
    // Login needs a stored user that is a dictionary holding a non-empty api_token other than the
    // <null> marker.
    const std::vector<Case> cases = {
        {"nothing stored", nullptr, false},
        {"token", {{"api_token", "t"}}, true},
        {"empty token", {{"api_token", ""}}, false},
        {"null marker token", {{"api_token", "<null>"}}, false},
        {"no token", {{"cell", "13800000000"}}, false},
        {"not a dictionary", kit::Json::array({1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        defaults().set("user", c.user);
        EXPECT_EQ(Service::isLogin(), c.login);
    }
}

TEST_F(ServiceNoticeTest, LogoutKeepsExactlyFiveKeys) {
    // Every key gets a value first. Logout removes all but the six compared below and keeps their
    // values; allKeys returns them in sorted order.
    for (const char* key : {"networkStatus", "isFirstSeeSpeedCapital", "isFirstSeeMyCapital", "CFBundleVersion",
                            "firstEnterCommissions", "user", "UserIndex", "info_version", "needTradePwd",
                            "historyRecordArr", "isFirstLogin", "FryPage"}) {
        defaults().set(key, std::string("v-") + key);
    }
    // needTradePwd is set to false before logout and reads true afterwards, so logout resets it
    // instead of keeping the stored value.
    defaults().set("needTradePwd", false);
    Service::logout();
    EXPECT_EQ(defaults().allKeys(),
              (std::vector<std::string>{"CFBundleVersion", "firstEnterCommissions", "isFirstSeeMyCapital",
                                        "isFirstSeeSpeedCapital", "needTradePwd", "networkStatus"}));
    EXPECT_EQ(defaults().get("CFBundleVersion"), "v-CFBundleVersion");
    EXPECT_EQ(defaults().get("needTradePwd"), true);
    EXPECT_FALSE(Service::isLogin());
    // Logout also rebinds the push alias: the last bind is the off_line alias of type api_token.
    ASSERT_FALSE(kit::PushClient::shared().aliasBinds().empty());
    EXPECT_EQ(kit::PushClient::shared().aliasBinds().back().alias, "off_line");
    EXPECT_EQ(kit::PushClient::shared().aliasBinds().back().type, "api_token");
}

}  // namespace

#include "kit/services/ProgressHUD.h"
#include "kit/ui/Window.h"

namespace {

// Without seams set, notices and the indicator go to the key window.
TEST(ServiceOnTheKeyWindow, NoticesAndIndicatorUseTheWindow) {
    // A manual clock lets advance(3) run past every notice timer without real waiting.
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    MVNoticeHost::setLastWindowProvider({});
    MVWaitingIndicator::setBackend({});
    auto window = kit::Window::make();
    window->makeKeyAndVisible();

    Service::showErrorWithMsg("网络异常");
    int found = 0;
    // Counts notice views among the window's subviews; the error must add exactly one.
    for (const auto& v : window->subviews()) found += dynamic_cast<KDNoticeView*>(v.get()) != nullptr;
    EXPECT_EQ(found, 1);

    Service::showWaitingProgressView();
    EXPECT_TRUE(kit::ProgressHUD::isVisible());
    EXPECT_EQ(kit::ProgressHUD::status(), "加载中...");
    Service::hideWaitingProgressView();
    EXPECT_FALSE(kit::ProgressHUD::isVisible());

    Service::hideAlertView();
    loop.advance(3);
    for (const auto& v : window->subviews()) EXPECT_EQ(dynamic_cast<KDNoticeView*>(v.get()), nullptr);
}

}  // namespace
