// The interactive pop: an edge swipe on the stack's view.
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/TableViewController.h"
#include "kit/ui/TouchDispatcher.h"
#include "VcProbe.h"

using kit::NavigationController;
using kit::Point;
using kit::ViewController;
using vctest::Events;

namespace {

// Runs edge-swipe pops on a shown stack rooted at A; weakB lets a test check that a popped B is
// freed.
class SwipeTest : public vctest::StackTest {
protected:
    void pushB() {
        auto b = probe("B");
        weakB = b;
        nav->pushViewController(b, false);
        take();
        // The pushed screen's first moment: a swipe then would reach nobody.
        loop.advance(ViewController::kFirstMoment);
    }
    // Finger down at x0, moved to x1 in steps, optionally lifted.
    void swipe(double x0, double x1, bool lift = true) {
        // A finger down, ten moves 0.02 s apart at y 300, spaced evenly from x0 to x1, then a lift
        // at x1 unless told not to; 0.2 s in all.
        auto& d = window->touchDispatcher();
        d.touchBegan({x0, 300});
        for (int i = 1; i <= 10; ++i) {
            loop.advance(0.02);
            d.touchMoved({x0 + (x1 - x0) * i / 10, 300});
        }
        if (lift) d.touchEnded({x1, 300});
    }
    std::weak_ptr<ViewController> weakB;
};

TEST_F(SwipeTest, SwipePastHalfPopsWithCallbacksAfterRelease) {
    pushB();
    // From x 5 to 250 with the finger kept down, far enough to commit the pop on release.
    swipe(5, 250, false);
    // While the finger is down the screens follow it and nothing is decided.
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    auto b = weakB.lock();
    // B's view follows the finger, 245 points from 5 to 250, so its x is about 245.
    EXPECT_NEAR(b->viewIfLoaded()->frame().x(), 245, 1);
    // A's view is put back under B during the drag so it shows as B slides away.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nav->viewIfLoaded());
    b.reset();
    // The lift commits: the stack drops B at once and the will-callbacks fire; the did-callbacks
    // and B's release follow after kTransitionDuration.
    window->touchDispatcher().touchEnded({250, 300});
    EXPECT_EQ(take(), (Events{"B.willDisappear*", "A.willAppear*"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    loop.advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(take(), (Events{"B.didDisappear*", "A.didAppear*", "B.dealloc"}));
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(a->viewIfLoaded()->frame(), nav->contentFrame());
}

TEST_F(SwipeTest, ShortSwipeSnapsBackWithoutCallbacks) {
    pushB();
    // Ending at x 120 is not far enough, so B slides back to the content frame and A's view is
    // removed again, with no callbacks.
    swipe(5, 120);
    loop.advance(1);
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(weakB.lock()->viewIfLoaded()->frame(), nav->contentFrame());
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
}

struct RefusalCase {
    const char* name;
    bool push;            // a second screen on the stack
    bool enabled;         // the recogniser's flag
    bool delegateAllows;  // what shouldBegin answers
    double startX;        // where the finger goes down
};

// Each case blocks the swipe one way while allowing the rest: no second screen, recogniser
// disabled, delegate refusing, or the finger starting 100 points from the edge.
class SwipeRefusalTest : public SwipeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SwipeRefusalTest, NothingHappens) {
    const auto& c = GetParam();
    if (c.push) pushB();
    auto& g = *nav->interactivePopGestureRecognizer();
    g.setEnabled(c.enabled);
    bool asked = false;
    g.shouldBegin = [&](kit::GestureRecognizer&) {
        asked = true;
        return c.delegateAllows;
    };
    std::size_t before = nav->viewControllers().size();
    swipe(c.startX, 300);
    loop.advance(1);
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(nav->viewControllers().size(), before);
    // The recogniser must never have reached Began.
    EXPECT_NE(g.state(), kit::GestureState::Began);
    if (!c.push) {
        EXPECT_FALSE(asked) << "the root never even asks the delegate";
    }
    EXPECT_EQ(nav->topViewController()->viewIfLoaded()->frame(), nav->contentFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SwipeRefusalTest,
    ::testing::Values(RefusalCase{"at_the_root", false, true, true, 5},
                      RefusalCase{"delegate_refuses", true, true, false, 5},
                      RefusalCase{"disabled", true, false, true, 5},
                      RefusalCase{"away_from_the_edge", true, true, true, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SwipeTest, ADelegateThatAnswersNothingLetsTheSwipeThrough) {
    pushB();
    // With no shouldBegin set, the swipe is allowed to begin.
    nav->interactivePopGestureRecognizer()->shouldBegin = nullptr;
    swipe(5, 300);
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

}  // namespace

namespace {

// A table controller with 50 plain rows, enough to scroll.
class Rows : public kit::TableViewController {
public:
    int numberOfRowsInSection(kit::TableView&, int) override { return 50; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath) override {
        return std::make_shared<kit::TableViewCell>();
    }
};

TEST_F(SwipeTest, EdgeSwipeOverATableStillPops) {
    auto rows = std::make_shared<Rows>();
    nav->pushViewController(rows, false);
    take();
    loop.advance(ViewController::kFirstMoment);
    swipe(5, 300);
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
    // The edge swipe pops instead of scrolling the table, whose content offset stays 0.
    EXPECT_EQ(rows->tableView()->contentOffset().y, 0);
}

}  // namespace
