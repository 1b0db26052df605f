// The modal alerts: handlers at most once, the backdrop, the fade, the
// pop-in and the frames on the large grid.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AlertFixture.h"
#include "app/MVEnsureAlertView.h"
#include "app/MVInfoAlertView.h"
#include "app/MVUseableAmountAlertView.h"
#include "app/ModalPresenter.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TouchDispatcher.h"

namespace {

// When a test installs handlers relative to show(). None checks that a press with no handler still
// closes the alert without running anything.
enum class When { Before, After, None };

const char* name(When w) { return w == When::Before ? "before show" : w == When::After ? "after show" : "none"; }

// The two-button alert's model; ensureModel below is the one-button counterpart. Tests share these
// texts so they all see the same content.
MVInfoAlertViewModel infoModel() {
    MVInfoAlertViewModel m;
    m.titleText = "温馨提示";
    m.ensureText = "确定要撤销这笔委托吗？";
    m.leftTitle = "取消";
    m.rightTitle = "确定";
    return m;
}

MVEnsureAlertViewModel ensureModel() {
    MVEnsureAlertViewModel m;
    m.titleText = "温馨提示";
    m.contentText = "您的申请已提交";
    m.ensureTitle = "我知道了";
    return m;
}

class AlertModalTest : public AlertFixture {
protected:
    // Taps 5 points in from the window's bottom-left corner, a spot on the backdrop that is clear
    // of the centred alert on both tested screens.
    void tapBackdrop() { window->tapAt({5, window->bounds().height() - 5}); }

    // A fading backdrop is still on the window until 0.4 s after the press.
    void expectFadeThenGone(const std::shared_ptr<kit::View>& bg, const std::function<bool()>& cleared) {
        ASSERT_TRUE(bg);
        // Halfway through the 0.4 s fade the backdrop must still be attached and partly
        // transparent; presentationAlpha reads what is on screen.
        loop.advance(0.2);
        EXPECT_EQ(bg->superview(), window);
        EXPECT_GT(bg->presentationAlpha(), 0.0);
        EXPECT_LT(bg->presentationAlpha(), 1.0);
        // At the full 0.4 s it is detached, and cleared() lets each caller check its own teardown.
        loop.advance(0.2);
        EXPECT_EQ(bg->superview(), nullptr);
        EXPECT_TRUE(cleared());
    }
};

TEST_F(AlertModalTest, InfoButtonRunsItsHandlerAtMostOnceThenFades) {
    // Six combinations of handler timing and button side, each with a fresh alert and fresh
    // counters.
    for (When when : {When::Before, When::After, When::None}) {
        for (bool left : {true, false}) {
            SCOPED_TRACE(std::string(name(when)) + (left ? ", left" : ", right"));
            int leftRuns = 0, rightRuns = 0;
            const MVInfoAlertView* passed = nullptr;
            auto alert = MVInfoAlertView::infoAlertView();
            alert->setInfoModel(infoModel());
            // The handlers capture the counters by reference. The left one also records the alert
            // it was handed, to check that it gets the alert itself.
            auto setHandlers = [&] {
                alert->setLeftHandler([&](MVInfoAlertView& a) {
                    ++leftRuns;
                    passed = &a;
                });
                alert->setRightHandler([&] { ++rightRuns; });
            };
            if (when == When::Before) setHandlers();
            alert->show();
            if (when == When::After) setHandlers();
            // Waits out the time in which the alert ignores clicks, so the first tap below is
            // expected to act.
            loop.advance(ModalPresenter::clickableAfter());
            auto bg = alert->bgView();
            ASSERT_TRUE(bg);
            EXPECT_EQ(alert->window(), window);

            auto pressed = left ? alert->leftBtn() : alert->rightBtn();
            auto other = left ? alert->rightBtn() : alert->leftBtn();
            tap(pressed);
            // With no handler installed the press still answers the alert, so 0 runs is expected,
            // yet the buttons disable and the alert fades all the same.
            const int expected = when == When::None ? 0 : 1;
            EXPECT_EQ(left ? leftRuns : rightRuns, expected);  // at once, before the fade
            tap(pressed);  // a double tap
            tap(other);
            tapBackdrop();
            // Presses that reach the buttons by any other road act no more.
            pressed->sendActions(kit::ControlEventTouchUpInside);
            other->sendActions(kit::ControlEventTouchUpInside);
            // After the first press both buttons are disabled, which is why neither the later taps
            // nor the direct sendActions calls change the counts.
            EXPECT_FALSE(pressed->isEnabled());
            EXPECT_FALSE(other->isEnabled());
            EXPECT_EQ(leftRuns, left ? expected : 0);
            EXPECT_EQ(rightRuns, left ? 0 : expected);
            if (left && expected) {
                EXPECT_EQ(passed, alert.get());
            }
            expectFadeThenGone(bg, [&] { return !alert->window() && !alert->bgView(); });
        }
    }
}

// Shared by the two one-button alerts; Alert needs setEnsureModel, setEnsureHandler, ensureBtn and
// bgView. tap and tapBackdrop are passed in because this free function cannot reach the fixture's
// protected members.
template <class Alert>
void ensureButtonCase(std::shared_ptr<Alert> alert, When when, kit::RunLoop& loop,
                      const std::function<void(const std::shared_ptr<kit::View>&)>& tap,
                      const std::function<void()>& tapBackdrop) {
    int runs = 0;
    alert->setEnsureModel(ensureModel());
    // The handler counts only when it is handed this very alert, so a wrong argument shows up as 0
    // runs rather than 1.
    auto setHandler = [&] { alert->setEnsureHandler([&](MVEnsureAlertView& a) { runs += (&a == alert.get()); }); };
    if (when == When::Before) setHandler();
    alert->show();
    if (when == When::After) setHandler();
    loop.advance(ModalPresenter::clickableAfter());
    auto bg = alert->bgView();
    ASSERT_TRUE(bg);
    tap(alert->ensureBtn());
    tap(alert->ensureBtn());
    tapBackdrop();
    alert->ensureBtn()->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_FALSE(alert->ensureBtn()->isEnabled());
    EXPECT_EQ(runs, when == When::None ? 0 : 1);
    // The same 0.4 s fade as expectFadeThenGone: still attached at 0.2 s, gone at 0.4 s.
    loop.advance(0.2);
    EXPECT_NE(bg->superview(), nullptr);
    loop.advance(0.2);
    EXPECT_EQ(bg->superview(), nullptr);
    EXPECT_FALSE(alert->window());
}

TEST_F(AlertModalTest, EnsureButtonRunsItsHandlerAtMostOnceThenFades) {
    // These wrap fixture members so that ensureButtonCase can tap through the window.
    auto tapFn = [this](const std::shared_ptr<kit::View>& v) { tap(v); };
    auto backdropFn = [this] { tapBackdrop(); };
    for (When when : {When::Before, When::After, When::None}) {
        SCOPED_TRACE(name(when));
        {
            SCOPED_TRACE("ensure");
            ensureButtonCase(MVEnsureAlertView::ensureAlertView(), when, loop, tapFn, backdropFn);
        }
        {
            SCOPED_TRACE("useable amount");
            ensureButtonCase(MVUseableAmountAlertView::useableAmountAlertView(), when, loop, tapFn,
                             backdropFn);
        }
    }
}

// A tap anywhere off the buttons dismisses the two-button alert without running a handler, so a
// later button tap finds it already closing. The one-button alert ignores the same taps and waits
// for its button.
TEST_F(AlertModalTest, BackdropTapDismissesOnlyTheTwoButtonAlert) {
    int runs = 0;
    auto info = MVInfoAlertView::infoAlertView();
    info->setInfoModel(infoModel());
    info->setLeftHandler([&] { ++runs; });
    info->setRightHandler([&] { ++runs; });
    info->show();
    loop.advance(ModalPresenter::clickableAfter());
    auto infoBg = info->bgView();
    tap(info->titleLabel());  // on the alert, outside its buttons
    EXPECT_EQ(runs, 0);
    tap(info->rightBtn());  // too late: the tap already acted
    EXPECT_EQ(runs, 0);
    loop.advance(0.4);
    EXPECT_EQ(infoBg->superview(), nullptr);

    auto ensure = MVEnsureAlertView::ensureAlertView();
    ensure->setEnsureModel(ensureModel());
    ensure->setEnsureHandler([&] { ++runs; });
    ensure->show();
    // After these ignored taps the 2 s advance shows that no fade was started: the backdrop is
    // still attached and fully opaque.
    loop.advance(0.4);
    tapBackdrop();
    tap(ensure->titleLabel());
    loop.advance(2);
    EXPECT_EQ(ensure->bgView()->superview(), window);
    EXPECT_NEAR(ensure->bgView()->presentationAlpha(), 1.0, 1e-9);
    tap(ensure->ensureBtn());
    EXPECT_EQ(runs, 1);
}

// A double click whose first click opened the alert: the second lands where a
// button now pops in. While it pops in, and a double click's interval after,
// an alert takes no click, on a button or on the backdrop; then its buttons
// answer. One clicked as it popped in takes the second click of that slow
// double click no more, and a click of the person's own after it.
TEST_F(AlertModalTest, AnAlertTakesNoClickUntilItHasRestedAfterPoppingIn) {
    // moment is the length of the time in which clicks are refused. Taps land at 0, moment/2 and
    // moment - 0.01 s after show(), all refused, and then one lands at exactly moment.
    const double moment = ModalPresenter::clickableAfter();
    int left = 0, right = 0, ensured = 0;
    auto info = MVInfoAlertView::infoAlertView();
    info->setInfoModel(infoModel());
    info->setLeftHandler([&] { ++left; });
    info->setRightHandler([&] { ++right; });
    info->show();
    tap(info->rightBtn());
    loop.advance(moment / 2);
    tapBackdrop();
    tap(info->leftBtn());
    loop.advance(moment / 2 - 0.01);
    tap(info->rightBtn());
    EXPECT_EQ(left + right, 0);
    // The refused taps include the backdrop tap, which on this alert would otherwise have
    // dismissed it.
    EXPECT_EQ(info->bgView()->superview(), window);
    loop.advance(0.01);
    tap(info->rightBtn());
    EXPECT_EQ(right, 1);

    // The one-button case: the tap at 0 lands during the pop-in. A second tap exactly moment later
    // is still refused, and a tap counts only after a further kSlowestDoubleClick.
    auto ensure = MVEnsureAlertView::ensureAlertView();
    ensure->setEnsureModel(ensureModel());
    ensure->setEnsureHandler([&] { ++ensured; });
    ensure->show();
    tap(ensure->ensureBtn());
    EXPECT_EQ(ensured, 0);
    loop.advance(moment);
    tap(ensure->ensureBtn());
    EXPECT_EQ(ensured, 0);
    loop.advance(kit::View::kSlowestDoubleClick);
    tap(ensure->ensureBtn());
    EXPECT_EQ(ensured, 1);
}

TEST_F(AlertModalTest, EscapeCancelsTheOpenAlertTheWayItsOwnWayOutDoes) {
    // Two buttons: as a backdrop tap, no handler. One button: that button, once.
    struct Case {
        const char* name;
        // Builds and shows one alert, wires its handlers to the counter and returns its backdrop,
        // so the loop can check that it detaches.
        std::function<std::shared_ptr<kit::View>(int& runs)> show;
        // How many handler calls one Escape should cause for this alert.
        int runs;
    };
    const std::vector<Case> cases = {
        {"info",
         [](int& runs) {
             auto a = MVInfoAlertView::infoAlertView();
             a->setInfoModel(infoModel());
             a->setLeftHandler([&runs] { ++runs; });
             a->setRightHandler([&runs] { ++runs; });
             a->show();
             return a->bgView();
         },
         0},
        {"ensure",
         [](int& runs) {
             auto a = MVEnsureAlertView::ensureAlertView();
             a->setEnsureModel(ensureModel());
             a->setEnsureHandler([&runs] { ++runs; });
             a->show();
             return a->bgView();
         },
         1},
        {"useable amount",
         [](int& runs) {
             auto a = MVUseableAmountAlertView::useableAmountAlertView();
             a->setEnsureModel(ensureModel());
             a->setEnsureHandler([&runs] { ++runs; });
             a->show();
             return a->bgView();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        auto bg = c.show(runs);
        loop.advance(ModalPresenter::clickableAfter());
        // press() returns whether an alert took the key.
        EXPECT_TRUE(kit::escape::press());
        EXPECT_FALSE(kit::escape::press());  // fading: nothing more to cancel
        EXPECT_EQ(runs, c.runs);
        loop.advance(0.4);
        EXPECT_EQ(bg->superview(), nullptr);
    }
}

// Enter presses the alert's confirming button, once: the right one of two.
TEST_F(AlertModalTest, EnterConfirmsTheOpenAlert) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<kit::View>(std::vector<std::string>& ran)> show;
        // Handler names in the order Enter should run them; any extra entry would mean the key
        // acted twice.
        std::vector<std::string> ran;
    };
    const std::vector<Case> cases = {
        {"info",
         [](std::vector<std::string>& ran) {
             auto a = MVInfoAlertView::infoAlertView();
             a->setInfoModel(infoModel());
             a->setLeftHandler([&ran] { ran.push_back("left"); });
             a->setRightHandler([&ran] { ran.push_back("right"); });
             a->show();
             return a->bgView();
         },
         {"right"}},
        {"ensure",
         [](std::vector<std::string>& ran) {
             auto a = MVEnsureAlertView::ensureAlertView();
             a->setEnsureModel(ensureModel());
             a->setEnsureHandler([&ran] { ran.push_back("ensure"); });
             a->show();
             return a->bgView();
         },
         {"ensure"}},
        {"useable amount",
         [](std::vector<std::string>& ran) {
             auto a = MVUseableAmountAlertView::useableAmountAlertView();
             a->setEnsureModel(ensureModel());
             a->setEnsureHandler([&ran] { ran.push_back("ensure"); });
             a->show();
             return a->bgView();
         },
         {"ensure"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> ran;
        auto bg = c.show(ran);
        loop.advance(ModalPresenter::clickableAfter());
        // Enter goes to the right-hand button of the two-button alert and to the only button of
        // the others.
        EXPECT_TRUE(kit::returnkey::press());
        kit::returnkey::press();  // fading: answered already
        EXPECT_EQ(ran, c.ran);
        loop.advance(0.4);
        EXPECT_EQ(bg->superview(), nullptr);
    }
}

// On a short screen the keypad reaches over where an alert's buttons sit: the
// alert stays above it, so a click on a button presses it, whichever came first.
TEST_F(AlertModalTest, AnAlertStaysAboveTheKeypadOnAShortScreen) {
    // Both orders are tried, so neither showing the alert first nor raising the keypad first may
    // leave the keypad over the button.
    for (bool keypadFirst : {true, false}) {
        SCOPED_TRACE(keypadFirst ? "keypad, then alert" : "alert, then keypad");
        // On a 320 x 480 screen the right button's bottom sits below the keypad's top, as the
        // assertion further down checks before tapping.
        useScreen(320, 480);
        auto field = std::make_shared<kit::TextField>(kit::Rect(15, 130, 290, 40));
        field->setKeyboardType(kit::KeyboardType::NumberPad);
        // The field goes on the fixture's page, which is the window's first subview.
        window->subviews().front()->addSubview(field);
        if (keypadFirst) {
            ASSERT_TRUE(field->becomeFirstResponder());
        }
        int rightRuns = 0;
        auto alert = MVInfoAlertView::infoAlertView();
        alert->setInfoModel(infoModel());
        alert->setRightHandler([&] { ++rightRuns; });
        alert->show();
        if (!keypadFirst) {
            ASSERT_TRUE(field->becomeFirstResponder());
        }
        loop.advance(ModalPresenter::clickableAfter());
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        const kit::Rect button = alert->rightBtn()->convertRectTo(alert->rightBtn()->bounds(), nullptr);
        ASSERT_GT(button.maxY(), kit::Keyboard::shared().frame().y());  // the keypad's place
        tap(alert->rightBtn());
        EXPECT_EQ(rightRuns, 1);
        // The field's empty text shows the tap reached the button and not a key of the number pad.
        EXPECT_EQ(field->text(), "");
        loop.advance(0.4);
        // Resigning hides the keypad before the next pass rebuilds the screen.
        field->resignFirstResponder();
    }
}

// Checked straight after show(), before any time passes, so the backdrop's frame, colour and place
// on top hold from the start.
TEST_F(AlertModalTest, BackdropDimsTheWholeKeyWindow) {
    auto alert = MVEnsureAlertView::ensureAlertView();
    alert->show();
    auto bg = alert->bgView();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->frame(), window->bounds());
    EXPECT_EQ(bg->backgroundColor(), (kit::Color{30 / 255.0, 30 / 255.0, 30 / 255.0, 0.5}));
    // back() is the topmost subview, so the backdrop covers the page, and the alert is a child of
    // the backdrop.
    EXPECT_EQ(window->subviews().back(), bg);
    EXPECT_EQ(alert->superview(), bg);
}

TEST_F(AlertModalTest, PopInScaleAtKeyTimes) {
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel(infoModel());
    alert->show();
    const kit::Point centre = alert->center();
    struct Key {
        double at, scale;
    };
    // Key times 0.2, 0.5, 0.75 and 1.0 of 0.4 s; the first value holds before 0.08 s.
    double now = 0;
    // loop.advance is relative, so each step advances only the gap from the previous key time,
    // e.g. 0.12 s from 0.08 to 0.2.
    for (Key k : {Key{0, 0.01}, Key{0.05, 0.01}, Key{0.08, 0.01}, Key{0.2, 1.1}, Key{0.3, 0.9}, Key{0.4, 1.0}}) {
        loop.advance(k.at - now);
        now = k.at;
        SCOPED_TRACE(k.at);
        // a and d are the x and y scale; both must match, so the scaling is uniform.
        const kit::AffineTransform t = alert->presentationTransform();
        EXPECT_NEAR(t.a, k.scale, 1e-9);
        EXPECT_NEAR(t.d, k.scale, 1e-9);
    }
    // Only what is on screen scales: the model transform stays.
    EXPECT_TRUE(alert->transform().isIdentity());
    EXPECT_EQ(alert->center(), centre);
}

TEST_F(AlertModalTest, PopInEasesBetweenKeyFrames) {
    auto alert = MVEnsureAlertView::ensureAlertView();
    alert->show();
    loop.advance(0.14);  // halfway from 0.08 s to 0.2 s
    const double s = alert->presentationTransform().a;
    EXPECT_NEAR(s, (0.01 + 1.1) / 2, 1e-6);  // ease-in-out is symmetric
    // Just past the midpoint the scale is still rising toward the 1.1 key value.
    loop.advance(0.01);
    EXPECT_GT(alert->presentationTransform().a, s);
}

// A screen and its factors from large-grid units to points. fx and fy differ on the 480-point
// screen.
struct Grid {
    double w, h;
    double fx, fy;  // points per large-grid unit
};

// Scales a large-grid rect into points. With factor 0.5, (90, 441, 570, 318) becomes (45, 220.5,
// 285, 159), the spot check at the end.
kit::Rect on(const Grid& g, double x, double y, double w, double h) { return {x * g.fx, y * g.fy, w * g.fx, h * g.fy}; }

TEST_F(AlertModalTest, FramesOnTheLargeGrid) {
    // A 480-point-high screen is laid out as a 568-point-high one.
    for (Grid g : {Grid{320, 480, 320.0 / 750, 568.0 / 1334}, Grid{375, 667, 0.5, 0.5}}) {
        SCOPED_TRACE(g.h);
        useScreen(g.w, g.h);
        auto info = MVInfoAlertView::infoAlertView();
        MVInfoAlertViewModel longText = infoModel();
        longText.ensureText = std::string(400, 'x');  // a long body changes nothing
        info->setInfoModel(longText);
        info->show();
        loop.advance(0.5);
        expectRect(info->frame(), on(g, 90, 441, 570, 318), "info");
        expectRect(info->titleLabel()->frame(), on(g, 0, 57, 570, 36), "info title");
        expectRect(info->ensureLabel()->frame(), on(g, 0, 117, 570, 36), "info body");
        expectRect(info->leftBtn()->frame(), on(g, 36, 208, 230, 82), "left");
        expectRect(info->rightBtn()->frame(), on(g, 303, 208, 230, 82), "right");
        // Corner radii scale by fx alone, e.g. 5 points on the 375-point screen.
        EXPECT_NEAR(info->cornerRadius(), 10 * g.fx, 1e-9);
        EXPECT_NEAR(info->leftBtn()->cornerRadius(), 10 * g.fx, 1e-9);

        auto ensure = MVEnsureAlertView::ensureAlertView();
        ensure->show();
        loop.advance(0.5);
        expectRect(ensure->frame(), on(g, 90, 441, 570, 290), "ensure");
        expectRect(ensure->titleLabel()->frame(), on(g, 0, 57, 570, 36), "ensure title");
        expectRect(ensure->contentLabel()->frame(), on(g, 0, 117, 570, 36), "ensure body");
        expectRect(ensure->ensureBtn()->frame(), on(g, 0, 190, 570, 100), "ensure button");
        // The divider keeps a fixed 0.5-point height that fy does not scale, so its rect is
        // written out instead of built with on().
        expectRect(ensure->deviderLine()->frame(), {0, 185 * g.fy, 570 * g.fx, 0.5}, "ensure divider");

        auto useable = MVUseableAmountAlertView::useableAmountAlertView();
        useable->show();
        loop.advance(0.5);
        expectRect(useable->frame(), on(g, 90, 407, 570, 340), "useable");
        expectRect(useable->contentLabel()->frame(), on(g, 30, 117, 510, 108), "useable body");
        expectRect(useable->ensureBtn()->frame(), on(g, 0, 257, 570, 100), "useable button");
        expectRect(useable->deviderLine()->frame(), {0, 255 * g.fy, 570 * g.fx, 0.5}, "useable divider");
    }
    // Spot check in plain points on the 375 x 667 screen.
    auto info = MVInfoAlertView::infoAlertView();
    // Read before show(): the frame is already set when the view is made.
    EXPECT_EQ(info->frame(), kit::Rect(45, 220.5, 285, 159));
}

TEST_F(AlertModalTest, ModelsFillTextsAndColours) {
    // The expected colours come from the same parser and strings, so the test compares with what
    // that parser produces.
    const kit::Color gray = ZTColor_hexValue::colorWithHexString("DBDBDB");
    const kit::Color red = ZTColor_hexValue::colorWithHexString("FF4747");

    auto info = MVInfoAlertView::infoAlertView();
    info->setInfoModel(infoModel());
    EXPECT_EQ(info->titleLabel()->text(), "温馨提示");
    EXPECT_EQ(info->ensureLabel()->text(), "确定要撤销这笔委托吗？");
    EXPECT_EQ(info->leftBtn()->title(), "取消");
    EXPECT_EQ(info->rightBtn()->title(), "确定");
    EXPECT_EQ(info->backgroundColor(), gray);
    for (const auto& b : {info->leftBtn(), info->rightBtn()}) {
        EXPECT_EQ(b->backgroundColor(), gray);
        EXPECT_EQ(b->currentTitleColor(), red);
        EXPECT_EQ(b->borderWidth(), 1);
        EXPECT_EQ(b->borderColor(), red);
    }

    auto ensure = MVEnsureAlertView::ensureAlertView();
    EXPECT_EQ(ensure->deviderLine()->backgroundColor(), ZTColor_hexValue::colorWithHexString("959595"));
    ensure->setEnsureModel(ensureModel());
    EXPECT_EQ(ensure->contentLabel()->text(), "您的申请已提交");
    EXPECT_EQ(ensure->ensureBtn()->title(), "我知道了");
    EXPECT_EQ(ensure->backgroundColor(), gray);
    EXPECT_EQ(ensure->ensureBtn()->currentTitleColor(), red);

    // Coloured before any model arrives; the body gets 15 units of line spacing.
    auto useable = MVUseableAmountAlertView::useableAmountAlertView();
    EXPECT_EQ(useable->backgroundColor(), gray);
    EXPECT_EQ(useable->ensureBtn()->currentTitleColor(), red);
    useable->setEnsureModel(ensureModel());
    ASSERT_TRUE(useable->contentLabel()->hasAttributedText());
    const auto* style = useable->contentLabel()->attributedText()->paragraphStyle();
    ASSERT_NE(style, nullptr);
    // 15 large-grid units in points on the 375-point screen: 15 * 375 / 750 = 7.5.
    EXPECT_NEAR(style->lineSpacing, 15 * 375.0 / 750, 1e-9);
    EXPECT_EQ(useable->contentLabel()->attributedText()->string(), "您的申请已提交");
}

// A key is a click by other means: Escape answers an alert (as its one
// button, or as its backdrop) only when a click there would land at that
// moment, as Enter presses its confirming button.
TEST_F(AlertModalTest, EscapeAnswersOnlyWhenAClickWouldLand) {
    struct Gate {
        const char* name;
        // Puts the shown alert in one state. The TouchPause is passed by reference so that a gate
        // can start a pause that outlives arrange.
        std::function<void(kit::RunLoop&, std::optional<kit::TouchPause>&)> arrange;
        // Whether Escape should act in that state.
        bool answers;
    };
    const Gate gates[] = {
        {"at rest", [](kit::RunLoop& loop, auto&) { loop.advance(ModalPresenter::clickableAfter()); }, true},
        {"in its first moment", [](kit::RunLoop&, auto&) {}, false},
        {"popped in, not yet rested",
         [](kit::RunLoop& loop, auto&) { loop.advance(ModalPresenter::clickableAfter() - 0.02); },
         false},
        {"under the waiting indicator",
         [](kit::RunLoop& loop, auto&) {
             loop.advance(ModalPresenter::clickableAfter());
             // The waiting indicator shown over the alert blocks clicks, so Escape must not answer
             // either.
             MVWaitingIndicator::show("");
         },
         false},
        {"screens sliding",
         [](kit::RunLoop& loop, std::optional<kit::TouchPause>& slide) {
             loop.advance(ModalPresenter::clickableAfter());
             // An emplaced TouchPause holds touches back as a screen slide does, until it is reset
             // after the check.
             slide.emplace();
         },
         false},
    };
    for (const bool oneButton : {false, true}) {
        for (const auto& g : gates) {
            SCOPED_TRACE(std::string(oneButton ? "one button, " : "two buttons, ") + g.name);
            int runs = 0;
            std::shared_ptr<kit::View> bg;
            if (oneButton) {
                auto a = MVEnsureAlertView::ensureAlertView();
                a->setEnsureModel(ensureModel());
                a->setEnsureHandler([&runs] { ++runs; });
                a->show();
                bg = a->bgView();
            } else {
                auto a = MVInfoAlertView::infoAlertView();
                a->setInfoModel(infoModel());
                a->setRightHandler([&runs] { ++runs; });
                a->show();
                bg = a->bgView();
            }
            std::optional<kit::TouchPause> slide;
            g.arrange(loop, slide);
            EXPECT_EQ(kit::escape::press(), g.answers);
            EXPECT_EQ(runs, oneButton && g.answers ? 1 : 0);
            // A backdrop alpha below 0.5 marks a fade under way, which only an answered alert
            // should have.
            EXPECT_EQ(bg->alpha() < 0.5, g.answers) << "the backdrop fading out";
            // The pause ends and the indicator goes before the next wait, so the retry meets an
            // alert at rest.
            slide.reset();
            MVWaitingIndicator::dismiss();
            // Unanswered, it still is once a click would land.
            loop.advance(ModalPresenter::clickableAfter());
            if (!g.answers) {
                EXPECT_TRUE(kit::escape::press());
            }
            // kFadeOutSeconds after the answer, the backdrop must be detached, whichever press
            // gave that answer.
            loop.advance(ModalPresenter::kFadeOutSeconds);
            EXPECT_EQ(bg->superview(), nullptr);
        }
    }
}

}  // namespace
