// Draws the shared rows, buttons and small views on two screens and writes
// them to build/vocab_cells.png and build/vocab_buttons.png for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/KDNoDataView.h"
#include "app/MVFinishBtn.h"
#include "app/MVHeaderView.h"
#include "app/MVIconCell.h"
#include "app/MVInputCell.h"
#include "app/MVLabelCell.h"
#include "app/MVLeverCell.h"
#include "app/MVNextButton.h"
#include "app/MVNextView.h"
#include "app/MVRightButton.h"
#include "app/MVRigntInputCell.h"
#include "app/MVSearchBar.h"
#include "app/MVThinerLabelCell.h"
#include "app/MVTitleView.h"
#include "app/MVTopButton.h"
#include "app/MVYellowBtn.h"
#include "app/UIButtonAmount.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTBaseController.h"
#include "app/ZTColor_hexValue.h"
#include "app/ZTVerticalAlignmentLabel.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/NavigationController.h"
#include "VocabFixture.h"

namespace {

// Converts a hex string with the app's own colour helper; the screens paint with it and the tests
// check pixels against it, so both sides of a colour check go through the same conversion.
kit::Color hex(const char* t) { return ZTColor_hexValue::colorWithHexString(t); }

// Writes under the directory named by MARVOLT_SOURCE_DIR, or under the current directory when that
// variable is unset. It creates the build directory, parents included, before returning, so the
// snapshot has somewhere to write; create_directories does not fail when the directory already
// exists.
std::string outputPath(const std::string& name) {
    const char* src = std::getenv("MARVOLT_SOURCE_DIR");
    std::filesystem::path dir = std::filesystem::path(src ? src : ".") / "build";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Stacks the shared rows from the top of the view down, one under another. It keeps the first icon
// row as a member so CellsPicture can measure where that row's accessory lands.
class CellsScreen : public ZTBaseController {
public:
    std::shared_ptr<MVIconCell> icon;
    void viewDidLoad() override {
        ZTBaseController::viewDidLoad();
        setTitle("我的账户");
        createNavLeftItemWithTitle(std::nullopt, "common_back_gray", "说明", std::nullopt);
        view()->setBackgroundColor(hex("1D1D1D"));
        // Running top edge of the next row.
        double y = 0;
        // Gives each view the full screen width and height h at the current y, lays it out at
        // once, then moves y down by h. The order of the add calls is therefore the order on
        // screen: the icon row covers 0..50, the second icon row 50..100, the lever row 100..160,
        // and so on.
        auto add = [&](std::shared_ptr<kit::View> v, double h) {
            v->setFrame({0, y, kit::Screen::size().width, h});
            view()->addSubview(v);
            v->layoutIfNeeded();
            y += h;
        };
        // Kept as a member, unlike the other rows, because CellsPicture reads its indicator view.
        icon = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1);
        icon->textLabel()->setText("银行卡");
        icon->detailTextLabel()->setText("工商银行(6688)");
        icon->setDeviderLineColor(hex("333333"));
        icon->setShowGrayAccssory(true);
        add(icon, 50);
        auto icon2 = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1);
        icon2->textLabel()->setText("交易密码");
        icon2->detailTextLabel()->setText("修改");
        icon2->setDeviderLineColor(hex("333333"));
        icon2->setCellType(1);
        icon2->setShowBlueAccssory(true);
        add(icon2, 50);
        auto lever = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1);
        lever->textLabel()->setText("配资倍数");
        lever->detailTextLabel()->setText("5倍");
        lever->setDeviderLineColor(hex("333333"));
        add(lever, 60);
        auto input = std::make_shared<MVInputCell>();
        input->iconView()->setImage(kit::Image::named("searchbar_textfield_search_icon"));
        input->textField()->setPlaceholder("请输入充值金额");
        input->textField()->setTextColor(hex("E7E7E7"));
        input->rightLabel()->setText("元");
        add(input, 60);
        auto label = std::make_shared<MVLabelCell>();
        label->leftLabel()->setText("可用余额");
        setAmountWithYuan(*label->rightLabel(), "1234567.891");
        label->setShowAccessoary(true);
        add(label, 56);
        auto thin = std::make_shared<MVThinerLabelCell>();
        thin->leftLabel()->setText("手续费");
        thin->rightLabel()->setText("2.00元");
        add(thin, 32);
        auto right = std::make_shared<MVRigntInputCell>();
        auto model = std::make_shared<MVRightInputCellModel>();
        model->iconImageNameString = "common_red_point";
        model->indexString = "姓名";
        model->inputPlaceHolderString = "请输入真实姓名";
        right->setRightInputCellModel(model);
        add(right, 65);
        auto header = MVHeaderView::headerView();
        header->setTitles({"名称", "持仓", "成本", "盈亏"});
        add(header, scaleHeight(42.5));
        auto search = MVSearchBar::searchBar();
        search->setPlaceholder("输入城市名");
        add(search, 40);
        auto note = std::make_shared<ZTVerticalAlignmentLabel>();
        note->setVerticalAlignment(0);
        note->setTextColor(hex("959595"));
        note->setFont(kit::Font::named("HiraKakuProN-W3", 13));
        note->setText("顶端对齐的说明文字");
        add(note, 40);
    }
};

// Lays out the shared buttons and panels at fixed y offsets. It keeps the two yellow buttons and
// the finish button so ButtonsPicture can sample their colours.
class ButtonsScreen : public ZTBaseController {
public:
    // The bar style puts a plain title label in place at every appearance, so
    // a switch goes in after it.
    void viewWillAppear(bool animated) override {
        ZTBaseController::viewWillAppear(animated);
        auto title = MVTitleView::titleView();
        title->setLeftTitle("系统消息");
        title->setRightTitle("活动消息");
        title->setShowRightMark(true);
        // Runs on every appearance, after the base class has put its title in place, so this
        // switch is the title that stays.
        navigationItem()->setTitleView(title);
    }
    std::shared_ptr<MVFinishBtn> finish;
    // Both yellow buttons are built the same way; only yellowOn has changeNextBtnStyleWithIndex(1)
    // called on it. That call is the difference ButtonsPicture checks.
    std::shared_ptr<MVYellowBtn> yellowOff, yellowOn;
    void viewDidLoad() override {
        ZTBaseController::viewDidLoad();
        view()->setBackgroundColor(hex("000000"));
        const double W = kit::Screen::size().width;
        // Inset 15 on each side, hence the width W − 30.
        yellowOff = std::make_shared<MVYellowBtn>(kit::Rect(15, 15, W - 30, 45));
        yellowOff->setTitle("下一步", kit::ControlStateNormal);
        view()->addSubview(yellowOff);
        yellowOn = std::make_shared<MVYellowBtn>(kit::Rect(15, 70, W - 30, 45));
        yellowOn->setTitle("确认充值", kit::ControlStateNormal);
        yellowOn->changeNextBtnStyleWithIndex(1);
        view()->addSubview(yellowOn);
        finish = std::make_shared<MVFinishBtn>();
        setY(*finish, 130);
        finish->setTitle("完成", kit::ControlStateNormal);
        view()->addSubview(finish);
        auto next = std::make_shared<MVNextButton>();
        setY(*next, 195);
        setAmountWithYuan(*next, "19.999");
        view()->addSubview(next);
        for (int i = 0; i < 3; ++i) {
            // Three buttons, 60 wide, at x 30, 140 and 250 (30 + i × 110), each titled by its
            // index.
            auto top = std::make_shared<MVTopButton>(kit::Rect(30 + i * 110, 265, 60, 80));
            top->setImage(kit::Image::named("searchbar_textfield_search_icon"), kit::ControlStateNormal);
            top->setTitle(i == 0 ? "买入" : i == 1 ? "卖出" : "撤单", kit::ControlStateNormal);
            view()->addSubview(top);
        }
        auto more = std::make_shared<MVRightButton>(kit::Rect(15, 360, 120, 36));
        more->setTitle("查看规则", kit::ControlStateNormal);
        more->setTitleColor(hex("959595"), kit::ControlStateNormal);
        more->setImage(kit::Image::named("common_cell_accessory_gray"), kit::ControlStateNormal);
        view()->addSubview(more);
        // Spans y 400..490, and the empty-state view starts right at 490.
        auto panel = std::make_shared<MVNextView>(kit::Rect(0, 400, W, 90));
        panel->setBackgroundColor(hex("2f3853"));
        panel->nextBtn()->setTitle("立即申请", kit::ControlStateNormal);
        view()->addSubview(panel);
        auto empty = std::make_shared<KDNoDataView>();
        empty->setFrame({0, 490, W, 110});
        view()->addSubview(empty);
    }
};

// Each show<T> call builds a new screen, wraps it in a navigation controller and makes that the
// window's root. The fixture holds the controller in nav for the rest of the test.
class Gallery : public VocabFixture {
protected:
    std::shared_ptr<kit::NavigationController> nav;
    template <class T>
    std::shared_ptr<T> show() {
        auto screen = std::make_shared<T>();
        nav = std::make_shared<kit::NavigationController>(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Layout, then a 0.1 advance of the loop, let appearance and layout work settle before any
        // snapshot is taken.
        window->layoutIfNeeded();
        loop.advance(0.1);
        return screen;
    }
    // Reads the buffer at scale 2, the same scale both tests render at, so p is given in points.
    kit::Color pixel(const kit::PixelBuffer& b, kit::Point p) { return b.atPoint(p, 2); }
};

TEST_F(Gallery, CellsPicture) {
    auto screen = show<CellsScreen>();
    // The PNG is written for a person to look at; the checks below run on a second render to a
    // buffer.
    ASSERT_TRUE(kit::snapshotPng(*window, 2, outputPath("vocab_cells.png")));
    auto buffer = kit::renderToBuffer(*window, 2);
    // The bar is "313030" and the arrow sits at x 354..361 of the first row.
    EXPECT_EQ(pixel(buffer, {200, 30}), hex("313030"));
    // Converts the accessory's bounds to window coordinates. The expectation puts the first row's
    // top at window y 64 and centres the 13-high arrow in the 50-high row: (50 − 13) / 2 = 18.5.
    kit::Rect arrow = screen->icon->indicatorView()->convertRectTo(screen->icon->indicatorView()->bounds(), nullptr);
    expectRectNear(arrow, {354, 64 + 18.5, 7, 13});
}

TEST_F(Gallery, ButtonsPicture) {
    auto screen = show<ButtonsScreen>();
    ASSERT_TRUE(kit::snapshotPng(*window, 2, outputPath("vocab_buttons.png")));
    auto buffer = kit::renderToBuffer(*window, 2);
    // Despite its name, returns the point 4 right and 4 down from the view's top-left corner in
    // window coordinates.
    auto centreOf = [](const std::shared_ptr<kit::View>& v) {
        kit::Rect r = v->convertRectTo(v->bounds(), nullptr);
        return kit::Point{r.x() + 4, r.y() + 4};
    };
    // The plain yellow button and the one restyled with index 1 are expected to differ, and the
    // finish button is expected to match the restyled one.
    EXPECT_EQ(pixel(buffer, centreOf(screen->yellowOff)), hex("F99D9D"));
    EXPECT_EQ(pixel(buffer, centreOf(screen->yellowOn)), hex("FF4747"));
    EXPECT_EQ(pixel(buffer, centreOf(screen->finish)), hex("FF4747"));
}

}  // namespace
