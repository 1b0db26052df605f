/*
 * Drives the app's base screen controllers through a real navigation stack in a visible window and
 * checks what they build and how they respond to the platform's appearance callbacks. The
 * BaseScreens fixture puts a counting Screen at the root of a navigation controller, so every push
 * and pop runs the will/did appear and disappear callbacks on both screens. The tests cover the
 * bar-button builder, navigation bar and title styling, the back button and swipe-back flag, and
 * the table screen. They also cover what leaving a screen removes: the waiting indicator, the
 * notices and the usage-statistics page records. Animated pushes and pops need finishTransition
 * before their did-callbacks have run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/FieldPaste.h"
#include "app/MVBaseTableViewController.h"
#include "app/Service.h"
#include "app/ZTBaseController.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/Application.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "VocabFixture.h"

namespace {

using Opt = std::optional<std::string>;

// Counts what screens override.
class Screen : public ZTBaseController {
public:
    int rightClicks = 0;
    // Calls the base handler first so its own behaviour still runs, then counts, so a test can
    // tell that a tap reached the override.
    void rightItemClick() override {
        ZTBaseController::rightItemClick();
        ++rightClicks;
    }
};

// Adds nothing, so checks on it see the base table screen's own behaviour through a subclass.
class TableScreen : public MVBaseTableViewController {};

class BaseScreens : public VocabFixture {
protected:
    std::shared_ptr<Screen> root = std::make_shared<Screen>();
    std::shared_ptr<kit::NavigationController> nav;

    // Making the window key and visible puts the root on screen, so the root has already begun its
    // page once before any test body runs; the page counts below depend on that.
    void SetUp() override {
        VocabFixture::SetUp();
        root->setTitle("首页");
        nav = std::make_shared<kit::NavigationController>(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
    }
    // Reads the shared statistics singleton, so the count includes the root's appearance from
    // SetUp as well as anything a test pushes or pops.
    static std::size_t pageEvents(kit::UsageStatistics::EventKind kind) {
        std::size_t n = 0;
        for (auto& e : kit::UsageStatistics::shared().events())
            if (e.kind == kind && e.name == "PageOne") ++n;
        return n;
    }
};

// One builder input set: the four optional title and image arguments, and whether a left and a
// right bar item should end up installed.
struct BuilderCase {
    Opt leftTitle, leftImage, rightTitle, rightImage;
    bool leftItem, rightItem;
};

TEST_F(BaseScreens, BarButtonBuilderTable) {
    // std::nullopt means the argument is absent; an engaged value, even an empty string, counts as
    // given and installs its side's item.
    const BuilderCase cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, false},
        {std::nullopt, "common_back_gray", std::nullopt, std::nullopt, true, false},
        {"取消", std::nullopt, std::nullopt, std::nullopt, true, false},
        {std::nullopt, std::nullopt, "说明", std::nullopt, false, true},
        {std::nullopt, std::nullopt, std::nullopt, "", false, true},  // an empty name still counts
        {"", std::nullopt, std::nullopt, "common_back_gray", true, true},
    };
    for (const auto& c : cases) {
        auto s = std::make_shared<Screen>();
        s->createNavLeftItemWithTitle(c.leftTitle, c.leftImage, c.rightTitle, c.rightImage);
        // Both buttons are built whatever the inputs; only whether they are installed as bar items
        // varies.
        ASSERT_NE(s->leftNavBtn(), nullptr);
        ASSERT_NE(s->rightNavBtn(), nullptr);
        auto left = s->navigationItem()->leftBarButtonItem();
        auto right = s->navigationItem()->rightBarButtonItem();
        EXPECT_EQ(left != nullptr, c.leftItem);
        EXPECT_EQ(right != nullptr, c.rightItem);
        if (left) {
            EXPECT_EQ(left->customView(), s->leftNavBtn());
        }
        if (right) {
            EXPECT_EQ(right->customView(), s->rightNavBtn());
        }
        // Without a left title the left button keeps a fixed 40 by 40 frame; a titled one is sized
        // to its text instead.
        if (!c.leftTitle) {
            EXPECT_EQ(s->leftNavBtn()->frame(), kit::Rect(0, 0, 40, 40));
        }
        // An empty image name installs the right item but gives its button no image.
        if (c.rightImage && c.rightImage->empty()) {
            EXPECT_EQ(s->rightNavBtn()->image(), nullptr);
        }
    }
}

TEST_F(BaseScreens, TitledButtonIsWhiteFifteenPointAndFitsItsTitle) {
    // With a left title and a right image, the left button's width must follow the title's width
    // in the 15-point system font, within 2 points, not the 40 used for untitled buttons.
    root->createNavLeftItemWithTitle("取消全部委托", std::nullopt, std::nullopt, "common_back_gray");
    auto b = root->leftNavBtn();
    EXPECT_EQ(b->titleLabel()->font(), kit::Font::system(15));
    EXPECT_EQ(b->titleColor(kit::ControlStateNormal), kit::Color::white());
    EXPECT_NE(b->frame().width(), 40);
    EXPECT_NEAR(b->frame().width(), kit::Font::system(15).widthOfText("取消全部委托"), 2);
    EXPECT_EQ(root->rightNavBtn()->contentHorizontalAlignment(), kit::ContentHorizontalAlignment::Right);
    EXPECT_EQ(root->rightNavBtn()->imageView()->contentMode(), kit::ContentMode::ScaleAspectFit);
}

TEST_F(BaseScreens, LeftPopsRightDoesNothingByDefault) {
    auto next = std::make_shared<Screen>();
    next->createNavLeftItemWithTitle(std::nullopt, "common_back_gray", "完成", std::nullopt);
    nav->pushViewController(next, false);
    // Tapping right reaches the overridden rightItemClick once and leaves both screens on the
    // stack.
    next->rightNavBtn()->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_EQ(next->rightClicks, 1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The left button pops, and the stack only shrinks after finishTransition completes the pop.
    next->leftNavBtn()->sendActions(kit::ControlEventTouchUpInside);
    nav->finishTransition();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreens, NavigationStyleAppliedOnAppearance) {
    auto next = std::make_shared<Screen>();
    next->setTitle("我的账户");
    nav->pushViewController(next, false);
    // The bar is restyled when the pushed screen appears: opaque, with its tint and title colours
    // built from hex strings.
    auto bar = nav->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), ZTColor_hexValue::colorWithHexString("313030"));
    EXPECT_EQ(bar->titleTextAttributes().color, ZTColor_hexValue::colorWithHexString("2F3853"));
    // The title is a custom label view sized to the bold 18-point text, within 2 points.
    auto title = std::dynamic_pointer_cast<kit::Label>(next->navigationItem()->titleView());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "我的账户");
    EXPECT_EQ(title->font(), kit::Font::boldSystem(18));
    EXPECT_EQ(title->textColor(), kit::Color::white());
    EXPECT_NEAR(title->frame().width(), kit::Font::boldSystem(18).widthOfText("我的账户"), 2);
    // A title changed while shown waits for the next appearance.
    next->setTitle("账户");
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(next->navigationItem()->titleView())->text(), "我的账户");
    // Appearance also switches the shared application's status bar to light content.
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);
}

TEST_F(BaseScreens, LeavingTakesIndicatorAndNoticesAwayAndLogsThePage) {
    auto next = std::make_shared<Screen>();
    nav->pushViewController(next, false);
    // After the push the page is open once: the root ended it and the pushed screen began it.
    EXPECT_EQ(kit::UsageStatistics::shared().openPages().at("PageOne"), 1);
    Service::showWaitingProgressView();
    Service::showErrorWithMsg("余额不足");
    ASSERT_EQ(notices().size(), 1u);
    ASSERT_TRUE(MVWaitingIndicator::isVisible());
    // Popping takes away both the indicator and the notice that were shown on the pushed screen.
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_TRUE(notices().empty());
    // Root and pushed screen each begin and end the one page name.
    EXPECT_EQ(pageEvents(kit::UsageStatistics::EventKind::PageBegin), 3u);
    EXPECT_EQ(pageEvents(kit::UsageStatistics::EventKind::PageEnd), 2u);
}

// A screen that ends the editing as it leaves does so once its notices are
// gone: a word still being composed that the field refuses is told, and seen.
TEST_F(BaseScreens, AWordRefusedAsAScreenLeavesIsStillTold) {
    // Switches on notices for input that a field refuses.
    FieldPaste::tellRefusals();
    auto next = std::make_shared<ZTBaseController>(ScreenOptions{.endsEditingOnLeave = true});
    nav->pushViewController(next, false);
    auto field = std::make_shared<kit::TextField>(kit::Rect(20, 100, 200, 40));
    // A limit of 2 with 3 composed characters makes the commit on leaving a refusal.
    field->setMaxLength(2);
    next->view()->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    Service::showErrorWithMsg("余额不足");
    kit::textinput::compose("abc");
    // Leaving removes the earlier error notice and ends editing. The single notice left is the
    // refusal, so it must be posted after the removal.
    nav->popViewControllerAnimated(false);
    EXPECT_FALSE(field->isFirstResponder());
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0]->content(), FieldPaste::kInputTooLongNotice);
}

TEST_F(BaseScreens, PushedScreenKeepsTheIndicatorItShowsWhileAppearing) {
    // The platform's order: the old screen's willDisappear runs before the new
    // one's willAppear, so a request started in willAppear keeps its indicator.
    class Loading : public ZTBaseController {
        // Runs during an animated push, while the root is going through its disappearance; the
        // indicator shown here must still be visible after finishTransition.
        void viewWillAppear(bool animated) override {
            ZTBaseController::viewWillAppear(animated);
            showWaitingView();
        }
    };
    nav->pushViewController(std::make_shared<Loading>(), true);
    nav->finishTransition();
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
}

TEST_F(BaseScreens, ShowBackButtonAndSwipeFlag) {
    // Only the left image is given; the remaining arguments take their defaults.
    root->createNavLeftItemWithTitle(std::nullopt, "common_back_gray");
    root->setShowBackButton(false);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), nullptr);
    root->setShowBackButton(true);
    auto item = root->navigationItem()->leftBarButtonItem();
    ASSERT_NE(item, nullptr);
    // The restored item wraps a 25 by 25 view, not the 40 by 40 builder button.
    EXPECT_EQ(item->customView()->frame().size, (kit::Size{25, 25}));

    auto gesture = nav->interactivePopGestureRecognizer();
    EXPECT_TRUE(root->isNeedGesture());
    EXPECT_TRUE(gesture->isEnabled());
    // The flag drives the navigation controller's single pop gesture directly, so it affects the
    // whole stack.
    root->setIsNeedGesture(false);
    EXPECT_FALSE(gesture->isEnabled());
    auto next = std::make_shared<Screen>();
    nav->pushViewController(next, false);  // its load turns it on again for the whole stack
    EXPECT_TRUE(gesture->isEnabled());
}

TEST_F(BaseScreens, TableBaseLooksAndLeaves) {
    auto table = std::make_shared<TableScreen>();
    nav->pushViewController(table, false);
    auto tv = table->tableView();
    // Bottom inset of 64, its own background colour and no separators.
    EXPECT_EQ(tv->contentInset(), (kit::EdgeInsets{0, 0, 64, 0}));
    EXPECT_EQ(tv->backgroundColor(), ZTColor_hexValue::colorWithHexString("F3F3F3"));
    EXPECT_EQ(tv->separatorStyle(), kit::TableViewSeparatorStyle::None);
    EXPECT_EQ(nav->navigationBar()->barTintColor(), ZTColor_hexValue::colorWithHexString("313030"));
    // A subclass with no overrides still reports the base class name.
    EXPECT_EQ(table->className(), "MVBaseTableViewController");

    Service::showWaitingProgressView();
    Service::showErrorWithMsg("网络异常");
    nav->popViewControllerAnimated(true);
    // willDisappear removes the notices; the indicator goes at didDisappear.
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    nav->finishTransition();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(kit::UsageStatistics::shared().openPages().at("PageOne"), 1);  // the root's
}

}  // namespace
