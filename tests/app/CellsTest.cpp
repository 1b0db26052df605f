/*
 * Lays out the app's table cells and checks the frames, fonts, colours and accessory views they
 * set up. It covers how icon and lever cells keep a common icon box, how accessory arrows come and
 * go across reuse, and how the input cell takes its model texts. Cells are sized with laidOut,
 * which sets a frame and forces layout, so most expectations read frames computed during layout.
 * Scaled frames are written as design values times screen width over 750 or 320 and height over
 * 1334 or 568; on 320-wide screens the 480-high case uses 568.
 */
#include <gtest/gtest.h>

#include "app/MVCellModel.h"
#include "app/MVIconCell.h"
#include "app/MVInputCell.h"
#include "app/MVLabelCell.h"
#include "app/MVLeverCell.h"
#include "app/MVRigntInputCell.h"
#include "app/MVThinerLabelCell.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "VocabFixture.h"

namespace {

using Cells = VocabFixture;

// Sets the cell's frame and runs layout at once, returning the same cell so the caller can chain
// on it.
template <class Cell>
std::shared_ptr<Cell> laidOut(std::shared_ptr<Cell> cell, double width, double height) {
    cell->setFrame({0, 0, width, height});
    cell->layoutIfNeeded();
    return cell;
}

TEST_F(Cells, IconCellDividerAndArrowOn375) {
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "row");
    cell->textLabel()->setText("银行卡");
    cell->detailTextLabel()->setText("工商银行");
    cell->setDeviderLineColor(ZTColor_hexValue::colorWithHexString("333333"));
    laidOut(cell, 375, 50);
    EXPECT_EQ(cell->textLabel()->font(), kit::Font::named("HiraKakuProN-W3", 16));
    EXPECT_EQ(cell->textLabel()->textColor(), ZTColor_hexValue::colorWithHexString("e7e7e7"));
    EXPECT_EQ(cell->detailTextLabel()->textColor(), ZTColor_hexValue::colorWithHexString("959595"));
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCellSelectionStyle::None);
    // The divider is inset 15 from the left and runs to the right edge, 375-15 = 360 wide, half a
    // point thick at the bottom, 50-0.5 = 49.5.
    expectRectNear(cell->deviderLine()->frame(), {15, 49.5, 360, 0.5});
    EXPECT_FALSE(cell->deviderLine()->isHidden());
    const double detailX = cell->detailTextLabel()->frame().x();
    // No arrow view is in the hierarchy until an accessory flag is set.
    EXPECT_EQ(cell->indicatorView()->superview(), nullptr);

    cell->setShowGrayAccssory(true);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->indicatorView()->superview(), cell->contentView());
    EXPECT_EQ(cell->indicatorView()->image()->name(), "common_cell_accessory_gray");
    // The 7 by 13 arrow ends 14 points from the right edge (354+7 = 361) and is centred vertically
    // at (50-13)/2 = 18.5; the detail label moves 20 points left to make room.
    expectRectNear(cell->indicatorView()->frame(), {354, 18.5, 7, 13});
    EXPECT_NEAR(cell->detailTextLabel()->frame().x(), detailX - 20, 1e-6);

    // Type 1 gives a full-width divider; type 2 hides it.
    cell->setCellType(1);
    cell->layoutIfNeeded();
    expectRectNear(cell->deviderLine()->frame(), {0, 49.5, 375, 0.5});
    cell->setCellType(2);
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->deviderLine()->isHidden());
}

// Rows with icons of other sizes (50 pt, 34 pt, 22 pt) line up: the same icon box, the same title start.
TEST_F(Cells, IconCellsWithAnIconSideLineUpWhateverTheImageSize) {
    auto row = [](const char* image, bool lever) {
        // MVLeverCell is usable as an MVIconCell, so the same checks run on both kinds of row.
        std::shared_ptr<MVIconCell> cell = lever ? std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, "r")
                                                 : std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "r");
        cell->textLabel()->setText("验证码");
        cell->imageView()->setImage(kit::Image::named(image));
        // Setting the icon side fixes a 22 by 22 image box, so positions must match whatever the
        // image's own size is.
        cell->setIconSide(MVIconCell::kIconSide);
        return laidOut(cell, 375, 55);
    };
    for (bool lever : {false, true}) {
        SCOPED_TRACE(lever ? "lever row" : "icon row");
        const auto small = row("recharge_bankcard", lever);
        for (const char* image : {"login_code", "withdrawals"}) {
            SCOPED_TRACE(image);
            const auto big = row(image, lever);
            EXPECT_EQ(big->imageView()->frame().size, (kit::Size{22, 22}));
            EXPECT_NEAR(big->imageView()->frame().x(), small->imageView()->frame().x(), 1e-6);
            EXPECT_NEAR(big->textLabel()->frame().x(), small->textLabel()->frame().x(), 1e-6);
        }
    }
}

TEST_F(Cells, IconCellDividerClearUntilColoured) {
    // A default-built cell shows its divider, but it stays transparent until a colour is set.
    auto cell = laidOut(std::make_shared<MVIconCell>(), 375, 44);
    EXPECT_FALSE(cell->deviderLine()->isHidden());
    EXPECT_TRUE(cell->deviderLine()->backgroundColor().isClear());
}

TEST_F(Cells, IconCellArrowAddedAndRemovedOnReuse) {
    kit::TableView table({0, 0, 375, 600});
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, "icon");
    cell->detailTextLabel()->setText("去设置");
    laidOut(cell, 375, 50);
    const double plainX = cell->detailTextLabel()->frame().x();
    cell->setShowBlueAccssory(true);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->indicatorView()->image()->name(), "common_cell_accessory");
    EXPECT_LT(cell->detailTextLabel()->frame().x(), plainX);
    // The next row of the screen wants no arrow.
    cell->prepareForReuse();
    cell->setShowBlueAccssory(false);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->indicatorView()->superview(), nullptr);
    EXPECT_NEAR(cell->detailTextLabel()->frame().x(), plainX, 1e-6);
    // Both on, one off: the other's arrow stays.
    cell->setShowBlueAccssory(true);
    cell->setShowGrayAccssory(true);
    cell->setShowGrayAccssory(false);
    EXPECT_EQ(cell->indicatorView()->superview(), cell->contentView());
    EXPECT_EQ(cell->indicatorView()->image()->name(), "common_cell_accessory");
}

TEST_F(Cells, LeverCellLabelsAtFixedHeights) {
    struct Case {
        kit::Size screen;
        double labelY, imageY;
    };
    // Label y is 50 and image y is 40 on the 1334 grid. On both 320-wide screens the height used
    // is 568, giving 50*568/1334; on 375 by 667, 50*667/1334 = 25 and 40*667/1334 = 20.
    for (Case c : {Case{{320, 480}, 50 * 568 / 1334.0, 40 * 568 / 1334.0}, Case{{320, 568}, 50 * 568 / 1334.0, 40 * 568 / 1334.0},
                   Case{{375, 667}, 25, 20}}) {
        kit::Screen::setSize(c.screen);
        auto cell = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, "lever");
        cell->textLabel()->setText("杠杆");
        cell->detailTextLabel()->setText("5倍");
        cell->imageView()->setImage(kit::Image::named("common_red_point"));
        laidOut(cell, c.screen.width, 80);
        EXPECT_NEAR(cell->textLabel()->frame().y(), c.labelY, 1e-6);
        EXPECT_NEAR(cell->detailTextLabel()->frame().y(), c.labelY, 1e-6);
        EXPECT_NEAR(cell->imageView()->frame().y(), c.imageY, 1e-6);
    }
}

TEST_F(Cells, InputCellFramesAndRightView) {
    kit::Screen::setSize({320, 480});
    auto cell = laidOut(std::make_shared<MVInputCell>(), 320, 60);
    // On 320 by 480 the grid heights use 568, and x is 30*320/750 = 12.8.
    expectRectNear(cell->iconView()->frame(), {12.8, 45 * 568 / 1334.0, 50 * 320 / 750.0, 50 * 568 / 1334.0});
    expectRectNear(cell->textField()->frame(), {105 * 320 / 750.0, 50 * 568 / 1334.0, 500 * 320 / 750.0, 40 * 568 / 1334.0});
    // The right label keeps its 320-grid design frame unscaled on a 320-wide screen.
    expectRectNear(cell->rightLabel()->frame(), {160, 0, 150, 55.8});
    EXPECT_EQ(cell->textField()->className(), "MVTextField");
    EXPECT_EQ(cell->backgroundColor(), kit::Color::black());
    auto unit = std::make_shared<kit::Label>();
    // A custom right view replaces the right label in the content view.
    cell->setRightView(unit);
    EXPECT_EQ(cell->rightLabel()->superview(), nullptr);
    EXPECT_EQ(unit->superview(), cell->contentView());
}

TEST_F(Cells, LabelCellsAndAccessory) {
    auto cell = laidOut(std::make_shared<MVLabelCell>(), 375, 56);
    expectRectNear(cell->rightLabel()->frame(), {160 * 375 / 320.0, 10 * 667 / 568.0, 150 * 375 / 320.0, 46.2 * 667 / 568.0});
    cell->setShowAccessoary(true);
    cell->setShowAccessoary(false);  // only stores the flag
    EXPECT_FALSE(cell->showAccessoary());
    ASSERT_NE(cell->accessoaryView(), nullptr);
    // The accessory view stays once added, and the right label keeps the narrower frame: 150 down
    // to 130 wide and 46.2 down to 42 high on the 320 grid, scaled to 375 by 667.
    EXPECT_EQ(cell->accessoaryView()->superview(), cell->contentView());
    expectRectNear(cell->rightLabel()->frame(), {160 * 375 / 320.0, 10 * 667 / 568.0, 130 * 375 / 320.0, 42 * 667 / 568.0});

    auto thin = std::make_shared<MVThinerLabelCell>();
    // These frames come from construction alone, without laidOut.
    expectRectNear(thin->leftLabel()->frame(), {25 * 375 / 320.0, 0, 150 * 375 / 320.0, 32 * 667 / 568.0});
    EXPECT_EQ(thin->rightLabel()->textAlignment(), kit::TextAlignment::Right);
}

TEST_F(Cells, RightInputCellKeepsItsTextsForEmptyModelTexts) {
    kit::TableView table({0, 0, 375, 600});
    // Built from the table, with its class name as the reuse identifier.
    auto cell = MVRigntInputCell::cellWithTableView(table);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "MVRigntInputCell");
    auto model = std::make_shared<MVRightInputCellModel>();
    model->indexString = "持卡人";
    model->inputPlaceHolderString = "请输入姓名";
    cell->setRightInputCellModel(model);
    EXPECT_EQ(cell->indexLabel()->text(), "持卡人");
    // Empty, (null) and blank model texts keep the label and placeholder from the previous model.
    for (const char* empty : {"", "(null)", "  "}) {
        auto next = std::make_shared<MVRightInputCellModel>();
        next->indexString = empty;
        cell->setRightInputCellModel(next);
        EXPECT_EQ(cell->indexLabel()->text(), "持卡人");
        EXPECT_EQ(cell->inputTextField()->placeholder(), "请输入姓名");
    }
    laidOut(cell, 375, 65);
    // At 375 by 65 the field starts at 200 and ends 12.5 points from the right edge: 200+162.5 =
    // 362.5.
    expectRectNear(cell->inputTextField()->frame(), {200, 25, 162.5, 17.5});
}

TEST_F(Cells, CellModelFactories) {
    auto a = MVCellModel::modelWithPlaceHolder("请输入验证码", kit::Image::named("common_red_point"));
    EXPECT_EQ(a->placeHolder, "请输入验证码");
    EXPECT_NE(a->icon, nullptr);
    auto b = MVCellModel::modelWithTipText("提示", "标题", "内容");
    // Joining the three texts in order checks that each one landed in its own field.
    EXPECT_EQ(b->tipText + b->titleText + b->contentText, "提示标题内容");
}

}  // namespace
