// Modal presentation: callback order, presenting from the topmost presented
// screen, dismissing from inside a presented stack, and release.
#include "VcProbe.h"

using kit::NavigationController;
using kit::ViewController;
using vctest::Events;

namespace {

// Uses the stack fixture as it is: the window, the event log, the clock, nav and its root.
class PresentTest : public vctest::StackTest {
protected:
};

// Nothing loads and nothing is logged until view() is first called. Later calls return the same
// view without a second didLoad.
TEST_F(PresentTest, ViewIsLoadedLazilyOnce) {
    auto p = probe("P");
    EXPECT_FALSE(p->isViewLoaded());
    EXPECT_EQ(take(), Events{});
    const auto& v = p->view();
    EXPECT_TRUE(p->isViewLoaded());
    EXPECT_EQ(v->frame(), kit::Rect(0, 0, 375, 667));
    EXPECT_EQ(p->view(), v);
    EXPECT_EQ(take(), Events{"P.didLoad"});
}

TEST_F(PresentTest, TitleBecomesTheNavigationItemsTitle) {
    a->setTitle("首页");
    EXPECT_EQ(a->navigationItem()->title(), "首页");
}

// name becomes the parameterised test's suffix through the lambda in the instantiation below.
struct AnimCase {
    const char* name;
    bool animated;
};
class PresentOrderTest : public PresentTest, public ::testing::WithParamInterface<AnimCase> {};

// Animated callbacks are logged with a trailing star, so the expected events add s to each event.
TEST_P(PresentOrderTest, PresentAndDismissRunCallbacksInOrder) {
    bool animated = GetParam().animated;
    std::string s = animated ? "*" : "";
    int presentedDone = 0, dismissedDone = 0;
    std::weak_ptr<ViewController> weakP;
    {
        auto p = probe("P");
        weakP = p;
        auto modal = ViewController::make<NavigationController>(p);
        a->presentViewController(modal, animated, [&] {
            ++presentedDone;
            log->push_back("completion");
        });
    }
    // While animated, only the will-events fire at once. The did-events and the completion wait
    // for kModalDuration on the loop's clock.
    if (animated) {
        EXPECT_EQ(take(), (Events{"P.didLoad", "P.willAppear*", "A.willDisappear*"}));
        EXPECT_EQ(presentedDone, 0);
        loop.advance(ViewController::kModalDuration);
    }
    EXPECT_EQ(take(), (animated ? Events{"P.didAppear*", "A.didDisappear*", "completion"}
                                : Events{"P.didLoad", "P.willAppear", "A.willDisappear", "P.didAppear",
                                         "A.didDisappear", "completion"}));
    EXPECT_EQ(presentedDone, 1);
    auto p = weakP.lock();
    ASSERT_TRUE(p);
    // The presentation belongs to the outermost container on both sides.
    EXPECT_EQ(a->presentedViewController(), p->navigationController());
    // A presents, yet P's presenter is nav, because the presentation is recorded on the outermost
    // container on each side.
    EXPECT_EQ(p->presentingViewController(), nav);
    // The covered screen leaves the window; the presented one fills it.
    EXPECT_EQ(nav->viewIfLoaded()->window(), nullptr);
    EXPECT_EQ(p->navigationController()->viewIfLoaded()->frame(), window->bounds());
    EXPECT_EQ(window->topViewController(), p);

    p->dismissViewControllerAnimated(animated, [&] {
        ++dismissedDone;
        log->push_back("completion");
    });
    // The last strong reference is dropped here, so P.dealloc is logged right after the
    // dismissal's completion.
    p.reset();
    if (animated) {
        EXPECT_EQ(take(), (Events{"P.willDisappear*", "A.willAppear*"}));
        loop.advance(ViewController::kModalDuration);
    }
    EXPECT_EQ(take(), (animated ? Events{"P.didDisappear*", "A.didAppear*", "completion", "P.dealloc"}
                                : Events{"P.willDisappear", "A.willAppear", "P.didDisappear", "A.didAppear",
                                         "completion", "P.dealloc"}));
    EXPECT_EQ(dismissedDone, 1);
    EXPECT_TRUE(weakP.expired());
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(nav->viewIfLoaded()->superview(), window);
    EXPECT_EQ(window->topViewController(), a);
    // Running the clock on shows that each completion ran exactly once.
    loop.advance(5);
    EXPECT_EQ(presentedDone, 1);
    EXPECT_EQ(dismissedDone, 1);
}

INSTANTIATE_TEST_SUITE_P(Animation, PresentOrderTest,
                         ::testing::Values(AnimCase{"animated", true}, AnimCase{"immediate", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frame holds the final value at once, while presentationFrame follows the clock. It starts
// below 600 on the 667-high screen, lies between 10 and 660 half way, and rests at 0.
TEST_F(PresentTest, ThePresentedViewSlidesUpOnTheClock) {
    auto p = probe("P");
    a->presentViewController(p, true);
    const auto& v = p->viewIfLoaded();
    EXPECT_EQ(v->frame().y(), 0);  // the model value is final at once
    EXPECT_GT(v->presentationFrame().y(), 600);
    loop.advance(ViewController::kModalDuration / 2);
    EXPECT_GT(v->presentationFrame().y(), 10);
    EXPECT_LT(v->presentationFrame().y(), 660);
    loop.advance(ViewController::kModalDuration / 2);
    EXPECT_EQ(v->presentationFrame().y(), 0);
}

// Presenting from a controller that already presents something goes to the topmost presented
// screen.
TEST_F(PresentTest, PresentingFromAPresenterGoesToTheTopmost) {
    auto p = probe("P"), q = probe("Q");
    a->presentViewController(p, false);
    take();
    // A already presents P: Q goes over P.
    a->presentViewController(q, false);
    EXPECT_EQ(take(), (Events{"Q.didLoad", "Q.willAppear", "P.willDisappear", "Q.didAppear", "P.didDisappear"}));
    EXPECT_EQ(q->presentingViewController(), p);
    EXPECT_EQ(p->presentedViewController(), q);
    EXPECT_EQ(window->topViewController(), q);
    // Window layers: the root is gone, P is covered and gone, Q shows.
    EXPECT_EQ(p->viewIfLoaded()->window(), nullptr);
    EXPECT_EQ(q->viewIfLoaded()->superview(), window);
}

// Dismissing from P2, pushed inside the presented stack, dismisses the whole stack. P, hidden
// under P2, logs nothing.
TEST_F(PresentTest, DismissFromInsideAPresentedStackDismissesThatStack) {
    auto p = probe("P"), p2 = probe("P2");
    auto modal = ViewController::make<NavigationController>(p);
    a->presentViewController(modal, false);
    modal->pushViewController(p2, false);
    take();
    p2->dismissViewControllerAnimated(false);
    EXPECT_EQ(take(), (Events{"P2.willDisappear", "A.willAppear", "P2.didDisappear", "A.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
}

// Dismissing from the bottom presenter takes both levels at once. Only the visible Q and the
// uncovered screen get callbacks.
TEST_F(PresentTest, DismissFromTheBottomPresenterTakesEveryLevel) {
    std::weak_ptr<ViewController> weakP, weakQ;
    {
        auto p = probe("P"), q = probe("Q");
        weakP = p;
        weakQ = q;
        a->presentViewController(p, false);
        p->presentViewController(q, false);
    }
    take();
    a->dismissViewControllerAnimated(true);
    // P is covered: it neither appears nor disappears again.
    EXPECT_EQ(take(), (Events{"Q.willDisappear*", "A.willAppear*"}));
    loop.advance(1);
    auto events = take();
    // Only the first two events are compared. The deallocs that follow are checked through the
    // weak pointers.
    EXPECT_EQ(Events(events.begin(), events.begin() + 2), (Events{"Q.didDisappear*", "A.didAppear*"}));
    EXPECT_TRUE(weakP.expired());
    EXPECT_TRUE(weakQ.expired());
}

// With nothing presented, neither call runs its completion, animated or not, even after time
// passes.
TEST_F(PresentTest, DismissWithNothingPresentedDoesNothing) {
    bool ran = false;
    a->dismissViewControllerAnimated(true, [&] { ran = true; });
    nav->dismissViewControllerAnimated(false, [&] { ran = true; });
    loop.advance(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(take(), Events{});
}

// Dismissing 0.1 seconds into the slide first finishes the presentation at once: its completion
// has run before the dismissal's slide starts.
TEST_F(PresentTest, DismissDuringThePresentSlideFinishesThePresentFirst) {
    auto p = probe("P");
    int done = 0;
    a->presentViewController(p, true, [&] { ++done; });
    loop.advance(0.1);
    p->dismissViewControllerAnimated(true);
    EXPECT_EQ(done, 1);
    loop.advance(1);
    EXPECT_EQ(take(), (Events{"P.didLoad", "P.willAppear*", "A.willDisappear*", "P.didAppear*", "A.didDisappear*",
                              "P.willDisappear*", "A.willAppear*", "P.didDisappear*", "A.didAppear*"}));
}

TEST_F(PresentTest, PushAndPresentMixKeepEveryCycleStrict) {
    auto b = probe("B"), p = probe("P"), q = probe("Q");
    nav->pushViewController(b, true);
    b->presentViewController(p, true);  // ends the push first
    loop.advance(0.2);
    nav->popViewControllerAnimated(true);  // under the modal: nothing visible changes
    p->presentViewController(q, true);
    loop.advance(0.1);
    // Dismissing from the bottom presenter takes both P and Q, leaving every cycle closed, as the
    // states below check.
    a->dismissViewControllerAnimated(true);
    loop.advance(1);
    EXPECT_EQ(window->topViewController(), a);
    EXPECT_EQ(a->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(b->appearance(), kit::Appearance::Disappeared);
    EXPECT_EQ(q->appearance(), kit::Appearance::Disappeared);
}

}  // namespace
