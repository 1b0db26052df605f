/*
 * Tests how touches travel through a small view tree and the gesture recognizers attached to it. A
 * root holds a table that counts selections and cancels, with a plain row and a button inside the
 * table. Touches come from TouchDispatcher, either in one call (tap, drag) or step by step
 * (touchBegan, touchMoved, touchEnded). The cases check that touches pass up to superviews, that a
 * recognizer cancels the view's own touches, that a tap fails on movement, the delegate hooks, the
 * pan threshold, the screen edge, and overlays that are hidden or transparent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"

namespace {

using kit::GestureRecognizer;
using kit::GestureState;
using kit::Point;
using kit::Rect;
using kit::TouchDispatcher;
using kit::View;

// Stands in for a table: selects on touch up unless the touch was cancelled.
struct Rows : View {
    using View::View;
    // selections counts only ends that follow a begin; cancels counts touches taken away by a
    // recognizer.
    int selections = 0, cancels = 0;
    bool down = false;
    void touchesBegan(const kit::Touch&) override { down = true; }
    // The down guard keeps an end that arrives after a cancel from counting as a selection.
    void touchesEnded(const kit::Touch&) override {
        if (down) ++selections;
        down = false;
    }
    void touchesCancelled(const kit::Touch&) override {
        ++cancels;
        down = false;
    }
};

struct GestureFixture : ::testing::Test {
    // The clock is kept so the pan test can set the time directly; the run loop runs on the same
    // clock.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<View> root = View::make(Rect(0, 0, 320, 480));
    std::shared_ptr<Rows> table = View::make<Rows>(Rect(0, 0, 320, 400));
    // The row spans y 0 to 44, so a touch at (10, 10) hits the row and passes on to the table.
    std::shared_ptr<View> row = View::make(Rect(0, 0, 320, 44));  // a plain cell: passes touches up
    // The button spans x 250 to 310 and y 50 to 80; (260, 60) lies inside it.
    std::shared_ptr<kit::Button> button = std::make_shared<kit::Button>(Rect(250, 50, 60, 30));
    int taps = 0, buttonTaps = 0;
    std::shared_ptr<kit::TapGestureRecognizer> tap =
        std::make_shared<kit::TapGestureRecognizer>([this](GestureRecognizer& g) {
            if (g.state() == kit::kGestureRecognized) ++taps;
        });
    void SetUp() override {
        root->addSubview(table);
        table->addSubview(row);
        table->addSubview(button);
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { ++buttonTaps; });
    }
};

TEST_F(GestureFixture, PlainViewsPassTouchesUpTheResponderChain) {
    TouchDispatcher::tap(*root, {10, 10});
    EXPECT_EQ(table->selections, 1);
}

// A recognised tap on the table turns the row's touch end into a touchesCancelled, giving
// selections 0 and cancels 1. A touch on the button still reaches the button and is not counted as
// a tap.
TEST_F(GestureFixture, TapRecognizerOnTableSwallowsRowSelectionButNotButtons) {
    table->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), table.get());
    TouchDispatcher::tap(*root, {10, 10});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(table->selections, 0);
    EXPECT_EQ(table->cancels, 1);
    TouchDispatcher::tap(*root, {260, 60});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(taps, 1) << "the button keeps its tap";
    // Not cancelling touches lets the row see its tap as well.
    tap->setCancelsTouchesInView(false);
    TouchDispatcher::tap(*root, {10, 10});
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(table->selections, 1);
}

// A move of 20 points fails the tap. Because nothing was cancelled, the table still gets its
// selection.
TEST_F(GestureFixture, TapFailsWhenTheFingerMoves) {
    table->addGestureRecognizer(tap);
    TouchDispatcher d(*root);
    d.touchBegan({10, 10});
    d.touchMoved({10, 30});
    d.touchEnded({10, 30});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(tap->state(), GestureState::Failed);
    EXPECT_EQ(table->selections, 1);
    TouchDispatcher::tap(*root, {10, 10});  // recognisers start afresh on the next touch
    EXPECT_EQ(taps, 1);
}

// Before each case all three hooks are restored, then one is turned off. Selections pile up across
// cases, so each case compares with its own before. taps must stay 0 throughout.
TEST_F(GestureFixture, DelegateHooksAndDisabledRecognizers) {
    table->addGestureRecognizer(tap);
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"shouldBegin refuses", [&] { tap->shouldBegin = [](GestureRecognizer&) { return false; }; }},
        {"shouldReceiveTouch refuses",
         [&] { tap->shouldReceiveTouch = [](GestureRecognizer&, const kit::Touch&) { return false; }; }},
        {"disabled", [&] { tap->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        tap->shouldBegin = nullptr;
        tap->shouldReceiveTouch = nullptr;
        tap->setEnabled(true);
        c.set();
        const int before = table->selections;
        TouchDispatcher::tap(*root, {10, 10});
        EXPECT_EQ(taps, 0) << c.name;
        EXPECT_EQ(table->selections, before + 1) << c.name << ": the row gets its selection";
    }
}

// A move of (-5, +2) stays under the threshold. The move to 240 begins the pan, removes the
// button's highlight and fires TouchCancel once. The move to 200 gives a translation of 200 − 260
// = −60. The velocity is (200 − 240) / 0.1 = −400 points per second.
TEST_F(GestureFixture, PanBeginsAfterMovementAndCancelsTheButton) {
    std::vector<GestureState> states;
    Point translation;
    auto pan = std::make_shared<kit::PanGestureRecognizer>([&](GestureRecognizer& g) {
        states.push_back(g.state());
        translation = static_cast<kit::PanGestureRecognizer&>(g).translationInView(table.get());
    });
    table->addGestureRecognizer(pan);
    int cancels = 0;
    button->addAction(kit::ControlEventTouchCancel, [&](kit::Control&) { ++cancels; });
    TouchDispatcher d(*root);
    d.touchBegan({260, 60});
    EXPECT_TRUE(button->isHighlighted());
    d.touchMoved({255, 62});  // under the threshold
    EXPECT_TRUE(states.empty());
    // Setting the clock moves time without running the loop, so each move carries its own
    // timestamp for the velocity.
    clock->set(clock->now() + 0.1);
    d.touchMoved({240, 60});
    EXPECT_EQ(states, std::vector<GestureState>{GestureState::Began});
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(cancels, 1);
    clock->set(clock->now() + 0.1);
    d.touchMoved({200, 60});
    EXPECT_EQ(translation, (Point{-60, 0}));
    EXPECT_NEAR(pan->velocityInView(nullptr).x, -400, 1e-6);
    d.touchEnded({200, 60});
    EXPECT_EQ(states.back(), GestureState::Ended);
    // The cancelled touch never becomes a TouchUpInside, even though it ends at a point.
    EXPECT_EQ(buttonTaps, 0);
}

// A drag starting at x 100 does not begin the edge pan, while the same drag starting at x 5 does.
TEST_F(GestureFixture, EdgePanStartsOnlyAtTheEdge) {
    int began = 0;
    auto edge = std::make_shared<kit::ScreenEdgePanGestureRecognizer>([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Began) ++began;
    });
    root->addGestureRecognizer(edge);
    TouchDispatcher::drag(*root, {100, 200}, {250, 200});
    EXPECT_EQ(began, 0);
    TouchDispatcher::drag(*root, {5, 200}, {250, 200});
    EXPECT_EQ(began, 1);
}

// A transparent overlay covering the whole root lets the touch through to the row. At alpha 1 the
// overlay's recognizer takes it, and the table, which is not under the overlay, sees nothing.
TEST_F(GestureFixture, RecognizerOnHiddenOrTransparentViewGetsNothing) {
    auto overlay = View::make(Rect(0, 0, 320, 480));
    overlay->addGestureRecognizer(tap);
    root->addSubview(overlay);
    overlay->setAlpha(0);
    TouchDispatcher::tap(*root, {10, 10});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(table->selections, 1) << "the touch reaches the row beneath";
    overlay->setAlpha(1);
    TouchDispatcher::tap(*root, {10, 10});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(table->selections, 1);
}

}  // namespace
