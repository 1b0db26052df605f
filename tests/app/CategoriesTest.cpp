/*
 * Checks free helper functions that extend views, labels, buttons, strings and images. They scale
 * design-grid frames to the current screen, set frame parts, format amounts, shrink a text's last
 * characters, strip whitespace, measure text, and build, crop, blur and ellipse-mask images. The
 * fixture's screen size and scale are global state. Tests that rely on them set the value before
 * use, and the image test puts the scale back to 2 on its way out.
 */
#include <gtest/gtest.h>

#include "app/NSStringExtension.h"
#include "app/UIButtonAmount.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/foundation/Values.h"
#include "kit/ui/GraphicsContext.h"
#include "VocabFixture.h"

namespace {

using Categories = VocabFixture;

// large picks the 750 by 1334 design grid of setScaleFrame6; otherwise the 320 by 568 grid of
// setScaleFrame is used.
struct GridCase {
    kit::Size screen;
    bool large;
    kit::Rect design;
    kit::Rect expected;
};

TEST_F(Categories, ScaleFramesOnBothGridsAndThe480Rule) {
    // On the large grid at 375 by 667, x is 30*375/750 = 15 and height is 101*667/1334 = 50.5. On
    // both 320-wide screens, heights scale by 568/1334, so a 480-high screen is treated as 568
    // high; on the small grid that makes 320 by 480 a one-to-one copy.
    const GridCase cases[] = {
        {{320, 480}, true, {30, 0, 690, 101}, {12.8, 0, 294.4, 101 * 568.0 / 1334}},
        {{375, 667}, true, {30, 0, 690, 101}, {15, 0, 345, 50.5}},
        {{320, 568}, true, {30, 0, 690, 101}, {12.8, 0, 294.4, 101 * 568.0 / 1334}},
        {{320, 480}, false, {0, 500, 320, 68}, {0, 500, 320, 68}},  // below the visible screen
        {{375, 667}, false, {13, 22, 294, 47}, {13 * 375 / 320.0, 22 * 667 / 568.0, 294 * 375 / 320.0, 47 * 667 / 568.0}},
        {{414, 736}, false, {160, 0, 150, 55.8}, {160 * 414 / 320.0, 0, 150 * 414 / 320.0, 55.8 * 736 / 568.0}},
    };
    for (const auto& c : cases) {
        kit::Screen::setSize(c.screen);
        kit::View v;
        if (c.large) setScaleFrame6(v, c.design);
        else setScaleFrame(v, c.design);
        SCOPED_TRACE(testing::Message() << c.screen.width << "x" << c.screen.height);
        expectRectNear(v.frame(), c.expected, 1e-4);
    }
}

TEST_F(Categories, FrameAccessorsKeepTheOtherValues) {
    kit::View v(kit::Rect(10, 20, 30, 40));
    setX(v, 5);
    setHeight(v, 50);
    EXPECT_EQ(v.frame(), kit::Rect(5, 20, 30, 50));
    // A centre of 100 with a height of 50 puts y at 75.
    setCenterY(v, 100);
    EXPECT_EQ(v.frame(), kit::Rect(5, 75, 30, 50));
    setSize(v, {8, 9});
    EXPECT_EQ(v.frame(), kit::Rect(5, 75, 8, 9));
    // Gives 5+8, 75+9 and 5+8/2.
    EXPECT_DOUBLE_EQ(maxX(v), 13);
    EXPECT_DOUBLE_EQ(maxY(v), 84);
    EXPECT_DOUBLE_EQ(centerX(v), 9);
}

// Amounts are Json, so strings and numbers both go through; label and button hold the expected
// text without the 元 suffix, which the WithYuan setters append.
struct AmountCase {
    kit::Json amount;
    std::string label;   // setAmount: on a label
    std::string button;  // setAmount: on a button
};

TEST_F(Categories, LabelRoundsHalfEvenButtonCutsToCents) {
    // The label rounds half to even cents: 0.125 gives 0.12, 0.135 gives 0.14 and -1234.505 gives
    // -1,234.50. The button floors instead: 1234.567 gives 1,234.56 and -1234.505 gives -1,234.51.
    // Text that is not a number gives 0.00 on both.
    const AmountCase cases[] = {
        {"1234.567", "1,234.57", "1,234.56"},
        {"1234567.89", "1,234,567.89", "1,234,567.89"},
        {"19.99", "19.99", "19.99"},
        {"19.999", "20.00", "19.99"},
        {"0.125", "0.12", "0.12"},  // a tie goes to the even cent
        {"0.135", "0.14", "0.13"},
        {"-1234.505", "-1,234.50", "-1,234.51"},  // the cut goes toward minus infinity
        {15400, "15,400.00", "15,400.00"},
        {"abc", "0.00", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount.dump());
        kit::Label label;
        setAmount(label, c.amount);
        EXPECT_EQ(label.text(), c.label);
        setAmountWithYuan(label, c.amount);
        EXPECT_EQ(label.text(), c.label + "元");
        kit::Button button;
        setAmount(button, c.amount);
        EXPECT_EQ(button.title(kit::ControlStateNormal).value_or(""), c.button);
        setAmountWithYuan(button, c.amount);
        EXPECT_EQ(button.title(kit::ControlStateNormal).value_or(""), c.button + "元");
    }
}

TEST_F(Categories, EmptyAmountsLeaveTextAndTitleUnchanged) {
    // Absent, null, empty, blank and the two null spellings all count as no amount for both
    // setters, leaving whatever was shown.
    const kit::Json empties[] = {kit::absentValue(), nullptr, "", "   ", "<null>", "(null)"};
    for (const auto& e : empties) {
        kit::Label label;
        label.setText("12.00");
        setAmount(label, e);
        setAmountWithYuan(label, e);
        EXPECT_EQ(label.text(), "12.00");
        kit::Button button;
        button.setTitle("确定", kit::ControlStateNormal);
        setAmount(button, e);
        setAmountWithYuan(button, e);
        EXPECT_EQ(button.title(kit::ControlStateNormal).value_or(""), "确定");
    }
}

TEST_F(Categories, AttributeTextSetsTheLastThreeCharactersSmall) {
    kit::Label label;
    label.setFont(kit::Font::system(20));
    // Nine characters: the last three, at indices 6 to 8, take the 11-point font, while index 5
    // keeps the label's 20-point font.
    setAttributeWithText(label, "1234.00万元");
    ASSERT_TRUE(label.hasAttributedText());
    const auto& a = *label.attributedText();
    EXPECT_EQ(a.string(), "1234.00万元");
    EXPECT_EQ(a.fontAt(5, label.font()).size(), 20);
    EXPECT_EQ(a.fontAt(6, label.font()), kit::Font::named("HiraKakuProN-W3", 11));
    EXPECT_EQ(a.fontAt(8, label.font()), kit::Font::named("HiraKakuProN-W3", 11));
    // Shorter texts take the small font whole instead of failing.
    for (const char* t : {"", "元", "万元"}) {
        setAttributeWithText(label, t);
        EXPECT_EQ(label.text(), t);
        // The empty text has no character to inspect.
        if (*t) {
            EXPECT_EQ(label.attributedText()->fontAt(0, label.font()).size(), 11);
        }
    }
}

TEST_F(Categories, ClearSpaceAndWrapAndMeasuring) {
    // Spaces, tabs and newlines are all removed, both inside and at the ends.
    EXPECT_EQ(clearSpaceAndWrap(" 12 3\n456 "), "123456");
    EXPECT_EQ(clearSpaceAndWrap("\t1 2\t"), "12");
    kit::Font font = kit::Font::named("HiraKakuProN-W3", 15);
    kit::Size one = sizeWithFont("提现手续费", font, {1000, 1000});
    EXPECT_GT(one.width, 0);
    // Three copies within one line's width plus one point must wrap onto at least three lines.
    kit::Size wrapped = sizeWithFont("提现手续费提现手续费提现手续费", font, {one.width + 1, 1000});
    EXPECT_LE(wrapped.width, one.width + 1);
    EXPECT_GT(wrapped.height, one.height * 2);
}

TEST_F(Categories, SolidAndStretchableImages) {
    kit::Color red = ZTColor_hexValue::colorWithHexString("FF4747");
    // A one-pixel image of the colour. imageViewColor fills the whole given size, down to the last
    // pixel at 39,19.
    auto dot = initWithColor(red);
    EXPECT_EQ(dot->size(), (kit::Size{1, 1}));
    auto block = imageViewColor(red, {40, 20});
    EXPECT_EQ(block->size(), (kit::Size{40, 20}));
    EXPECT_EQ(block->colorAt({39, 19}), red);
    auto stretched = resizedImage("common_back_gray");
    EXPECT_TRUE(stretched->isResizable());
    EXPECT_EQ(stretched->capInsets(), (kit::EdgeInsets{10, 6, 10, 6}));
}

TEST_F(Categories, CropOrientationEllipseAndBlur) {
    // The crop keeps a centred 320:246 box. On a square the offset is (320-246)/2 = 37 from the
    // top. On 400 by 200 the width is 200*320/246, about 260.2, at (400-260.2)/2 = 69.9.
    expectRectNear(cropRect({320, 320}), {0, 37, 320, 246});
    expectRectNear(cropRect({400, 200}), {69.9, 0, 260.2, 200}, 0.05);
    // Scale 1 makes image sizes equal pixel sizes for the pixel checks below.
    kit::Screen::setScale(1);
    auto square = imageViewColor(kit::Color::white(), {320, 320});
    // An image that is already upright comes back as the same object.
    EXPECT_EQ(fixOrientation(square), square);
    auto cut = crop(square);
    EXPECT_EQ(cut->size(), (kit::Size{320, 246}));

    // Out-of-range amounts, 1.5 and -1, give the same 49 box.
    EXPECT_EQ(blurBoxSize(1.5), 49);
    EXPECT_EQ(blurBoxSize(-1), 49);
    EXPECT_EQ(blurBoxSize(0.37), 35);
    EXPECT_EQ(blurryImage(square, 0.01), square);  // no positive box: unchanged

    // A sharp edge spreads over the box.
    kit::ImageContext ctx({20, 4}, false, 1);
    ctx.context().fillRect({0, 0, 10, 4}, kit::Color::black());
    ctx.context().fillRect({10, 0, 10, 4}, kit::Color::white());
    // With box 3, pixel 9 averages pixels 8 to 10 (black, black, white), so red is 1/3; pixel 0
    // sees only black.
    auto blurred = blurryImage(ctx.makeImage(), 0.05);  // box 3
    EXPECT_EQ(blurred->size(), (kit::Size{20, 4}));
    EXPECT_NEAR(blurred->colorAt({9, 1}).r, 1.0 / 3, 0.02);
    EXPECT_NEAR(blurred->colorAt({0, 1}).r, 0, 0.01);

    auto ring = getEllipseImageWithImage(square);
    EXPECT_EQ(ring->size(), (kit::Size{320, 320}));
    EXPECT_TRUE(ring->colorAt({1, 1}).isClear());                        // outside the ellipse
    EXPECT_EQ(ring->colorAt({160, 160}), kit::Color::white());           // the picture inside
    kit::Color navy = ZTColor_hexValue::colorWithHexString("2f3853");
    kit::Color edge = ring->colorAt({160, 5});
    EXPECT_NEAR(edge.b, navy.b, 0.02);
    // Puts the scale back to 2 for later tests.
    kit::Screen::setScale(2);
}

}  // namespace
