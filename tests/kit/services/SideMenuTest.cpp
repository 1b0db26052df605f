/*
 * Exercises the side menu controller, which keeps a content controller and a menu controller in
 * two container views and animates the content aside to reveal the menu. Page controllers and a
 * delegate append named events to one shared log, so each test can check the order in which
 * appearance and delegate callbacks arrive. Time advances only through the manual run loop, which
 * lets tests inspect the menu halfway through an animation or interrupt it. The tests also cover
 * tap and Escape dismissal, replacing the content, shadow settings, and appearance passing from
 * the side menu to its children.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

using Log = std::vector<std::string>;

class Page : public kit::ViewController {
public:
    // Every lifecycle event is logged as the page name, a colon and the callback name, which is
    // the format the expected logs in the tests use.
    Page(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewWillAppear(bool) override { log_->push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ":didDisappear"); }

private:
    std::string name_;
    std::shared_ptr<Log> log_;
};

// Counts touches that reach the content itself.
class TouchCounter : public kit::View {
public:
    using View::View;
    // Counts touches that end on this view, so a tap on the shifted content that the menu
    // intercepts leaves the count unchanged.
    void touchesEnded(const kit::Touch&) override { ++ended; }
    int ended = 0;
};

class Delegate : public kit::SideMenuDelegate {
public:
    explicit Delegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    // Delegate events carry the "d:" prefix so they can be told apart from page events in the same
    // log.
    void willShowMenuViewController(kit::SideMenuController&, kit::ViewController&) override { log_->push_back("d:willShow"); }
    void didShowMenuViewController(kit::SideMenuController&, kit::ViewController&) override { log_->push_back("d:didShow"); }
    void willHideMenuViewController(kit::SideMenuController&, kit::ViewController&) override { log_->push_back("d:willHide"); }
    void didHideMenuViewController(kit::SideMenuController&, kit::ViewController&) override { log_->push_back("d:didHide"); }

private:
    std::shared_ptr<Log> log_;
};

class SideMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_shared<Page>("content", log);
        menu = std::make_shared<Page>("menu", log);
        nav = std::make_shared<kit::NavigationController>(content);
        side = std::make_shared<kit::SideMenuController>(nav, menu);
        side->setDelegate(delegate);
        window->setRootViewController(side);
        window->makeKeyAndVisible();
        // Lets the initial appearance finish, after which the log is cleared so each test sees
        // only its own events.
        loop.advance(1);
        log->clear();
    }

    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    // Must be declared before delegate, because delegate is initialised from it and members are
    // built in declaration order.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>(log);
    std::shared_ptr<kit::Window> window = kit::Window::make();
    std::shared_ptr<Page> content, menu;
    std::shared_ptr<kit::NavigationController> nav;
    std::shared_ptr<kit::SideMenuController> side;
};

TEST_F(SideMenuTest, ShowsAndHidesOverTheClockWithCallbacksInOrder) {
    // The window looks through the side menu and the navigation controller to reach the page on
    // top.
    EXPECT_EQ(window->topViewController(), content);
    EXPECT_FALSE(side->menuContainerView()->isVisibleInTree());

    side->presentLeftMenuViewController();
    // The state changes and the first two callbacks arrive synchronously. The "did" callbacks wait
    // until the animation ends.
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Showing);
    EXPECT_EQ(*log, (Log{"d:willShow", "menu:willAppear"}));
    loop.advance(0.2);
    // Halfway the content is between full size and the menu scale.
    const double midScale = side->contentContainerView()->presentationTransform().a;
    EXPECT_GT(midScale, 0.82);
    EXPECT_LT(midScale, 1.0);
    loop.advance(0.2);
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Shown);
    EXPECT_EQ(*log, (Log{"d:willShow", "menu:willAppear", "menu:didAppear", "d:didShow"}));
    // Once the menu is shown, the model transform holds the final scale of 0.82, and the content's
    // centre sits 30 points past the right edge of the window.
    EXPECT_DOUBLE_EQ(side->contentContainerView()->transform().a, 0.82);
    EXPECT_DOUBLE_EQ(side->contentContainerView()->center().x, window->bounds().width() + 30);
    EXPECT_DOUBLE_EQ(side->menuContainerView()->presentationAlpha(), 1.0);
    // A second show does nothing.
    side->presentLeftMenuViewController();
    // No new entries appear, so a show while the menu is already shown neither animates nor calls
    // back.
    EXPECT_EQ(log->size(), 4u);

    log->clear();
    side->hideMenuViewController();
    loop.advance(0.5);
    EXPECT_EQ(*log, (Log{"d:willHide", "menu:willDisappear", "menu:didDisappear", "d:didHide"}));
    EXPECT_TRUE(side->contentContainerView()->transform().isIdentity());
    // Hiding restores both the identity transform and the full-window frame.
    EXPECT_EQ(side->contentContainerView()->frame(), window->bounds());
    EXPECT_FALSE(side->menuContainerView()->isVisibleInTree());
    // The content stayed on screen throughout: it heard nothing.
    EXPECT_EQ(content->appearance(), kit::Appearance::Appeared);
    side->hideMenuViewController();
    // A hide while the menu is already hidden is also ignored.
    EXPECT_EQ(log->size(), 4u);
}

TEST_F(SideMenuTest, HideDuringShowWinsAndLeavesConsistentState) {
    // Only 0.1 seconds into the show, so the hide interrupts it before didShow. The menu must end
    // up hidden with a single didHide and no didShow.
    side->presentLeftMenuViewController();
    loop.advance(0.1);
    side->hideMenuViewController();
    loop.advance(1);
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hidden);
    EXPECT_EQ(menu->appearance(), kit::Appearance::Disappeared);
    EXPECT_EQ(std::count(log->begin(), log->end(), "d:didShow"), 0);
    EXPECT_EQ(std::count(log->begin(), log->end(), "d:didHide"), 1);
    EXPECT_TRUE(side->contentContainerView()->transform().isIdentity());
}

TEST_F(SideMenuTest, TapOnShiftedContentHidesMenuAndNeverReachesContent) {
    // Covers the whole window, so any tap that reached the content would be counted.
    auto target = std::make_shared<TouchCounter>(window->bounds());
    content->view()->addSubview(target);
    side->presentLeftMenuViewController();
    loop.advance(0.5);
    // The tap view exists only while the menu is open. It takes taps on the visible part of the
    // content.
    ASSERT_NE(side->contentTapView(), nullptr);

    // The content's visible strip is at the right edge of the screen.
    const kit::Rect shifted = side->contentContainerView()->frame();
    // Ensures the shifted content starts more than 20 points left of the right edge, so the tap 10
    // points from the edge lands on it.
    ASSERT_LT(shifted.minX(), window->bounds().maxX() - 20);
    window->tapAt({window->bounds().maxX() - 10, window->bounds().midY()});
    // The tap starts hiding immediately; the touch is consumed and not passed to the target.
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hiding);
    loop.advance(0.5);
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hidden);
    EXPECT_EQ(target->ended, 0);
    EXPECT_EQ(side->contentTapView(), nullptr);

    // With the menu hidden, taps reach the content again.
    window->tapAt({100, 300});
    EXPECT_EQ(target->ended, 1);
}

TEST_F(SideMenuTest, EscapeClosesTheOpenMenuOnly) {
    // press reports whether anything handled the key. It returns true only while the menu is open.
    EXPECT_FALSE(kit::escape::press());  // hidden: nothing to close
    side->presentLeftMenuViewController();
    loop.advance(0.5);
    EXPECT_TRUE(kit::escape::press());
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hiding);
    loop.advance(0.5);
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hidden);
    EXPECT_FALSE(kit::escape::press());
}

TEST_F(SideMenuTest, ReplacingContentReleasesTheOldStackAndHidesTheMenu) {
    side->presentLeftMenuViewController();
    loop.advance(0.5);
    log->clear();

    // The test's own strong references are dropped below, so the weak pointers can only expire if
    // the side menu releases the old stack.
    std::weak_ptr<Page> oldContent = content;
    std::weak_ptr<kit::NavigationController> oldNav = nav;
    content.reset();
    nav.reset();
    auto next = std::make_shared<Page>("next", log);
    auto nextNav = std::make_shared<kit::NavigationController>(next);
    // The animated replacement also hides the open menu, which is why the menu's and delegate's
    // hide events appear in the log.
    side->setContentViewController(nextNav, true);
    EXPECT_EQ(side->contentViewController(), nextNav);
    loop.advance(1);

    EXPECT_TRUE(oldNav.expired());
    EXPECT_TRUE(oldContent.expired());
    EXPECT_EQ(side->menuState(), kit::SideMenuController::MenuState::Hidden);
    EXPECT_EQ(window->topViewController(), next);
    EXPECT_EQ(next->appearance(), kit::Appearance::Appeared);
    // Two children: the new content and the menu.
    EXPECT_EQ(side->childViewControllers().size(), 2u);
    // Old out, new in, menu gone: each exactly once.
    for (const char* e : {"content:willDisappear", "content:didDisappear", "next:willAppear", "next:didAppear",
                          "menu:willDisappear", "menu:didDisappear", "d:willHide", "d:didHide"})
        EXPECT_EQ(std::count(log->begin(), log->end(), e), 1) << e;
    // containing finds the side menu from a controller nested inside its content.
    EXPECT_EQ(kit::SideMenuController::containing(*next), side);
}

TEST_F(SideMenuTest, NotAnimatedReplacementIsImmediate) {
    std::weak_ptr<kit::NavigationController> oldNav = nav;
    nav.reset();
    content.reset();
    auto next = std::make_shared<Page>("next", log);
    // A plain page works here, not only a navigation controller. Without animation, every check
    // passes without advancing the loop.
    side->setContentViewController(next, false);
    EXPECT_TRUE(oldNav.expired());
    EXPECT_EQ(next->appearance(), kit::Appearance::Appeared);
    EXPECT_EQ(next->view()->superview(), side->contentContainerView());
}

TEST_F(SideMenuTest, ShadowSettingsReachTheContentView) {
    side->setContentViewShadowColor(kit::Color::black());
    side->setContentViewShadowOffset({0, 0});
    side->setContentViewShadowOpacity(0.6);
    side->setContentViewShadowRadius(12);
    const auto& v = side->contentContainerView();
    // The settings are stored, but the view keeps an opacity of 0 until shadows are enabled.
    // Enabling them then applies all the stored values at once.
    EXPECT_DOUBLE_EQ(v->shadowOpacity(), 0);
    side->setContentViewShadowEnabled(true);
    EXPECT_DOUBLE_EQ(v->shadowOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(v->shadowRadius(), 12);
    EXPECT_EQ(v->shadowOffset(), (kit::Size{0, 0}));
}

TEST_F(SideMenuTest, MenuFollowsTheContainerWhileShownOnly) {
    // Passing false shows the menu at once without animation, so no loop advance is needed.
    side->presentLeftMenuViewController(false);
    log->clear();
    // While the menu is shown, disappearing the side menu passes the disappearance to both the
    // menu and the content.
    side->setAppeared(false);
    EXPECT_NE(std::find(log->begin(), log->end(), "menu:didDisappear"), log->end());
    EXPECT_NE(std::find(log->begin(), log->end(), "content:didDisappear"), log->end());
    side->setAppeared(true);
    EXPECT_EQ(menu->appearance(), kit::Appearance::Appeared);
    side->hideMenuViewController(false);
    log->clear();
    side->setAppeared(false);
    // After the menu is hidden, it no longer follows the side menu's appearance changes.
    EXPECT_EQ(std::find(log->begin(), log->end(), "menu:willDisappear"), log->end());
}

}  // namespace
