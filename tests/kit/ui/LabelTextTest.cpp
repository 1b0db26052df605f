/*
 * Tests text measurement and display. Font maps any requested name onto one installed family and
 * keeps the bold flag. TextLayout wraps, limits and truncates text for a width and an optional
 * height. AttributedString lays colour and font runs over code-point ranges. Label builds on these
 * through sizeToFit, sizeThatFits and its textRect and drawText hooks. Each test builds its own
 * objects, so no state carries over between tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextLayout.h"

namespace {

using kit::Font;
using kit::Label;
using kit::Rect;
using kit::Size;
using kit::TextLayout;

// A long run of CJK characters with no spaces, so wrapping must break between characters; it is
// doubled or tripled below to force several lines at 120 or 200 points.
const std::string kChinese = "融资融券交易风险提示：请仔细阅读以下条款后再操作";

// Every name, the unknown one included, yields the same family, while name() keeps the requested
// string and the bold flag follows the name; at size 15 the line height must lie strictly between
// 15 and 30.
TEST(FontMapping, EveryNameMapsToTheInstalledFamily) {
    struct Case {
        const char* name;
        bool bold;
    };
    const Case cases[] = {{"HiraKakuProN-W3", false}, {"HiraKakuProN-W6", true}, {"Hiragino Kaku Gothic ProN", false},
                          {"Helvetica", false},       {"Helvetica-Bold", true},  {"NoSuchFont", false}};
    for (const auto& c : cases) {
        Font f(c.name, 15);
        EXPECT_EQ(f.family(), "WenQuanYi Micro Hei") << c.name;
        EXPECT_EQ(f.isBold(), c.bold) << c.name;
        EXPECT_EQ(f.name(), c.name);
        EXPECT_GT(f.lineHeight(), 15) << c.name;
        EXPECT_LT(f.lineHeight(), 30) << c.name;
    }
    EXPECT_TRUE(Font::boldSystem(18).isBold());
    EXPECT_FALSE(Font::system(18).isBold());
}

TEST(TextMeasure, WidthGrowsWithTextAndSize) {
    Font f("HiraKakuProN-W3", 15);
    const double one = f.widthOfText("国");
    // Four equal characters must measure four times one within half a point, so there is no
    // per-run overhead; doubling the size must at least scale the width by 1.8.
    EXPECT_NEAR(f.widthOfText("国国国国"), 4 * one, 0.5);
    EXPECT_GT(Font("HiraKakuProN-W3", 30).widthOfText("国"), 1.8 * one);
    // An empty string measures zero in both dimensions, not one line tall.
    EXPECT_EQ(f.sizeOfText(""), (Size{0, 0}));
}

TEST(TextMeasure, WrappedHeightGrowsWithTextAndLineSpacing) {
    Font f("HiraKakuProN-W3", 14);
    const double line = f.lineHeight();
    const double h1 = TextLayout::heightForWidth("短", f, 200);
    const double h3 = TextLayout::heightForWidth(kChinese + kChinese, f, 200);
    // One short character takes one line within a point; two copies of the long string at width
    // 200 need at least three lines.
    EXPECT_NEAR(h1, line, 1.0);
    EXPECT_GT(h3, 2.5 * line);
    const double spaced = TextLayout::heightForWidth(kChinese + kChinese, f, 200, 8);
    // Spacing of 8 goes between lines: at least three lines give at least two gaps, so the height
    // must grow by more than 8 × 1.5 = 12.
    EXPECT_GT(spaced, h3 + 8 * 1.5);
    // Explicit line breaks count too.
    EXPECT_NEAR(TextLayout::heightForWidth("a\nb\nc", f, 200), 3 * line, 1.5);
}

TEST(TextMeasure, LimitsAndTruncation) {
    Font f("HiraKakuProN-W3", 14);
    kit::TextStyle st;
    st.font = f;
    st.numberOfLines = 2;
    st.lineBreakMode = kit::LineBreakMode::TruncateTail;
    TextLayout two(kChinese + kChinese + kChinese, st, 120);
    // TruncateTail with two lines caps the layout at two, while fullLineCount still counts what
    // the whole text would need; the width may exceed 120 by half a point of rounding.
    EXPECT_EQ(two.lineCount(), 2);
    EXPECT_TRUE(two.isTruncated());
    EXPECT_GT(two.fullLineCount(), 2);
    EXPECT_LE(two.size().width, 120.5);
    // Limited by height instead of a line count.
    st.numberOfLines = 0;
    // With numberOfLines 0 only the height limit applies, and 1.5 line heights leave room for one
    // whole line.
    TextLayout byHeight(kChinese + kChinese + kChinese, st, 120, f.lineHeight() * 1.5);
    EXPECT_EQ(byHeight.lineCount(), 1);
    EXPECT_TRUE(byHeight.isTruncated());
    // A text that fits is not truncated.
    TextLayout fits("交易", st, 120);
    EXPECT_FALSE(fits.isTruncated());
    EXPECT_EQ(fits.lineCount(), 1);
}

TEST(AttributedText, RunsUseCodePointRangesAndLaterRunsWin) {
    kit::AttributedString s("账户余额：100元");
    // Ranges are {start, length} in code points: {5, 3} covers code points 5 to 7, and the later
    // {7, 1} overrides code point 7 alone.
    s.setColor(kit::Color::hex(0xff6c70), {5, 3});
    s.setFont(Font("HiraKakuProN-W3", 11), {s.length() - 1, 1});
    s.setColor(kit::Color::black(), {7, 1});
    EXPECT_EQ(s.length(), 9u);
    EXPECT_EQ(s.colorAt(5, kit::Color::white()), kit::Color::hex(0xff6c70));
    EXPECT_EQ(s.colorAt(7, kit::Color::white()), kit::Color::black());
    // Where no run covers a position, colorAt and fontAt return the fallback passed in.
    EXPECT_EQ(s.colorAt(0, kit::Color::white()), kit::Color::white());
    EXPECT_EQ(s.fontAt(8, Font::system(17)).size(), 11);
    // byteOffset turns a code-point index into a UTF-8 byte offset, which exceeds the index since
    // each CJK character takes several bytes.
    EXPECT_EQ(s.byteOffset(5), std::string("账户余额：").size());
    // A smaller last character makes the text narrower than the plain one.
    kit::TextStyle st;
    st.font = Font("HiraKakuProN-W3", 20);
    kit::AttributedString plain("12345元");
    kit::AttributedString small = plain;
    small.setFont(Font("HiraKakuProN-W3", 11), {5, 1});
    // Shrinking only the last character from 20 to 11 points must narrow the measured width by
    // more than 5.
    EXPECT_LT(TextLayout::measure(small, st, {0, 0}).width, TextLayout::measure(plain, st, {0, 0}).width - 5);
}

TEST(LabelBehaviour, DefaultsAndSizeToFit) {
    auto l = std::make_shared<Label>();
    // A new Label ignores touches, shows one line and uses a 17 point font.
    EXPECT_FALSE(l->isUserInteractionEnabled());
    EXPECT_EQ(l->numberOfLines(), 1);
    EXPECT_EQ(l->font().size(), 17);
    l->setText("融资");
    l->sizeToFit();
    const Size one = l->bounds().size;
    EXPECT_GT(one.width, 30);
    // sizeToFit rounds the width up to a whole point.
    EXPECT_EQ(one.width, std::ceil(one.width));
    l->setText(kChinese);
    // With one line the label asks for its full single-line width even when offered 10 points.
    EXPECT_GT(l->sizeThatFits({10, 10}).width, 5 * one.width) << "one line ignores the width";
    l->setNumberOfLines(0);
    // Offered a height of 0, the label still wraps to the 100 point width and grows well past
    // three lines' height.
    Size wrapped = l->sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, 3 * one.height);
    EXPECT_EQ(l->visibleText(), kChinese);
}

TEST(LabelBehaviour, PlainTextReplacesAttributedText) {
    Label l;
    kit::AttributedString a("abc");
    a.setColor(kit::Color::white(), {0, 1});
    l.setAttributedText(a);
    EXPECT_TRUE(l.hasAttributedText());
    EXPECT_EQ(l.text(), "abc");
    l.setText("xyz");
    // setText drops the attributed runs rather than keeping them over the new text.
    EXPECT_FALSE(l.hasAttributedText());
    EXPECT_EQ(l.text(), "xyz");
}

// A label that puts its text at the top, as the application's vertical-alignment label does.
struct TopLabel : Label {
    // The rectangle handed to the base drawText, kept so a test can see where the text went.
    Rect drawnIn;
    void drawText(kit::GraphicsContext& ctx, Rect rect) override {
        // Keeping textRect's origin and height but the full width places the text box at the top
        // of the label.
        Rect r = textRect(rect, numberOfLines());
        r.size.width = rect.width();
        drawnIn = r;
        Label::drawText(ctx, r);
    }
};

TEST(LabelBehaviour, TextRectHookGivesTheTextBox) {
    TopLabel l;
    l.setFrame(Rect(0, 0, 200, 100));
    l.setText("融资融券");
    // For a 200 × 100 frame and one line, the box starts at the origin, stays about one line tall
    // and no wider than the bounds.
    Rect r = l.textRect(l.bounds(), 1);
    EXPECT_EQ(r.origin, (kit::Point{0, 0}));
    EXPECT_LT(r.height(), 40);
    EXPECT_GT(r.width(), 20);
    EXPECT_LE(r.width(), 200);
}

}  // namespace
