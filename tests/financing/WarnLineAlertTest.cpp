// The warning-line alert: its two lines, the order of handler and fade, the
// backdrop that does nothing, and buttons that act once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "financing/MVWarnLineAlertView.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace {

MVWarnInfoModel lines(const kit::Json& warn, const kit::Json& close) {
    return MVWarnInfoModel::fromDict({{"warnLine", warn}, {"closeOutLine", close}});
}

class WarnLineAlertTest : public fintest::FinancingTest {
protected:
    // Shows the alert and waits 0.4 seconds so its appearance has settled before the caller reads
    // labels or taps buttons.
    std::shared_ptr<MVWarnLineAlertView> showAlert(const MVWarnInfoModel& model = lines("100000", "80000")) {
        auto alert = MVWarnLineAlertView::warnLineAlertView();
        alert->setWarnInfoModel(model);
        alert->show();
        settle(0.4);
        return alert;
    }
    // Taps five points in from the window's bottom-left corner, a point the tests take to lie on
    // the backdrop and outside the alert.
    void tapBackdrop() { world->window().tapAt({5, world->window().bounds().height() - 5}); }
};

TEST_F(WarnLineAlertTest, ShowsBothLinesAsAmountsOrLeavesThemAsTheyWere) {
    struct Case {
        kit::Json warn, close;
        const char* warnShown;
        const char* closeShown;
    };
    // Each case pairs raw inputs with expected text: a numeric string gains separators and two
    // decimals, 1234.565 is expected as 1,234.56, an empty string or null as "--", a non-numeric
    // string as 0.00 and a blank one as "--".
    const Case cases[] = {
        {"100000", "80000", "100,000.00元", "80,000.00元"},
        {1234.565, "0", "1,234.56元", "0.00元"},
        {"", nullptr, "--", "--"},
        {"abc", " ", "0.00元", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warn.dump() + " " + c.close.dump());
        auto alert = showAlert(lines(c.warn, c.close));
        EXPECT_EQ(alert->rightTopLabel()->text(), c.warnShown);
        EXPECT_EQ(alert->rightBottomLabel()->text(), c.closeShown);
        EXPECT_EQ(alert->window(), kit::Window::keyWindow());
        alert->dismiss();
        // Waits out the whole fade so this alert's backdrop is gone before the next case shows a
        // fresh one.
        settle(MVWarnLineAlertView::kFadeOutSeconds);
        EXPECT_FALSE(alert->bgView());
    }
}

// The two captions and the widest amounts are whole on every screen size.
TEST_F(WarnLineAlertTest, CaptionsAndAmountsFitOnEveryScreen) {
    const kit::Size screens[] = {{320, 480}, {320, 568}, {375, 667}, {414, 736}};
    // The screen size is global state, so it is saved here and put back after the loop for the
    // tests that follow.
    const kit::Size was = kit::Screen::size();
    for (const auto& size : screens) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        kit::Screen::setSize(size);
        auto alert = MVWarnLineAlertView::warnLineAlertView();
        // Eight-digit amounts with two decimals are the widest values checked; smaller screens
        // must still fit them.
        alert->setWarnInfoModel(lines("99999999.99", "88888888.88"));
        alert->layoutIfNeeded();
        for (const auto& label : {alert->leftTopLabel(), alert->leftBottomLabel(), alert->rightTopLabel(),
                                  alert->rightBottomLabel()}) {
            SCOPED_TRACE(label->text());
            const kit::Rect b = label->bounds();
            // Lays the text out within the label's own bounds, so truncation here means the frame
            // is too small for this screen size.
            EXPECT_FALSE(label->layoutFor(b.width(), b.height())->isTruncated());
        }
        // The top caption must end at or before the point where its amount begins, so the two
        // never overlap.
        EXPECT_LE(alert->leftTopLabel()->frame().maxX(), alert->rightTopLabel()->frame().x());
    }
    kit::Screen::setSize(was);
}

// Each button runs its own handler while the alert is still up, then the backdrop fades out.
TEST_F(WarnLineAlertTest, AButtonRunsItsHandlerFirstThenTheAlertFades) {
    struct Case {
        const char* button;
        bool withHandlers;
    };
    // Each button is tried with and without handlers, since the buttons must disable and the alert
    // must fade even when nothing is set.
    const Case cases[] = {{"warnLine.seeDetail", true}, {"warnLine.ensure", true},
                          {"warnLine.seeDetail", false}, {"warnLine.ensure", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.withHandlers ? " with handlers" : " without"));
        std::vector<std::string> calls;
        auto alert = showAlert();
        auto bg = alert->bgView();
        ASSERT_TRUE(bg);
        if (c.withHandlers) {
            // Records whether the backdrop still exists when the handler runs, which shows whether
            // it ran before the fade removed it.
            alert->setSeeDetailHandler([&] { calls.push_back(alert->bgView() ? "detail while shown" : "detail late"); });
            alert->setWarnLineHandler([&](MVWarnLineAlertView& a) {
                calls.push_back(&a == alert.get() && a.bgView() ? "ensure while shown" : "ensure wrong");
            });
        }
        world->driver().tap("#" + std::string(c.button));
        // A backdrop tap and direct actions on both buttons follow the first tap; the one recorded
        // call proves later presses do nothing.
        tapBackdrop();
        // Presses that reach the buttons by any other road act no more.
        alert->seeDetailBtn()->sendActions(kit::ControlEventTouchUpInside);
        alert->ensureBtn()->sendActions(kit::ControlEventTouchUpInside);
        const bool detail = std::string(c.button) == "warnLine.seeDetail";
        if (c.withHandlers) {
            EXPECT_EQ(calls, std::vector<std::string>{detail ? "detail while shown" : "ensure while shown"});
        } else {
            EXPECT_TRUE(calls.empty());
        }
        EXPECT_FALSE(alert->seeDetailBtn()->isEnabled());
        EXPECT_FALSE(alert->ensureBtn()->isEnabled());
        // At 0.2 seconds the backdrop is still in the key window and by 0.4 it is removed,
        // bounding the fade between the two.
        settle(0.2);
        EXPECT_EQ(bg->superview(), kit::Window::keyWindow());
        settle(0.2);
        EXPECT_EQ(bg->superview(), nullptr);
        EXPECT_FALSE(alert->window());
        EXPECT_FALSE(alert->bgView());
    }
}

TEST_F(WarnLineAlertTest, TheBackdropCoversTheWindowAndATapOnItDoesNothing) {
    int runs = 0;
    auto alert = showAlert();
    alert->setWarnLineHandler([&](MVWarnLineAlertView&) { ++runs; });
    auto bg = alert->bgView();
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->frame(), world->window().bounds());
    EXPECT_EQ(alert->superview(), bg);
    tapBackdrop();
    settle(1);
    // A full second after the backdrop tap, the same backdrop is up, no handler ran and the ensure
    // button stays enabled.
    EXPECT_EQ(alert->bgView(), bg);
    EXPECT_EQ(bg->superview(), kit::Window::keyWindow());
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(alert->ensureBtn()->isEnabled());
}

// Nothing holds the alert once it is gone.
TEST_F(WarnLineAlertTest, TheAlertIsReleasedAfterItLeaves) {
    std::weak_ptr<MVWarnLineAlertView> weak;
    {
        auto alert = showAlert();
        weak = alert;
    }
    // The test's own reference has been dropped, so something else keeps the alert alive while it
    // is shown.
    EXPECT_FALSE(weak.expired());
    world->driver().tap("#warnLine.ensure");
    settle(MVWarnLineAlertView::kFadeOutSeconds);
    // Once the fade completes, no reference remains and the alert is freed.
    EXPECT_TRUE(weak.expired());
}

}  // namespace
