// The navigation shell and its left menu: settings, rows, sizes, switching.
#include <gtest/gtest.h>

#include "app/AppDelegate.h"
#include "app/MVLeftMenuCell.h"
#include "app/MVLeftMenuController.h"
#include "app/ZTColor_hexValue.h"
#include "home/MVHomeViewController.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "support/AppWorld.h"

namespace {

using apptest::AppTest;
using apptest::AppWorld;
using apptest::AppWorldOptions;

// Hex strings go through the application's own converter, so the expected colours are built the
// same way as the shell's.
kit::Color hex(const char* t) { return ZTColor_hexValue::colorWithHexString(t); }

// Each component is compared within 1e-6, because scaled frames come from floating-point division
// and rarely match exactly.
void expectRect(kit::Rect actual, kit::Rect expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

class ShellTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        world->launch();
        // The home's requests fail on this bare service; their notice lies over
        // the menu's first row until it has faded.
        settle(3);
    }
    // The shell is the window's root; the cast yields null if the root is anything else, such as
    // the guide.
    std::shared_ptr<kit::SideMenuController> side() const {
        return std::dynamic_pointer_cast<kit::SideMenuController>(world->window().rootViewController());
    }
    // The menu is the side controller's left controller, cast to the application's menu class.
    std::shared_ptr<MVLeftMenuController> menu() const {
        return std::dynamic_pointer_cast<MVLeftMenuController>(side()->leftMenuViewController());
    }
    // The menu is opened the way a person does it, by tapping the home screen's left button, and
    // then checked as visible.
    void openMenu() {
        world->driver().tap("#home_left");
        settle();
        ASSERT_TRUE(side()->isLeftMenuVisible());
    }
};

TEST_F(ShellTest, ShellSettings) {
    auto s = side();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->backgroundColor(), hex("313030"));
    EXPECT_TRUE(s->contentViewShadowEnabled());
    EXPECT_EQ(s->contentViewShadowColor(), kit::Color::black());
    EXPECT_EQ(s->contentViewShadowOffset(), (kit::Size{0, 0}));
    EXPECT_DOUBLE_EQ(s->contentViewShadowOpacity(), 0.6);
    EXPECT_DOUBLE_EQ(s->contentViewShadowRadius(), 12);
    EXPECT_DOUBLE_EQ(s->contentViewScale(), 0.82);
    // The side controller's delegate is the application delegate, compared through the delegate
    // interface.
    EXPECT_EQ(s->delegate(), std::static_pointer_cast<kit::SideMenuDelegate>(world->app()));
    auto content = std::dynamic_pointer_cast<kit::NavigationController>(s->contentViewController());
    ASSERT_TRUE(content);
    // At start the content navigation stack holds exactly one controller, the home screen.
    ASSERT_EQ(content->viewControllers().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<MVHomeViewController>(content->topViewController()));
    EXPECT_TRUE(menu());
}

TEST_F(ShellTest, HomeLeftOpensTheMenuAndATapOnTheContentClosesIt) {
    openMenu();
    world->driver().expect("超级合伙人");
    EXPECT_EQ(menu()->view()->backgroundColor(), hex("313030"));
    // While the menu is open, a view over the content catches taps; tapping it closes the menu.
    auto catcher = side()->contentTapView();
    ASSERT_TRUE(catcher);
    world->driver().tapView(*catcher);
    settle();
    EXPECT_FALSE(side()->isLeftMenuVisible());
}

TEST_F(ShellTest, RowsTheirLookAndLayout) {
    openMenu();
    auto table = menu()->tableView();
    // With the scaling below, the expected table frame comes to about (0, 58.72, 292.97, 352.29).
    ASSERT_TRUE(table);
    // (0, 50, 250, 300) on the 320 x 568 grid, at 375 x 667.
    expectRect(table->frame(), {0, 50 * 667.0 / 568, 250 * 375.0 / 320, 300 * 667.0 / 568});
    EXPECT_EQ(table->backgroundColor(), hex("313030"));
    EXPECT_EQ(table->separatorStyle(), kit::TableViewSeparatorStyle::None);
    EXPECT_FALSE(table->bounces());
    EXPECT_FALSE(table->isOpaque());
    // Three rows exist, and all three fit on screen at once.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_EQ(table->visibleCells().size(), 3u);

    // Each row gives its top label, its bottom label and the name of its icon image.
    const char* rows[3][3] = {{"首页", "Home", "left_home"},
                              {"我的账户", "Account", "left_myaccount"},
                              {"超级合伙人", "Partner", "super_partner"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto cell =
            std::dynamic_pointer_cast<MVLeftMenuCell>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(r, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "leftMenuCell");
        EXPECT_EQ(cell->topLabel()->text(), rows[r][0]);
        EXPECT_EQ(cell->bottomLabel()->text(), rows[r][1]);
        EXPECT_EQ(cell->iconView()->image()->name(), rows[r][2]);
        // The icon is not a placeholder, so the named image was found.
        EXPECT_FALSE(cell->iconView()->image()->isPlaceholder());
        EXPECT_EQ(cell->topLabel()->font().name(), "HiraKakuProN-W3");
        EXPECT_DOUBLE_EQ(cell->topLabel()->font().size(), 15);     // 375 x 30 / 750
        EXPECT_DOUBLE_EQ(cell->bottomLabel()->font().size(), 14);  // 375 x 28 / 750
        EXPECT_EQ(cell->selectionStyle(), kit::TableViewCellSelectionStyle::None);
        EXPECT_EQ(cell->backgroundColor(), kit::Color::clear());
        EXPECT_EQ(cell->contentView()->backgroundColor(), hex("313030"));
        // The 750 x 1334 grid at 375 x 667 is half size.
        expectRect(cell->iconView()->frame(), {28, 3.5, 62.5, 62.5});
        // Both labels start at x 104.5 and are 151 wide on this screen, which is 209 and 302 on
        // the 750-wide grid.
        expectRect(cell->topLabel()->frame(), {104.5, 19.5, 151, 21});
        expectRect(cell->bottomLabel()->frame(), {104.5, 42.5, 151, 16});
        // Both texts must actually be visible on screen, not merely set on the labels.
        world->driver().expect(rows[r][0]);
        world->driver().expect(rows[r][1]);
    }
}

// Row height is the screen height times 192 over 1334: 667 gives exactly 96, 568 gives about
// 81.75, and 736 gives about 105.94.
TEST(MenuRowHeightTest, RowHeightIsScreenHeightTimes192Over1334) {
    struct Case {
        kit::Size device;
        double height;
    };
    // A 480-point-high screen counts as 568.
    for (const Case& c : {Case{{320, 480}, 81.75}, Case{{320, 568}, 81.75}, Case{{375, 667}, 96},
                          Case{{414, 736}, 736 * 192 / 1334.0}}) {
        SCOPED_TRACE(c.device.height);
        AppWorld world(AppWorldOptions{.device = c.device});
        world.launch();
        auto side = std::dynamic_pointer_cast<kit::SideMenuController>(world.window().rootViewController());
        auto menu = std::dynamic_pointer_cast<MVLeftMenuController>(side->leftMenuViewController());
        // Loading the view builds the table without opening the menu, so the row rectangles can be
        // read.
        menu->loadViewIfNeeded();
        EXPECT_NEAR(menu->tableView()->rectForRowAtIndexPath(kit::IndexPath::forRow(1, 0)).height(), c.height, 0.01);
        // Rows 0 and 1 have the same height, so row 2 starts at twice the height; the tolerance
        // doubles because two heights are summed.
        EXPECT_NEAR(menu->tableView()->rectForRowAtIndexPath(kit::IndexPath::forRow(2, 0)).y(), 2 * c.height, 0.02);
    }
}

TEST_F(ShellTest, PressingARowDarkensItWithoutSelectingIt) {
    openMenu();
    auto table = menu()->tableView();
    table->visibleCells();
    auto cell = std::dynamic_pointer_cast<MVLeftMenuCell>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    // While a touch rests on a row, its content turns a darker grey.
    table->beginRowTouch(kit::IndexPath::forRow(1, 0));
    EXPECT_EQ(cell->contentView()->backgroundColor(), hex("2A2A2A"));
    table->cancelRowTouch();
    // Cancelling the touch restores the menu's own background colour.
    EXPECT_EQ(cell->contentView()->backgroundColor(), hex("313030"));
    world->driver().tap("首页");
    settle();
    // After a tap no row stays selected, so the rows never show a selection.
    EXPECT_FALSE(menu()->tableView()->indexPathForSelectedRow());
}

// Row x signed in: "首页" always builds a new home stack and hides the menu,
// "我的账户" does so with my account when signed in. Signed out, the other two
// rows open the login gate over the menu; the commissions, not built yet,
// leave content and menu as they are.
TEST_F(ShellTest, RowsBySignedInState) {
    struct Case {
        const char* row;
        bool signedIn;
        const char* switchesTo;  // null: the content stays
        bool gate;
    };
    const Case cases[] = {
        {"首页", false, "MVHomeViewController", false},
        {"首页", true, "MVHomeViewController", false},
        {"我的账户", false, nullptr, true},
        {"我的账户", true, "MVMyAccountController", false},
        {"超级合伙人", false, nullptr, true},
        {"超级合伙人", true, "MVCommissionsController", false},
    };
    // Not the first visit: the partner programme's rules do not open by themselves.
    world->defaults().set("firstEnterCommissions", true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.signedIn ? " signed in" : " signed out"));
        // A signed-out case removes the stored user, which leaves the app signed out.
        if (c.signedIn) world->signIn();
        else world->defaults().remove("user");
        // Past the notice the last home's requests raised on this bare service:
        // it lies over the first row.
        settle(3);
        // A deeper stack first, so a switch visibly returns to a fresh root.
        auto oldContent = std::dynamic_pointer_cast<kit::NavigationController>(side()->contentViewController());
        // The old root is kept to prove that a switch builds a new root and does not just pop back
        // to the old one.
        auto oldRoot = oldContent->viewControllers().front();
        // A plain controller is pushed without animation so the stack is two deep before the tap.
        oldContent->pushViewController(std::make_shared<kit::ViewController>(), false);
        side()->presentLeftMenuViewController(true);
        settle();

        world->driver().tap(c.row);
        settle();
        auto content = std::dynamic_pointer_cast<kit::NavigationController>(side()->contentViewController());
        // The login gate, when shown, is presented over the window's root.
        auto presented = world->window().rootViewController()->presentedViewController();
        if (c.gate) {
            ASSERT_TRUE(presented);
            world->driver().expectScreen("MVCheckCellController");
            // The gate is dismissed so the next case starts with nothing presented.
            presented->dismissViewControllerAnimated(false);
            world->driver().settle();
        } else {
            EXPECT_FALSE(presented);
        }
        if (c.switchesTo) {
            // A switch replaces the whole navigation controller, holding one new root of the
            // expected class, and hides the menu.
            EXPECT_NE(content, oldContent);
            ASSERT_EQ(content->viewControllers().size(), 1u);
            EXPECT_EQ(content->topViewController()->className(), c.switchesTo);
            EXPECT_NE(content->topViewController(), oldRoot);
            EXPECT_FALSE(side()->isLeftMenuVisible());
            world->driver().expectScreen(c.switchesTo);
        } else {
            EXPECT_EQ(content, oldContent);
            EXPECT_TRUE(side()->isLeftMenuVisible());
            // Back to a clean state for the next case.
            side()->hideMenuViewController(false);
            content->popToRootViewControllerAnimated(false);
            settle();
        }
    }
}

// Swipe-back does nothing at the root of the content stack.
TEST_F(ShellTest, EdgeSwipeAtTheRootLeavesHome) {
    // The drag starts two points from the left edge and moves right in 12 steps, the motion of a
    // swipe back.
    world->driver().drag({2, 300}, {300, 300}, 12);
    settle();
    world->driver().expectScreen("MVHomeViewController");
    auto content = std::dynamic_pointer_cast<kit::NavigationController>(side()->contentViewController());
    // The stack still holds only the home screen.
    EXPECT_EQ(content->viewControllers().size(), 1u);
}

}  // namespace
