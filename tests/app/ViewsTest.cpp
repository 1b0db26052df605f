/*
 * Checks the app's small views on the 375 x 667 window that VocabFixture opens, building each one
 * directly and reading back its frames, colours, selection and delegate calls. Frames that scale
 * with the screen are compared with expectRectNear, after kit::Screen::setSize where a test needs
 * another size. Expected colours go through the app's own hex parser, and the buttons'
 * notification observing is checked both by posting and by the observer count after a button is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVFinishBtn.h"
#include "app/MVHeaderView.h"
#include "app/MVNextButton.h"
#include "app/MVNextView.h"
#include "app/MVRightButton.h"
#include "app/MVSearchBar.h"
#include "app/MVTitleView.h"
#include "app/MVTopButton.h"
#include "app/MVYellowBtn.h"
#include "app/ZTColor_hexValue.h"
#include "app/ZTVerticalAlignmentLabel.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TextField.h"
#include "VocabFixture.h"

namespace {

using Views = VocabFixture;

// Parses with the app's own hex-string parser, so an expected colour is whatever the app makes of
// that string.
kit::Color hex(const char* t) { return ZTColor_hexValue::colorWithHexString(t); }

// Walks one button through a style sequence: it starts untouchable in F99D9D, style 1 makes it
// touchable in FF4747 with an FF6464 highlight, style 2 changes nothing, and style 0 brings back
// F99D9D and no touches while style 1's highlight image stays.
TEST_F(Views, YellowButtonStyles) {
    MVYellowBtn button(kit::Rect(0, 0, 300, 45));
    EXPECT_DOUBLE_EQ(button.cornerRadius(), 3);
    EXPECT_TRUE(button.clipsToBounds());
    EXPECT_EQ(button.titleLabel()->font(), kit::Font::named("Hiragino Kaku Gothic ProN", 18));
    struct Step {
        int style;
        bool touches;
        const char* normal;
        const char* highlighted;  // nullptr: none of its own
    };
    // Style 2 changes nothing: the row before it still holds.
    const Step steps[] = {{-1, false, "F99D9D", nullptr}, {1, true, "FF4747", "FF6464"},
                          {2, true, "FF4747", "FF6464"}, {0, false, "F99D9D", "FF6464"}};
    for (const auto& s : steps) {
        if (s.style >= 0) button.changeNextBtnStyleWithIndex(s.style);
        SCOPED_TRACE(s.style);
        EXPECT_EQ(button.isUserInteractionEnabled(), s.touches);
        // The backgrounds are 1 x 1 single-colour images, so the colour at the origin is the whole
        // image.
        EXPECT_EQ(button.backgroundImage(kit::ControlStateNormal)->colorAt({0, 0}), hex(s.normal));
        EXPECT_EQ(button.backgroundImage(kit::ControlStateNormal)->size(), (kit::Size{1, 1}));
        EXPECT_EQ(button.titleColor(kit::ControlStateNormal), hex("F3F3F3"));
        if (s.highlighted) {
            EXPECT_EQ(button.backgroundImage(kit::ControlStateHighlighted)->colorAt({0, 0}), hex(s.highlighted));
        }
    }
}

// The button reacts to any field's text change, with no filter on the sender: one post from an
// unrelated field gives it the style-1 look, and a second leaves it enabled rather than toggling
// it.
TEST_F(Views, YellowButtonEnablesAtAnyTextChangeAndStaysEnabled) {
    MVYellowBtn button(kit::Rect(0, 0, 300, 45));
    kit::TextField elsewhere;  // a field of some other screen
    kit::NotificationCenter::defaultCenter().post(kit::TextFieldTextDidChangeNotification, &elsewhere);
    EXPECT_TRUE(button.isUserInteractionEnabled());
    EXPECT_EQ(button.backgroundImage(kit::ControlStateNormal)->colorAt({0, 0}), hex("FF4747"));
    kit::NotificationCenter::defaultCenter().post(kit::TextFieldTextDidChangeNotification, &elsewhere);
    EXPECT_TRUE(button.isUserInteractionEnabled());
}

// Building and destroying a button must leave the observer count where it was; the post afterwards
// must then reach no destroyed button.
TEST_F(Views, YellowButtonStopsObservingWhenGone) {
    auto before = kit::NotificationCenter::defaultCenter().observerCount();
    { MVYellowBtn button(kit::Rect(0, 0, 100, 30)); }
    EXPECT_EQ(kit::NotificationCenter::defaultCenter().observerCount(), before);
    kit::NotificationCenter::defaultCenter().post(kit::TextFieldTextDidChangeNotification);
}

// The constructors ignore the rect they are given and size from the screen. The finish button is
// inset 4% each side (12.8 and 294.4 of 320) and is 101/1334 of the screen height high; the next
// button spans the width with 51.5 scaled by height/568, and the 480-high screen gets the 568-high
// frames.
TEST_F(Views, RedButtonsTakeTheirOwnFrames) {
    struct Case {
        kit::Size screen;
        kit::Rect finish, next;
    };
    const Case cases[] = {
        {{320, 480}, {12.8, 0, 294.4, 101 * 568 / 1334.0}, {0, 0, 320, 51.5}},
        {{320, 568}, {12.8, 0, 294.4, 101 * 568 / 1334.0}, {0, 0, 320, 51.5}},
        {{375, 667}, {15, 0, 345, 50.5}, {0, 0, 375, 51.5 * 667 / 568}},
    };
    for (const auto& c : cases) {
        kit::Screen::setSize(c.screen);
        MVFinishBtn finish(kit::Rect(100, 300, 10, 10));
        expectRectNear(finish.frame(), c.finish);
        MVNextButton next(kit::Rect(5, 5, 5, 5));
        expectRectNear(next.frame(), c.next);
    }
    // Built with no rect, it takes the last case's 375 x 667 frame; its images are the frame's
    // size, unlike the yellow button's 1 x 1 ones.
    MVFinishBtn finish;
    EXPECT_EQ(finish.backgroundImage(kit::ControlStateNormal)->colorAt({1, 1}), hex("FF4747"));
    EXPECT_EQ(finish.backgroundImage(kit::ControlStateHighlighted)->colorAt({1, 1}), hex("FF6464"));
    EXPECT_EQ(finish.backgroundImage(kit::ControlStateNormal)->size(), finish.frame().size);
    EXPECT_DOUBLE_EQ(finish.cornerRadius(), 4);
    EXPECT_EQ(finish.titleLabel()->font().size(), 18);
    MVNextButton next;
    EXPECT_EQ(next.backgroundColor(), hex("FF4747"));
    EXPECT_EQ(next.titleLabel()->font().size(), 20);
}

// In the 60 x 80 top button the image fills a 60 x 60 square and the title starts at y 51,
// overlapping it by 9. In the 100 x 40 right button the 16-high image is centred, (40 - 16) / 2 =
// 12.
TEST_F(Views, TopAndRightButtonRectangles) {
    MVTopButton top(kit::Rect(0, 0, 60, 80));
    top.layoutIfNeeded();
    EXPECT_EQ(top.imageView()->frame(), kit::Rect(0, 0, 60, 60));
    expectRectNear(top.titleLabel()->frame(), {0, 51, 60, 18});
    EXPECT_EQ(top.titleColor(kit::ControlStateNormal), hex("959595"));
    EXPECT_FALSE(top.adjustsImageWhenHighlighted());

    MVRightButton right(kit::Rect(0, 0, 100, 40));
    right.layoutIfNeeded();
    EXPECT_EQ(right.titleLabel()->frame(), kit::Rect(0, 0, 60, 40));
    expectRectNear(right.imageView()->frame(), {59.333, 12, 10.667, 16});
}

class Recorder : public MVTitleViewDelegate {
public:
    std::vector<int> tags;
    void switchBtnDidClick(int tag) override { tags.push_back(tag); }
};

// Tags 10000 and 10001 tell the two buttons apart; a tap on the already selected one still reaches
// the delegate, so four taps record four tags.
TEST_F(Views, TitleViewSwitching) {
    auto view = MVTitleView::titleView();
    auto recorder = std::make_shared<Recorder>();
    view->setDelegate(recorder);
    view->setLeftTitle("系统消息");
    view->setRightTitle("活动消息");
    EXPECT_EQ(view->leftBtn()->tag(), 10000);
    EXPECT_EQ(view->rightBtn()->tag(), 10001);
    EXPECT_TRUE(view->leftBtn()->isSelected());
    EXPECT_FALSE(view->rightBtn()->isSelected());
    EXPECT_EQ(view->backgroundColor(), kit::Color::clear());

    struct Tap {
        bool right;
        bool leftSelected;
    };
    for (Tap t : {Tap{false, true}, Tap{true, false}, Tap{true, false}, Tap{false, true}}) {
        (t.right ? view->rightBtn() : view->leftBtn())->sendActions(kit::ControlEventTouchUpInside);
        EXPECT_EQ(view->leftBtn()->isSelected(), t.leftSelected);
        EXPECT_EQ(view->rightBtn()->isSelected(), !t.leftSelected);
    }
    EXPECT_EQ(recorder->tags, (std::vector<int>{10000, 10001, 10001, 10000}));

    kit::Button stranger;
    stranger.setTag(7);
    // A button of neither tag is passed on by its tag but leaves the left button selected.
    view->switchBtnClick(stranger);
    EXPECT_TRUE(view->leftBtn()->isSelected());
    EXPECT_EQ(recorder->tags.back(), 7);

    view->setNormalColor(hex("959595"));
    view->setSelecteColor(hex("FF4747"));
    EXPECT_EQ(view->leftBtn()->currentTitleColor(), hex("FF4747"));
    EXPECT_EQ(view->rightBtn()->currentTitleColor(), hex("959595"));
    EXPECT_TRUE(view->rightMark()->isHidden());
    view->setShowRightMark(true);
    EXPECT_FALSE(view->rightMark()->isHidden());

    recorder.reset();  // a delegate that is gone hears nothing
    view->rightBtn()->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_TRUE(view->rightBtn()->isSelected());
}

// On a 320-wide screen the four columns are a quarter each, so label4 starts at 240 with width 80
// while the header itself still has an empty frame.
TEST_F(Views, HeaderViewTitles) {
    kit::Screen::setSize({320, 480});
    auto header = MVHeaderView::headerView();
    EXPECT_EQ(header->frame(), kit::Rect());
    expectRectNear(header->label4()->frame(), {240, 0, 80, 42.5});
    // Titles fill the labels in order: a fifth is dropped, and a shorter list leaves the later
    // labels with their earlier text.
    header->setTitles({"名称", "持仓", "成本", "盈亏", "多余"});
    EXPECT_EQ(header->label1()->text() + header->label4()->text(), "名称盈亏");
    header->setTitles({"日期", "金额"});
    EXPECT_EQ(header->label1()->text(), "日期");
    EXPECT_EQ(header->label2()->text(), "金额");
    EXPECT_EQ(header->label3()->text(), "成本");
    EXPECT_EQ(header->label4()->text(), "盈亏");
    header->setFrame({0, 0, 320, 42.5});
    header->layoutIfNeeded();
    expectRectNear(header->deviderLine()->frame(), {0, 42, 320, 0.5});
    EXPECT_EQ(header->label1()->textColor(), hex("CDB091"));
    EXPECT_EQ(header->backgroundColor(), hex("1D1D1D"));
}

// Positions are on a 320 x 568 grid scaled to 375 x 667, and a button y of zero or less falls back
// to 22: for -5 that is 22 * 667 / 568 ≈ 25.8.
TEST_F(Views, NextViewButtonPlacement) {
    for (double y : {0.0, -5.0, 30.0}) {
        MVNextView panel(kit::Rect(0, 0, 375, 100));
        panel.setBynY(y);
        panel.layoutIfNeeded();
        const double gridY = y > 0 ? y : 22;
        expectRectNear(panel.nextBtn()->frame(),
                       {13 * 375 / 320.0, gridY * 667 / 568.0, 294 * 375 / 320.0, 47 * 667 / 568.0});
        EXPECT_NEAR(panel.nextBtn()->cornerRadius(), 2 * 667 / 568.0, 1e-9);
    }
}

// The label starts at alignment 1; 0 puts the text at the bounds' top, 2 at the bottom, and 1 or
// an unknown value such as 7 centres it, never changing its height.
TEST_F(Views, VerticalLabelRectangles) {
    ZTVerticalAlignmentLabel label(kit::Rect(0, 0, 200, 100));
    label.setText("手续费");
    label.setFont(kit::Font::system(14));
    EXPECT_EQ(label.verticalAlignment(), 1);
    const kit::Rect bounds(0, 10, 200, 100);
    const double h = label.kit::Label::textRect(bounds, 1).height();
    ASSERT_GT(h, 0);
    struct Case {
        int alignment;
        double y;
    };
    for (Case c : {Case{0, 10}, Case{2, 110 - h}, Case{1, 10 + (100 - h) / 2}, Case{7, 10 + (100 - h) / 2}}) {
        label.setVerticalAlignment(c.alignment);
        EXPECT_NEAR(label.textRect(bounds, 1).y(), c.y, 1e-9) << c.alignment;
        EXPECT_NEAR(label.textRect(bounds, 1).height(), h, 1e-9);
    }
}

// The placeholder fills the 320 x 568 screen; the search bar's divider is its bottom half point,
// 44 - 0.5 = 43.5.
TEST_F(Views, PlaceholderAndSearchBar) {
    kit::Screen::setSize({320, 568});
    auto empty = std::make_shared<KDNoDataView>();
    EXPECT_EQ(empty->frame(), kit::Rect(0, 0, 320, 568));
    EXPECT_EQ(empty->textLabel()->text(), "暂无数据");

    auto bar = MVSearchBar::searchBar();
    bar->setFrame({0, 0, 320, 44});
    bar->layoutIfNeeded();
    expectRectNear(bar->deviderLine()->frame(), {0, 43.5, 320, 0.5});
    EXPECT_EQ(bar->clearButtonMode(), kit::TextFieldViewMode::Always);
    EXPECT_EQ(bar->leftViewMode(), kit::TextFieldViewMode::Always);
    EXPECT_EQ(bar->leftView()->frame().width(), 24);
}

}  // namespace
