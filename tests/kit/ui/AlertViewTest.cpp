// The system alert: layout over everything, button indices, one answer.
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Label.h"
#include "VcProbe.h"

using kit::AlertView;

namespace {

// One clickedButtonAtIndex call: the alert's tag, the index and that button's title as read during
// the callback.
struct Answer {
    int tag;
    int index;
    std::string title;
};

class Recorder : public kit::AlertViewDelegate {
public:
    // The title is read inside the callback, while the alert still has its buttons.
    void clickedButtonAtIndex(AlertView& alert, int index) override {
        answers.push_back({alert.tag(), index, alert.buttonTitleAtIndex(index)});
    }
    // Dismissals are kept apart from clicks so tests can tell a tap (both) from dismissal by code
    // (dismiss only).
    void didDismissWithButtonIndex(AlertView&, int index) override { dismissed.push_back(index); }
    std::vector<Answer> answers;
    std::vector<int> dismissed;
};

class AlertTest : public vctest::ControllerTest {
protected:
    void SetUp() override { show(probe("R")); }
    // Taps the centre of the button, converted to window coordinates (nullptr target), so the tap
    // goes through the window's hit testing as a real touch would.
    void tapButton(AlertView& alert, int index) {
        auto b = alert.buttons().at(static_cast<std::size_t>(index));
        window->tapAt(b->convertPointTo({b->bounds().midX(), b->bounds().midY()}, nullptr));
    }
    // Held by shared_ptr so a test can drop the delegate while the alert is still shown.
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

// An empty cancel title means the alert has no cancel button; tapIndex is the button index tapped
// and expectTitle its title.
struct ButtonCase {
    const char* name;
    std::string cancel;
    std::vector<std::string> others;
    int tapIndex;
    std::string expectTitle;
};

class AlertButtonTest : public AlertTest, public ::testing::WithParamInterface<ButtonCase> {};

// The cases pin the numbering: with a cancel button it is index 0 and the other buttons follow;
// without one, the first other button is 0.
TEST_P(AlertButtonTest, TapDeliversTagAndIndexOnce) {
    const auto& c = GetParam();
    auto alert = AlertView::make("客服热线", "400-000-0000\n工作日 9:00-18:00", delegate, c.cancel, c.others);
    alert->setTag(10000);
    alert->show();
    // Waits out the double-click guard so the first tap is accepted.
    loop.advance(kit::View::kDoubleClickInterval);
    tapButton(*alert, c.tapIndex);
    // The second tap lands where the button was, after the alert is gone, and must not give a
    // second answer.
    tapButton(*alert, c.tapIndex);  // it is gone: no second answer
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].tag, 10000);
    EXPECT_EQ(delegate->answers[0].index, c.tapIndex);
    EXPECT_EQ(delegate->answers[0].title, c.expectTitle);
    EXPECT_EQ(delegate->dismissed, std::vector<int>{c.tapIndex});
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
}

// Each case's name becomes its test name, so names use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, AlertButtonTest,
    ::testing::Values(ButtonCase{"cancel_is_zero", "取消", {"呼叫"}, 0, "取消"},
                      ButtonCase{"action_is_one", "取消", {"确定"}, 1, "确定"},
                      ButtonCase{"three_stacked", "取消", {"甲", "乙"}, 2, "乙"},
                      ButtonCase{"no_cancel", "", {"好"}, 0, "好"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlertTest, ShowsAboveEverythingWithItsTexts) {
    // A full-window view added first, so the test can check that the alert goes above it.
    auto overlay = kit::View::make(window->bounds());
    window->addSubview(overlay);
    auto alert = AlertView::make("提示", "第一行\n第二行", delegate, "取消", {"确定"});
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->numberOfButtons(), 2);
    alert->show();
    EXPECT_EQ(window->subviews().back(), alert);
    // The alert fills the window; its dimmed layer takes every touch outside the box.
    EXPECT_EQ(alert->frame(), window->bounds());
    EXPECT_EQ(alert->titleLabel()->text(), "提示");
    EXPECT_EQ(alert->messageLabel()->text(), "第一行\n第二行");
    // The message's two lines take more height than one.
    EXPECT_GT(alert->messageLabel()->frame().height(), alert->messageLabel()->font().lineHeight() * 1.5);
    auto box = alert->box()->frame();
    // The box is centred within one point in the fixture's 375 by 667 window.
    EXPECT_NEAR(box.midX(), 375 / 2.0, 1);
    EXPECT_NEAR(box.midY(), 667 / 2.0, 1);
    // Two buttons side by side, cancel on the left.
    EXPECT_LT(alert->buttons()[0]->frame().x(), alert->buttons()[1]->frame().x());
    EXPECT_EQ(alert->buttons()[0]->frame().y(), alert->buttons()[1]->frame().y());
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1u);
    // Touches outside the box stay with the alert's dimmed layer.
    loop.advance(kit::View::kDoubleClickInterval);
    // (10, 10) is outside the box. The guard interval has passed, so it is the dimmed layer, not
    // the guard, that swallows this tap.
    window->tapAt({10, 10});
    EXPECT_TRUE(delegate->answers.empty());
    EXPECT_TRUE(alert->isVisible());
}

// The second click of a double click that opened it lands where a button now
// is: for a double click's interval its buttons take no click.
TEST_F(AlertTest, ItsFirstMomentOnScreenTakesNoClick) {
    auto alert = AlertView::make("t", "m", delegate, "取消", {"确定"});
    alert->show();
    // Taps at 0 and at half the interval are both dropped. Only the tap after a full interval
    // gives the single answer, with index 1.
    tapButton(*alert, 1);
    loop.advance(kit::View::kDoubleClickInterval / 2);
    tapButton(*alert, 0);
    EXPECT_TRUE(delegate->answers.empty());
    EXPECT_TRUE(alert->isVisible());
    loop.advance(kit::View::kDoubleClickInterval / 2);
    tapButton(*alert, 1);
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].index, 1);
}

TEST_F(AlertTest, DismissByCodeDoesNotCountAsATap) {
    auto alert = AlertView::make("t", "m", delegate, "取消", {"确定"});
    alert->show();
    // Closing by code reports only the dismissal, with the given index, and no click.
    alert->dismissWithClickedButtonIndex(1, false);
    EXPECT_TRUE(delegate->answers.empty());
    EXPECT_EQ(delegate->dismissed, std::vector<int>{1});
    EXPECT_EQ(alert->superview(), nullptr);
}

// Escape presses the cancel button, when a click on it would land: not
// before the alert has been on screen a double click's interval.
TEST_F(AlertTest, EscapeAnswersAsTheCancelButton) {
    auto alert = AlertView::make("t", "m", delegate, "取消", {"呼叫"});
    alert->show();
    // press() returns false when nothing handled Escape: here because the guard interval has not
    // yet passed.
    EXPECT_FALSE(kit::escape::press());
    EXPECT_TRUE(delegate->answers.empty());
    loop.advance(kit::View::kDoubleClickInterval);
    EXPECT_TRUE(kit::escape::press());
    ASSERT_EQ(delegate->answers.size(), 1u);
    EXPECT_EQ(delegate->answers[0].title, "取消");
    EXPECT_EQ(alert->superview(), nullptr);
    // Once the alert has closed, nothing is left to answer Escape.
    EXPECT_FALSE(kit::escape::press());

    // Without a cancel button only a button answers.
    auto only = AlertView::make("t", "m", delegate, "", {"确定"});
    only->show();
    loop.advance(kit::View::kDoubleClickInterval);
    EXPECT_FALSE(kit::escape::press());
    EXPECT_EQ(only->superview(), window);
    // Closed by code so this alert does not stay in the window.
    only->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertTest, AGoneDelegateIsNotCalledAndTheAlertStillCloses) {
    auto alert = AlertView::make("t", "m", delegate, "取消", {"确定"});
    alert->show();
    std::weak_ptr<AlertView> weak = alert;
    // After the test's reference is dropped, the window's subview list is what keeps the shown
    // alert alive.
    alert.reset();  // the window keeps it while shown
    delegate.reset();
    auto shown = weak.lock();
    ASSERT_TRUE(shown);
    loop.advance(kit::View::kDoubleClickInterval);
    tapButton(*shown, 1);
    // With the delegate gone, the tap still removes the alert from the window.
    EXPECT_EQ(shown->superview(), nullptr);
    shown.reset();
    // After the tap and the reset of the last local reference, nothing else holds the alert.
    EXPECT_TRUE(weak.expired());
}

TEST(AlertNoWindow, ShowWithoutAKeyWindowDoesNothing) {
    // A run loop is created but no window is shown, so no key window exists for the alert.
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto alert = AlertView::make("t", "m", {}, "取消", {});
    alert->show();
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);
}

}  // namespace
