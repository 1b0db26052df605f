// Where the caret is drawn: after the last glyph, whatever the alignment;
// and the selection, under what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/View.h"

namespace {

constexpr double kScale = 2;

struct Columns {
    int lastGlyph = -1;   // rightmost column with a dark pixel
    int firstCaret = -1;  // leftmost column with a caret-blue pixel
};

Columns scan(const kit::PixelBuffer& buf) {
    Columns c;
    for (int y = 0; y < buf.height; ++y)
        for (int x = 0; x < buf.width; ++x) {
            const kit::Color p = buf.at(x, y);
            const bool caret = p.b > 0.8 && p.r < 0.3 && p.g > 0.3 && p.g < 0.7;
            const bool glyph = !caret && p.r < 0.5 && p.g < 0.5 && p.b < 0.5;
            if (glyph) c.lastGlyph = std::max(c.lastGlyph, x);
            if (caret && (c.firstCaret < 0 || x < c.firstCaret)) c.firstCaret = x;
        }
    return c;
}

TEST(DrawTextField, TheCaretFollowsTheLastGlyphAndNeverCoversIt) {
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    for (auto align : {kit::TextAlignment::Left, kit::TextAlignment::Center, kit::TextAlignment::Right}) {
        SCOPED_TRACE(static_cast<int>(align));
        auto root = std::make_shared<kit::View>(kit::Rect{0, 0, 240, 40});
        root->setBackgroundColor(kit::Color::white());
        auto field = std::make_shared<kit::TextField>(kit::Rect{10, 0, 220, 40});
        field->setTextAlignment(align);
        field->setText("11010519491231002X");  // an identity number ending in X
        root->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        const Columns c = scan(kit::renderToBuffer(*root, kScale, kit::Color::white()));
        ASSERT_GE(c.lastGlyph, 0);
        ASSERT_GE(c.firstCaret, 0);
        EXPECT_GT(c.firstCaret, c.lastGlyph);
        EXPECT_LE(c.firstCaret, (10 + 220) * kScale);
        field->resignFirstResponder();
    }
    kit::Keyboard::shared().reset();
}

// A selection made by the keys or the mouse is drawn under the glyphs it
// holds, and no caret with it: what typing will replace is what shows.
TEST(DrawTextField, ASelectionIsDrawnUnderWhatItHolds) {
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    auto root = std::make_shared<kit::View>(kit::Rect{0, 0, 240, 40});
    root->setBackgroundColor(kit::Color::white());
    auto field = std::make_shared<kit::TextField>(kit::Rect{10, 0, 220, 40});
    field->setText("2500");
    root->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    kit::textinput::key("shift+left");
    kit::textinput::key("shift+left");
    const kit::PixelBuffer buf = kit::renderToBuffer(*root, kScale, kit::Color::white());
    int from = -1, to = -1;
    for (int y = 0; y < buf.height; ++y)
        for (int x = 0; x < buf.width; ++x) {
            const kit::Color p = buf.at(x, y);
            if (std::abs(p.r - 179 / 255.0) > 0.02 || std::abs(p.g - 215 / 255.0) > 0.02 || p.b < 0.98) continue;
            if (from < 0 || x < from) from = x;
            to = std::max(to, x);
        }
    const double start = 10 + field->font().widthOfText("25");
    const double end = 10 + field->font().widthOfText("2500");
    EXPECT_NEAR(from, start * kScale, 2);
    EXPECT_NEAR(to, end * kScale, 2);
    EXPECT_LT(scan(buf).firstCaret, 0);
    field->resignFirstResponder();
    kit::Keyboard::shared().reset();
}

}  // namespace
