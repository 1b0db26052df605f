// Pictures of an alert and of the prompt over a screen, with a few pixels checked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AlertFixture.h"
#include "app/MVEnsureAlertView.h"
#include "app/MVInfoAlertView.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVUseableAmountAlertView.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/TextInput.h"

namespace {

class AlertSnapshotTest : public AlertFixture {
protected:
    // Pictures are rendered at 2 pixels per point, and atPoint takes the same scale to map points
    // to pixels.
    static constexpr double kScale = 2;

    // Writes a PNG only when a snapshot folder is set, but always renders to a buffer so that the
    // pixel checks run either way.
    kit::PixelBuffer shoot(const std::string& name) {
        if (const std::string path = snapshotPath(name); !path.empty()) {
            EXPECT_TRUE(kit::snapshotPng(*window, kScale, path));
        }
        return kit::renderToBuffer(*window, kScale);
    }
    // Compares only red, green and blue, each within 0.02, and leaves alpha aside.
    static void expectColour(kit::Color got, kit::Color want, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(got.r, want.r, 0.02);
        EXPECT_NEAR(got.g, want.g, 0.02);
        EXPECT_NEAR(got.b, want.b, 0.02);
    }
    // The backdrop: grey 30 at half strength over the page's F3F3F3.
    static kit::Color dimmedPage() {
        // Half of 0xF3 (243) plus half of 30: (121.5 + 15) / 255, about 0.535 per channel.
        const double v = (0.5 * 0xF3 + 0.5 * 30) / 255;
        return {v, v, v, 1};
    }
};

TEST_F(AlertSnapshotTest, InfoAlertOverAScreen) {
    auto alert = MVInfoAlertView::infoAlertView();
    MVInfoAlertViewModel m;
    m.titleText = "温馨提示";
    m.ensureText = "确定要撤销这笔委托吗？";
    m.leftTitle = "取消";
    m.rightTitle = "确定";
    alert->setInfoModel(m);
    alert->show();
    loop.advance(0.5);
    auto pic = shoot("alert_info.png");
    // On the 375 x 667 screen, (5, 600) lies on the backdrop, away from the centred alert.
    expectColour(pic.atPoint({5, 600}, kScale), dimmedPage(), "backdrop");
    const kit::Rect f = alert->frame();
    // 8 and 20 points in from the alert's corner lands on its face, above the title label, which
    // starts 28.5 points down on this screen.
    expectColour(pic.atPoint({f.x() + 8, f.y() + 20}, kScale), kit::Color::hex(0xDBDBDB), "alert");
    const kit::Rect left = alert->leftBtn()->convertRectTo(alert->leftBtn()->bounds(), nullptr);
    // Half a point in from the left button's left edge falls on its 1-point border.
    expectColour(pic.atPoint({left.x() + 0.5, left.midY()}, kScale), kit::Color::hex(0xFF4747), "button border");
}

// A question longer than the alert's line is read whole: it wraps, and the
// alert grows around it with its buttons below it; a short one keeps the frame.
// (Without wrapping, a long body changes no frame: see FramesOnTheLargeGrid.)
TEST_F(AlertSnapshotTest, ALongQuestionWrapsAndTheAlertGrowsAroundIt) {
    // Each call builds a fresh alert, turns on wrapping, shows it and waits out the pop-in.
    auto shown = [&](const std::string& body) {
        auto alert = MVInfoAlertView::infoAlertView();
        alert->setInfoModel({.titleText = "温馨提示", .ensureText = body, .leftTitle = "取消", .rightTitle = "确定"});
        alert->setBodyWraps(true);
        alert->show();
        loop.advance(0.5);
        return alert;
    };
    auto shortOne = shown("确定要撤销这笔委托吗？");
    const kit::Rect usual = shortOne->frame();
    EXPECT_EQ(shortOne->ensureLabel()->numberOfLines(), 1);
    // The short alert is dismissed and given a second to leave before the long one is shown.
    shortOne->dismiss();
    loop.advance(1);

    auto longOne = shown("上一笔提现173.11元暂未查到，可能仍在处理，确定再提现173.11元？");
    shoot("alert_info_long.png");
    const auto& label = *longOne->ensureLabel();
    const kit::Rect body = label.frame();
    EXPECT_NE(label.numberOfLines(), 1);
    // The body must be at least as tall as the label needs at its width, so no wrapped line is cut
    // off.
    EXPECT_GE(body.height(), label.sizeThatFits({body.width(), 0}).height);
    EXPECT_GT(longOne->frame().height(), usual.height());
    // The grown alert stays centred where the usual one sits, within half a point.
    EXPECT_NEAR(longOne->frame().midY(), usual.midY(), 0.5);
    EXPECT_GE(body.x(), 0);
    EXPECT_LE(body.maxX(), longOne->bounds().width());
    for (const auto& button : {longOne->leftBtn(), longOne->rightBtn()}) {
        EXPECT_GE(button->frame().y(), body.maxY());
        EXPECT_LE(button->frame().maxY(), longOne->bounds().height());
    }
}

TEST_F(AlertSnapshotTest, OneButtonAlertsOverAScreen) {
    MVEnsureAlertViewModel m;
    m.titleText = "可用金额";
    m.contentText = "可用金额为账户余额减去冻结资金，提现和配资时以可用金额为准。";
    m.ensureTitle = "我知道了";
    auto useable = MVUseableAmountAlertView::useableAmountAlertView();
    useable->setEnsureModel(m);
    useable->show();
    loop.advance(0.5);
    auto pic = shoot("alert_useable.png");
    // Converted to window coordinates, the divider still measures 0.5 points.
    const kit::Rect line = useable->deviderLine()->convertRectTo(useable->deviderLine()->bounds(), nullptr);
    EXPECT_NEAR(line.height(), 0.5, 1e-9);
    // Closes the alert through its button, and 0.5 s covers the 0.4 s fade, so the next alert
    // shows alone.
    useable->ensureBtn()->sendActions(kit::ControlEventTouchUpInside);
    loop.advance(0.5);

    m.titleText = "温馨提示";
    m.contentText = "您的申请已提交";
    auto ensure = MVEnsureAlertView::ensureAlertView();
    ensure->setEnsureModel(m);
    ensure->show();
    loop.advance(0.5);
    pic = shoot("alert_ensure.png");
    expectColour(pic.atPoint({5, 600}, kScale), dimmedPage(), "backdrop");
}

TEST_F(AlertSnapshotTest, PromptOverAScreen) {
    for (kit::Size screen : {kit::Size{375, 667}, kit::Size{320, 480}}) {
        SCOPED_TRACE(screen.height);
        useScreen(screen.width, screen.height);
        auto prompt = MVTradePwdAlertView::create();
        prompt->showAlertView(true);
        loop.advance(0.6);
        // The assertion requires that the prompt has taken the typed text before the picture.
        ASSERT_TRUE(kit::textinput::type("123"));
        auto pic = shoot(screen.height == 480 ? "prompt_320x480.png" : "prompt_375x667.png");
        const kit::Rect panel = prompt->baseView()->frame();
        // 216 points is taken as the number pad's height, and the panel must end above it.
        EXPECT_LT(panel.maxY(), screen.height - 216 + 1e-9);  // above the number pad
        expectColour(pic.atPoint({panel.x() + 4, panel.y() + 12}, kScale), kit::Color::white(), "panel");
        // Hiding the prompt and waiting 0.5 s clears it before the next screen size.
        prompt->hideAlertView(false);
        loop.advance(0.5);
    }
}

}  // namespace
