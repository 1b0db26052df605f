// The window: root replacement, the key window, and the order of its layers.
#include "VcProbe.h"

using kit::NavigationController;
using kit::View;
using kit::ViewController;
using kit::Window;
using vctest::Events;

namespace {

using WindowTest = vctest::ControllerTest;

// Setting the root loads its view at once (didLoad), but the appearance callbacks wait until the
// window is shown.
TEST_F(WindowTest, TheRootAppearsWhenTheWindowIsShown) {
    auto r = probe("R");
    EXPECT_EQ(Window::keyWindow(), nullptr);
    // With no key window, the bounds are an empty Rect rather than any window's size.
    EXPECT_EQ(Window::keyWindowBounds(), kit::Rect());
    window->setRootViewController(r);
    EXPECT_EQ(take(), Events{"R.didLoad"});
    window->makeKeyAndVisible();
    // A second call must not fire the willAppear/didAppear pair again; the single pair below
    // proves it.
    window->makeKeyAndVisible();
    EXPECT_EQ(take(), (Events{"R.willAppear", "R.didAppear"}));
    EXPECT_EQ(Window::keyWindow(), window);
    EXPECT_EQ(Window::keyWindowBounds(), kit::Rect(0, 0, 375, 667));
    // The root's view is added directly to the window and sized to fill its bounds.
    EXPECT_EQ(r->viewIfLoaded()->superview(), window);
    EXPECT_EQ(r->viewIfLoaded()->frame(), window->bounds());
}

// Checks the callback interleaving when the root changes while shown, and that the window drops
// the last strong reference to the old root.
TEST_F(WindowTest, ReplacingTheRootRunsCallbacksAndReleasesTheOldOne) {
    std::weak_ptr<ViewController> weakOld;
    {
        // Created in an inner scope so that, once the block ends, only the window keeps the old
        // root alive.
        auto old = probe("O");
        weakOld = old;
        show(old);
    }
    auto next = probe("N");
    window->setRootViewController(next);
    // The new root loads first, the disappear and appear callbacks interleave, and the old root is
    // freed last.
    EXPECT_EQ(take(), (Events{"N.didLoad", "O.willDisappear", "N.willAppear", "O.didDisappear", "N.didAppear",
                              "O.dealloc"}));
    EXPECT_TRUE(weakOld.expired());
    ASSERT_EQ(window->subviews().size(), 1u);
    // The new root's view replaces the old one as the window's only subview.
    EXPECT_EQ(window->subviews()[0], next->viewIfLoaded());
}

// Builds a chain of presentations over the root, one of them still animating, and checks that
// replacing the root tears down the whole chain.
TEST_F(WindowTest, ReplacingTheRootDismissesWhatWasPresentedOverIt) {
    std::weak_ptr<ViewController> weakOld, weakP, weakQ;
    {
        auto old = probe("O"), p = probe("P"), q = probe("Q");
        weakOld = old;
        weakP = p;
        weakQ = q;
        show(ViewController::make<NavigationController>(old));
        old->presentViewController(ViewController::make<NavigationController>(p), true);
        loop.advance(0.1);  // still sliding
        // Presented while P's slide is still unfinished; Q is the screen visible when the root is
        // replaced.
        old->presentViewController(q, false);
    }
    // Discards the events of the setup so that only those caused by the replacement are checked.
    take();
    auto next = probe("N");
    window->setRootViewController(next);
    auto events = take();
    // The visible screen goes first; the covered ones have nothing left to do.
    EXPECT_EQ(Events(events.begin(), events.begin() + 2), (Events{"Q.willDisappear", "Q.didDisappear"}));
    EXPECT_TRUE(weakOld.expired());
    EXPECT_TRUE(weakP.expired());
    EXPECT_TRUE(weakQ.expired());
    // The window is already visible, so the new root reaches Appeared with no further call.
    EXPECT_EQ(next->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(window->topViewController(), next);
    ASSERT_EQ(window->subviews().size(), 1u);
}

// Checks how the window orders its subviews: presented views stay at the bottom, subviews added
// later sit above them, and the keyboard view stays last.
TEST_F(WindowTest, LayersStayInOrderWithTheKeyboardOnTop) {
    auto r = probe("R");
    show(r);
    auto overlay = View::make(window->bounds());
    window->addSubview(overlay);
    auto keyboard = View::make(kit::Rect(0, 451, 375, 216));
    window->attachKeyboardView(keyboard);
    auto notice = View::make(kit::Rect(0, 0, 100, 30));
    window->addSubview(notice);  // added after the keyboard, still below it
    auto p = probe("P");
    r->presentViewController(p, false);
    const auto& subs = window->subviews();
    // Four, not five: while P covers it, R's view is no longer a subview, and P's view takes its
    // place at the bottom.
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[0], p->viewIfLoaded());  // presented views stay under the overlays
    EXPECT_EQ(subs[1], overlay);
    EXPECT_EQ(subs[2], notice);
    EXPECT_EQ(subs[3], keyboard);
    p->dismissViewControllerAnimated(false);
    // Dismissal puts R's view back at the bottom, and the keyboard stays last.
    EXPECT_EQ(window->subviews()[0], r->viewIfLoaded());
    EXPECT_EQ(window->subviews().back(), keyboard);
    window->detachKeyboardView();
    // Detaching removes the keyboard view from the window and also clears the window's
    // keyboardView.
    EXPECT_EQ(keyboard->superview(), nullptr);
    EXPECT_EQ(window->keyboardView(), nullptr);
}

// topViewController looks through the navigation controller to the top of its stack, following
// pushes.
TEST_F(WindowTest, TopViewControllerFollowsPresentationsAndStacks) {
    auto a = probe("A"), b = probe("B");
    auto nav = ViewController::make<NavigationController>(a);
    show(nav);
    EXPECT_EQ(window->topViewController(), a);
    nav->pushViewController(b, false);
    EXPECT_EQ(window->topViewController(), b);
    // A probe named "B" reports the class name "ProbeB".
    EXPECT_EQ(window->topViewController()->className(), "ProbeB");
    EXPECT_EQ(nav->visibleViewController(), b);
}

}  // namespace
