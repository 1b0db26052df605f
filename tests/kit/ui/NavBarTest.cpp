// The navigation bar: what it shows for the top screen, and where content goes.
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/TouchDispatcher.h"
#include "VcProbe.h"

using kit::BarButtonItem;
using kit::NavigationController;
using kit::Rect;
using kit::View;
using kit::ViewController;

namespace {

// Shows a stack whose root, probe A, has a title, and keeps the stack and its bar; probe, show,
// loop, take and window come from the ControllerTest base.
class NavBarTest : public vctest::ControllerTest {
protected:
    void SetUp() override {
        a = probe("A");
        a->setTitle("首页");
        nav = ViewController::make<NavigationController>(a);
        show(nav);
        bar = nav->navigationBar();
    }
    std::shared_ptr<vctest::Probe> a;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<kit::NavigationBar> bar;
};

TEST_F(NavBarTest, BarSitsUnderTheStatusBarAndShowsTheTopTitle) {
    // The 44 point bar starts at y 20, leaving the status-bar strip above it, across the 375 point
    // width.
    EXPECT_EQ(bar->frame(), Rect(0, 20, 375, 44));
    // With no custom title view the bar shows its own title label, centred within a point.
    ASSERT_EQ(bar->currentTitleView(), bar->titleLabel());
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_NEAR(bar->titleLabel()->frame().midX(), 375 / 2.0, 1);
    EXPECT_FALSE(bar->isBackButtonShown());

    auto b = probe("B");
    b->setTitle("详情");
    // The title and back button change as soon as push is called, though the push is animated.
    nav->pushViewController(b, true);
    EXPECT_EQ(bar->titleLabel()->text(), "详情");
    EXPECT_TRUE(bar->isBackButtonShown());
    // One second lets the slide finish before the pop.
    loop.advance(1);
    nav->popViewControllerAnimated(false);
    EXPECT_EQ(bar->titleLabel()->text(), "首页");
    EXPECT_FALSE(bar->isBackButtonShown());
}

TEST_F(NavBarTest, ItemsAndTitleViewArePlacedAndFollowChanges) {
    auto left = View::make(Rect(0, 0, 40, 40));
    auto right = View::make(Rect(0, 0, 40, 40));
    auto titleView = View::make(Rect(0, 0, 65, 25));
    a->navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(left));
    a->navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(right));
    a->navigationItem()->setTitleView(titleView);
    // Custom views become the bar's subviews, each 8 points in from its edge and centred
    // vertically: (44 − 40) / 2 = 2.
    EXPECT_EQ(left->superview(), bar);
    EXPECT_EQ(left->frame(), Rect(8, 2, 40, 40));
    EXPECT_EQ(right->frame(), Rect(375 - 8 - 40, 2, 40, 40));
    // A title view takes the title label's place, and the label is taken off the bar.
    EXPECT_EQ(titleView->frame().midX(), 375 / 2.0);
    EXPECT_EQ(bar->currentTitleView(), titleView);
    EXPECT_EQ(bar->titleLabel()->superview(), nullptr);
    // Removing the left item takes its view off the bar.
    a->navigationItem()->setLeftBarButtonItem(nullptr);
    EXPECT_EQ(left->superview(), nullptr);
}

TEST_F(NavBarTest, BackButtonRules) {
    auto b = probe("B");
    nav->pushViewController(b, false);
    EXPECT_TRUE(bar->isBackButtonShown());
    // hidesBackButton hides the back button, and clearing it shows the button again.
    b->navigationItem()->setHidesBackButton(true);
    EXPECT_FALSE(bar->isBackButtonShown());
    b->navigationItem()->setHidesBackButton(false);
    auto custom = View::make(Rect(0, 0, 25, 25));
    b->navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(custom));
    EXPECT_FALSE(bar->isBackButtonShown()) << "a left item replaces the back button";
    b->navigationItem()->setLeftBarButtonItem(nullptr);
    // Once the left item is gone, B, not being the root, gets its back button again.
    EXPECT_TRUE(bar->isBackButtonShown());
}

TEST_F(NavBarTest, TappingBackPopsAnimated) {
    auto b = probe("B");
    nav->pushViewController(b, false);
    // Clears the push's callbacks so the check after the tap sees only the pop's.
    take();
    // The back button has just appeared: it rests a double click's interval first.
    loop.advance(kit::ViewController::kDoubleClickInterval);
    auto back = bar->leftItemView();
    ASSERT_EQ(back, bar->backButton());
    // Converting to nullptr gives window coordinates, which tapAt expects.
    auto center = back->convertPointTo({back->bounds().midX(), back->bounds().midY()}, nullptr);
    window->tapAt(center);
    // The tap starts an animated pop, marked by the * suffix; the did-callbacks come only after
    // the slide.
    EXPECT_EQ(take(), (vctest::Events{"B.willDisappear*", "A.willAppear*"}));
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), a);
}

TEST_F(NavBarTest, CustomButtonItemsGetTheirTaps) {
    int taps = 0, titleTaps = 0;
    auto button = View::make<kit::Button>(kit::ButtonType::Custom);
    button->setFrame(Rect(0, 0, 40, 40));
    button->addAction(kit::ControlEventTouchUpInside, [&](kit::Control&) { ++taps; });
    a->navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(button));
    a->navigationItem()->setLeftBarButtonItem(BarButtonItem::withTitle("关闭", [&] { ++titleTaps; }));
    // The custom button gets its tap through its own action, while the title-only item is given a
    // view by the bar, reached through leftViews, and runs its closure.
    window->tapAt(button->convertPointTo({20, 20}, nullptr));
    ASSERT_EQ(bar->leftViews().size(), 1u);
    auto left = bar->leftViews()[0];
    window->tapAt(left->convertPointTo({left->bounds().midX(), left->bounds().midY()}, nullptr));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(titleTaps, 1);
}

TEST_F(NavBarTest, ContentStartsBelowAnOpaqueBar) {
    struct Case {
        bool translucent, hidden;
        Rect content;
    };
    // A translucent bar lets content start at y 0; an opaque, shown bar moves it down by 20 + 44 =
    // 64, leaving 667 − 64 = 603; a hidden bar gives the full screen again.
    for (const Case& c : {Case{true, false, Rect(0, 0, 375, 667)}, Case{false, false, Rect(0, 64, 375, 603)},
                          Case{false, true, Rect(0, 0, 375, 667)}}) {
        bar->setTranslucent(c.translucent);
        nav->setNavigationBarHidden(c.hidden);
        EXPECT_EQ(nav->contentFrame(), c.content);
        EXPECT_EQ(a->viewIfLoaded()->frame(), c.content) << "the top view follows at once";
    }
    // Screens pushed later take the same place.
    auto b = probe("B");
    nav->pushViewController(b, true);
    loop.advance(1);
    // The last case left the bar opaque but hidden, so B, pushed afterwards, gets the full screen
    // too.
    EXPECT_EQ(b->viewIfLoaded()->frame(), Rect(0, 0, 375, 667));
}

TEST_F(NavBarTest, LookOfTheBar) {
    bar->setTranslucent(false);
    bar->setBarTintColor(kit::Color::hex(0x313030));
    bar->setTitleTextAttributes({kit::Color::hex(0x2F3853), kit::Font::system(18)});
    // barTintColor becomes the bar's background, and the title attributes set the title label's
    // colour and font.
    EXPECT_EQ(bar->backgroundColor(), kit::Color::hex(0x313030));
    EXPECT_EQ(bar->titleLabel()->textColor(), kit::Color::hex(0x2F3853));
    EXPECT_EQ(bar->titleLabel()->font(), kit::Font::system(18));
    // The status-bar strip above takes the bar's colour.
    nav->viewIfLoaded()->layoutIfNeeded();
    bool found = false;
    for (auto& s : nav->viewIfLoaded()->subviews())
        if (s->frame() == Rect(0, 0, 375, 20)) found = s->backgroundColor() == kit::Color::hex(0x313030);
    EXPECT_TRUE(found);
}

}  // namespace
