/*
 * Checks the global progress indicator: one view in the key window that covers it, kept above
 * pushed and presented screens, taking every tap except those on the navigation bar, with a
 * spinner that turns over the manual clock. Calls made with no window do nothing and leave no
 * view. The fixture builds a window with a navigation controller and lays a full-screen
 * TouchCounter over the root screen, so a tap that gets past the indicator shows up as a count.
 * TearDown dismisses the indicator because its state is static and would otherwise carry into the
 * next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/services/ActivitySpinner.h"
#include "kit/ui/Label.h"
#include "kit/services/ProgressHUD.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

// View that counts touchesEnded; it covers the root screen, so a tap the indicator lets through
// lands here.
class TouchCounter : public kit::View {
public:
    using View::View;
    void touchesEnded(const kit::Touch&) override { ++ended; }
    int ended = 0;
};

// Index of child among parent's subviews, used as stacking order where a higher index is above. A
// child that is not found gives subs.size().
std::size_t indexIn(const kit::View& parent, const kit::View* child) {
    const auto& subs = parent.subviews();
    auto it = std::find_if(subs.begin(), subs.end(), [&](const auto& s) { return s.get() == child; });
    return static_cast<std::size_t>(it - subs.begin());
}

// No fixture here, so there is no key window: dismiss and show return without effect, and no view,
// visibility or status is kept.
TEST(ProgressHUDNoWindow, EveryCallIsHarmless) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    kit::ProgressHUD::dismiss();
    kit::ProgressHUD::showWithStatus("加载中...");
    EXPECT_FALSE(kit::ProgressHUD::isVisible());
    EXPECT_EQ(kit::ProgressHUD::view(), nullptr);
    EXPECT_EQ(kit::ProgressHUD::status(), "");
    kit::ProgressHUD::dismiss();
}

class ProgressHUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::make_shared<kit::ViewController>();
        nav = std::make_shared<kit::NavigationController>(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        counter = std::make_shared<TouchCounter>(kit::Rect{0, 0, 375, 667});
        root->view()->addSubview(counter);
    }
    void TearDown() override { kit::ProgressHUD::dismiss(); }

    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = kit::Window::make();
    std::shared_ptr<kit::ViewController> root;
    std::shared_ptr<kit::NavigationController> nav;
    std::shared_ptr<TouchCounter> counter;
};

// Two shows with one status leave exactly one view of class ProgressHUD in the window, framed to
// its bounds, with fixed font, size and colours. One dismiss removes it and stops the spinner
// while v still holds it; a second dismiss changes nothing.
TEST_F(ProgressHUDTest, ShowsOneGlobalViewThatTheFirstDismissEnds) {
    kit::ProgressHUD::showWithStatus("加载中...");
    kit::ProgressHUD::showWithStatus("加载中...");
    auto v = kit::ProgressHUD::view();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->superview(), window);
    EXPECT_EQ(std::count_if(window->subviews().begin(), window->subviews().end(),
                            [](const auto& s) { return s->className() == "ProgressHUD"; }),
              1);
    EXPECT_EQ(v->frame(), window->bounds());
    EXPECT_EQ(kit::ProgressHUD::status(), "加载中...");
    EXPECT_EQ(v->statusLabel()->font().name(), "HiraKakuProN-W3");
    EXPECT_DOUBLE_EQ(v->statusLabel()->font().size(), 12);
    EXPECT_EQ(v->statusLabel()->textColor(), kit::Color::hex(0xCDB091));
    EXPECT_EQ(v->spinner()->color(), kit::Color::hex(0xCDB091));
    EXPECT_TRUE(v->statusLabel()->isVisibleInTree());
    // The status sits inside the panel, the panel inside the window.
    const kit::Rect text = v->statusLabel()->convertRectTo(v->statusLabel()->bounds(), nullptr);
    EXPECT_TRUE(window->bounds().contains(text.origin));
    EXPECT_GT(text.height(), 0);

    kit::ProgressHUD::dismiss();
    EXPECT_FALSE(kit::ProgressHUD::isVisible());
    EXPECT_EQ(v->superview(), nullptr);
    EXPECT_FALSE(v->spinner()->isAnimating());
    kit::ProgressHUD::dismiss();
    EXPECT_FALSE(kit::ProgressHUD::isVisible());
}

// Push and present animate, so a turn is advanced before stacking is compared. The presented
// controller's view goes straight into the window, and the indicator must still have the higher
// index.
TEST_F(ProgressHUDTest, StaysAbovePushedAndPresentedScreens) {
    kit::ProgressHUD::showWithStatus("加载中...");
    nav->pushViewController(std::make_shared<kit::ViewController>(), true);
    loop.advance(1);
    auto hud = kit::ProgressHUD::view();
    ASSERT_NE(hud, nullptr);
    EXPECT_GT(indexIn(*window, hud.get()), indexIn(*window, nav->view().get()));

    auto modal = std::make_shared<kit::NavigationController>(std::make_shared<kit::ViewController>());
    nav->presentViewController(modal, true);
    loop.advance(1);
    ASSERT_EQ(modal->view()->superview(), window);
    EXPECT_GT(indexIn(*window, hud.get()), indexIn(*window, modal->view().get()));
    // Whatever the window hits first in the middle of the screen is the indicator.
    auto hit = window->hitTest({187, 333});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit.get() == hud.get() || hit->isDescendantOf(hud.get()));
}

// The first tap reaches the counter. While shown, taps at a bottom corner, the middle and the top
// right leave the count at 1; after dismiss the same tap counts again.
TEST_F(ProgressHUDTest, BlocksTapsWhileShownOnly) {
    window->tapAt({30, 600});
    EXPECT_EQ(counter->ended, 1);
    kit::ProgressHUD::showWithStatus("加载中...");
    for (kit::Point p : {kit::Point{30, 600}, kit::Point{187, 333}, kit::Point{370, 100}}) window->tapAt(p);
    EXPECT_EQ(counter->ended, 1);
    kit::ProgressHUD::dismiss();
    window->tapAt({30, 600});
    EXPECT_EQ(counter->ended, 2);
}

// A second screen is pushed without animation so a back item exists. The middle of the screen
// hit-tests to the indicator itself, while y 42, in the bar, resolves outside it; tapping back
// pops to root and the indicator stays shown.
TEST_F(ProgressHUDTest, TheNavigationBarStaysPressableBeneathIt) {
    auto second = std::make_shared<kit::ViewController>();
    nav->pushViewController(second, false);
    loop.advance(1);
    kit::ProgressHUD::showWithStatus("加载中...");
    auto back = nav->navigationBar()->leftItemView();
    ASSERT_NE(back, nullptr);
    const kit::Point onBack = back->convertPointTo({back->bounds().midX(), back->bounds().midY()}, nullptr);
    // The bar's own background passes too; the content below it does not.
    EXPECT_EQ(window->hitTest({187, 333}), kit::ProgressHUD::view());
    EXPECT_FALSE(window->hitTest({187, 42})->isDescendantOf(kit::ProgressHUD::view().get()));
    window->tapAt(onBack);
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(kit::ProgressHUD::isVisible()) << "hiding it is the screens' business";
}

// show() is called with no status. A quarter second turns the spinner by π/2, a rate of one full
// turn a second, and the generation rising after 0.1 s shows that each tick asks for a redraw.
TEST_F(ProgressHUDTest, SpinnerTurnsOverTheClock) {
    kit::ProgressHUD::show();
    auto spinner = kit::ProgressHUD::view()->spinner();
    EXPECT_TRUE(spinner->isAnimating());
    const double a0 = spinner->angle();
    loop.advance(0.25);
    EXPECT_NEAR(spinner->angle() - a0, M_PI / 2, 1e-6);
    const auto gen = kit::View::displayGeneration();
    loop.advance(0.1);
    EXPECT_GT(kit::View::displayGeneration(), gen);
    // Without a status the caption is hidden.
    EXPECT_FALSE(kit::ProgressHUD::view()->statusLabel()->isVisibleInTree());
}

}  // namespace
