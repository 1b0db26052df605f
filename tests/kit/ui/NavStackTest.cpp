// Navigation stack: the order of appearance callbacks on push and pop, the
// stack operations, and when popped screens go away.
#include "VcProbe.h"

using kit::NavigationController;
using kit::ViewController;
using vctest::Events;

namespace {

// Uses StackTest's set-up: a shown stack rooted at probe A, with all holding the events logged
// since set-up and take() returning those since the previous take.
class NavStackTest : public vctest::StackTest {
protected:
};

TEST_F(NavStackTest, ShowingTheStackLoadsAndShowsTheRoot) {
    // (the fixture already showed it; check what it logged)
    EXPECT_EQ(all, (Events{"A.didLoad", "A.willAppear", "A.didAppear"}));
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(a->navigationController(), nav);
    EXPECT_EQ(a->viewIfLoaded()->superview(), nav->viewIfLoaded());
}

struct OrderCase {
    const char* name;
    bool animated;
};

// Runs each ordering test twice, animated and immediate, through the OrderCase parameter.
class NavOrderTest : public NavStackTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(NavOrderTest, PushRunsCallbacksInPlatformOrder) {
    bool animated = GetParam().animated;
    auto b = probe("B");
    nav->pushViewController(b, animated);
    std::string s = animated ? "*" : "";
    if (animated) {
        // The did-callbacks wait for the end of the slide.
        EXPECT_EQ(take(), (Events{"B.didLoad", "A.willDisappear*", "B.willAppear*"}));
        // The new view loads before any callback, and the old screen's will-disappear comes before
        // the new one's will-appear.
        EXPECT_TRUE(nav->isTransitioning());
        // Just short of kTransitionDuration nothing more has fired; the last 0.01 s completes the
        // slide.
        loop.advance(NavigationController::kTransitionDuration - 0.01);
        EXPECT_EQ(take(), Events{});
        loop.advance(0.01);
        EXPECT_EQ(take(), (Events{"A.didDisappear*", "B.didAppear*"}));
    } else {
        // Without animation all five callbacks run inside the push call, in the same order.
        EXPECT_EQ(take(), (Events{"B.didLoad", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    }
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b}));
    EXPECT_EQ(b->navigationController(), nav);
    // Only the top screen's view stays in the stack's view.
    EXPECT_EQ(b->viewIfLoaded()->superview(), nav->viewIfLoaded());
    // The covered screen's view is taken out of the hierarchy, not just hidden.
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(b->viewIfLoaded()->frame(), nav->contentFrame());
}

TEST_P(NavOrderTest, PopMirrorsPushAndReleasesThePoppedScreen) {
    bool animated = GetParam().animated;
    std::weak_ptr<ViewController> weakB;
    {
        auto b = probe("B");
        // Only the weak pointer outlives the block, so after the pop B is held only by the stack
        // and the returned pointer.
        weakB = b;
        nav->pushViewController(b, false);
    }
    take();
    auto popped = nav->popViewControllerAnimated(animated);
    EXPECT_EQ(popped, weakB.lock());
    // The stack changes at once; the popped screen still knows its stack until it has disappeared.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // An immediate pop unlinks B at once; an animated one keeps the link until the slide ends.
    EXPECT_EQ(popped->navigationController(), animated ? nav : nullptr);
    // Dropping the last outside reference lets B be freed once the stack lets go, logged as
    // B.dealloc.
    popped.reset();
    if (animated) {
        EXPECT_EQ(take(), (Events{"B.willDisappear*", "A.willAppear*"}));
        loop.advance(NavigationController::kTransitionDuration);
        // B is released only after its did-disappear, in the same step as A's did-appear.
        EXPECT_EQ(take(), (Events{"B.didDisappear*", "A.didAppear*", "B.dealloc"}));
    } else {
        EXPECT_EQ(take(), (Events{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "B.dealloc"}));
    }
    EXPECT_TRUE(weakB.expired());
    EXPECT_EQ(a->viewIfLoaded()->superview(), nav->viewIfLoaded());
    EXPECT_EQ(a->viewIfLoaded()->frame(), nav->contentFrame());
}

INSTANTIATE_TEST_SUITE_P(Animation, NavOrderTest,
                         ::testing::Values(OrderCase{"animated", true}, OrderCase{"immediate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavStackTest, PopAtTheRootDoesNothing) {
    // At the root both pops return nothing and fire no callbacks.
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->popToRootViewControllerAnimated(true).size(), 0u);
    EXPECT_EQ(take(), Events{});
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(NavStackTest, PopToRootSkipsTheScreensInBetween) {
    std::weak_ptr<ViewController> weakB, weakC;
    {
        auto b = probe("B"), c = probe("C");
        weakB = b;
        weakC = c;
        nav->pushViewController(b, false);
        nav->pushViewController(c, false);
    }
    take();
    auto popped = nav->popToRootViewControllerAnimated(true);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], weakB.lock());
    EXPECT_EQ(popped[1], weakC.lock());
    popped.clear();
    // One second covers the whole animated slide.
    loop.advance(1);
    // B is neither shown nor hidden again: it was already covered.
    EXPECT_EQ(take(), (Events{"C.willDisappear*", "A.willAppear*", "C.didDisappear*", "A.didAppear*", "B.dealloc",
                              "C.dealloc"}));
    EXPECT_TRUE(weakB.expired());
    EXPECT_TRUE(weakC.expired());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavStackTest, PopToAGivenScreen) {
    auto b = probe("B"), c = probe("C"), d = probe("D");
    for (auto& vc : {b, c, d}) nav->pushViewController(vc, false);
    take();
    // Pops everything above index 1 and returns the removed screens bottom to top; only the
    // visible D and the uncovered B get callbacks, and C loses its stack link.
    auto popped = nav->popToViewController(nav->viewControllers()[1], false);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{c, d}));
    EXPECT_EQ(take(), (Events{"D.willDisappear", "B.willAppear", "D.didDisappear", "B.didAppear"}));
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(c->navigationController(), nullptr);
    // A screen not on the stack: nothing happens.
    EXPECT_TRUE(nav->popToViewController(probe("X"), false).empty());
    EXPECT_EQ(nav->topViewController(), b);
}

TEST_F(NavStackTest, APushDuringASlideFinishesTheFirstOneFirst) {
    auto b = probe("B"), c = probe("C");
    nav->pushViewController(b, true);
    loop.advance(0.1);
    // A push arriving mid-slide first ends the running slide, with its did-callbacks, then starts
    // its own.
    nav->pushViewController(c, true);
    EXPECT_EQ(take(), (Events{"B.didLoad", "A.willDisappear*", "B.willAppear*", "A.didDisappear*", "B.didAppear*",
                              "C.didLoad", "B.willDisappear*", "C.willAppear*"}));
    loop.advance(1);
    EXPECT_EQ(take(), (Events{"B.didDisappear*", "C.didAppear*"}));
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    // A pop in the middle of a slide, likewise.
    nav->popViewControllerAnimated(true);
    loop.advance(0.1);
    // A second pop during the first one's slide finishes that pop and then pops B, leaving only
    // A's view in the stack's view.
    nav->popViewControllerAnimated(true);
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(a->viewIfLoaded()->superview(), nav->viewIfLoaded());
    EXPECT_EQ(c->viewIfLoaded()->superview(), nullptr);
    EXPECT_EQ(b->viewIfLoaded()->superview(), nullptr);
}

TEST_F(NavStackTest, PushingAScreenTwiceIsRefused) {
    auto b = probe("B");
    nav->pushViewController(b, false);
    // A screen already on the stack, top or root, is not pushed again, so the stack stays A, B.
    nav->pushViewController(b, false);
    nav->pushViewController(a, false);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavStackTest, SetViewControllersReplacesTheStack) {
    auto b = probe("B"), c = probe("C");
    // Only the new top, C, loads and appears; A, now off the stack, gets its disappear callbacks
    // and loses its link.
    nav->setViewControllers({b, c}, false);
    EXPECT_EQ(take(), (Events{"C.didLoad", "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear"}));
    EXPECT_EQ(a->navigationController(), nullptr);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_FALSE(b->isViewLoaded());  // never shown
    // B's view loads only when the pop uncovers it.
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(take(), (Events{"B.didLoad", "C.willDisappear", "B.willAppear", "C.didDisappear", "B.didAppear"}));
}

TEST_F(NavStackTest, AHeldStackStaysUsableAfterPopThenPush) {
    auto b = probe("B"), c = probe("C");
    nav->pushViewController(b, false);
    // The pointer taken from B stays usable after B has left the stack.
    auto held = b->navigationController();
    held->popViewControllerAnimated(false);
    held->pushViewController(c, true);
    loop.advance(1);
    // The stack is A, C: the pop removed B before C was pushed.
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, c}));
}

using NavOffscreenTest = vctest::ControllerTest;

// A stack never shown runs no callbacks and no slide, even for an animated push; showing it loads
// and shows only the top screen, and A stays unloaded until a pop uncovers it.
TEST_F(NavOffscreenTest, AStackNotOnScreenChangesWithoutCallbacksUntilShown) {
    auto a = probe("A"), b = probe("B");
    auto nav = ViewController::make<NavigationController>(a);
    EXPECT_EQ(a->navigationController(), nav);  // linked from the constructor on
    nav->pushViewController(b, true);
    EXPECT_FALSE(nav->isTransitioning());
    EXPECT_EQ(take(), Events{});
    show(nav);
    EXPECT_EQ(all, (Events{"B.didLoad", "B.willAppear", "B.didAppear"}));
    EXPECT_FALSE(a->isViewLoaded());
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(take(), (Events{"A.didLoad", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
}

}  // namespace
