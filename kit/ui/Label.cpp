/*
 * Shows read-only text held either as plain text or as an AttributedString, with a TextStyle for
 * font, colour, alignment, line count and line breaking. Setters that affect layout go through
 * changed(), which drops the cached TextLayout and asks for a redraw. Colour, highlight and
 * enabled setters only redraw, because the colour is applied at draw time. Drawing builds or
 * reuses the cached layout for the bounds and centres it vertically.
 */
#include "kit/ui/Label.h"

#include <cmath>

#include "kit/ui/GraphicsContext.h"

namespace kit {

// Defaults to one line with tail truncation, and takes no user interaction.
Label::Label() {
    style_.font = Font::system(Font::kDefaultSize);
    style_.numberOfLines = 1;
    style_.lineBreakMode = LineBreakMode::TruncateTail;
    setUserInteractionEnabled(false);
}

Label::Label(Rect frame) : Label() { setFrame(frame); }

const std::string& Label::text() const { return attributed_ ? attributed_->string() : text_; }

void Label::setText(std::string text) {
    // Returns early only for unchanged plain text; setting the same string over attributed text
    // still drops the attributes.
    if (!attributed_ && text == text_) return;
    attributed_.reset();
    text_ = std::move(text);
    changed();
}

void Label::setAttributedText(AttributedString text) {
    // text_ mirrors the attributed string, so text() and the plain-text path agree.
    text_ = text.string();
    attributed_ = std::move(text);
    changed();
}

void Label::setFont(const Font& f) {
    style_.font = f;
    changed();
}
void Label::setTextColor(Color c) {
    style_.color = c;
    setNeedsDisplay();
}
void Label::setTextAlignment(TextAlignment a) {
    style_.alignment = a;
    changed();
}
void Label::setNumberOfLines(int n) {
    // A negative count is stored as 0.
    style_.numberOfLines = n < 0 ? 0 : n;
    changed();
}
void Label::setLineBreakMode(LineBreakMode m) {
    style_.lineBreakMode = m;
    changed();
}
void Label::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    setNeedsDisplay();
}
void Label::setHighlightedTextColor(std::optional<Color> c) {
    highlightedColor_ = c;
    setNeedsDisplay();
}
void Label::setEnabled(bool e) {
    enabled_ = e;
    setNeedsDisplay();
}

void Label::changed() {
    cached_.reset();
    // The -1 sentinels together with the reset pointer force layoutFor to rebuild on its next
    // call.
    cachedWidth_ = cachedHeight_ = -1;
    setNeedsDisplay();
}

AttributedString Label::content() const { return attributed_ ? *attributed_ : AttributedString(text_); }

TextStyle Label::textStyle() const {
    TextStyle st = style_;
    if (highlighted_ && highlightedColor_) st.color = *highlightedColor_;
    // Applied after the highlight colour, so a highlighted, disabled label is dimmed too; alpha
    // 1.0 becomes 0.45.
    if (!enabled_) st.color = st.color.withAlpha(st.color.a * 0.45);
    return st;
}

std::shared_ptr<TextLayout> Label::layoutFor(double width, double maxHeight) const {
    // A cache hit needs exactly equal width and height. The cache fields are mutable so that const
    // callers can fill them.
    if (cached_ && cachedWidth_ == width && cachedHeight_ == maxHeight) return cached_;
    cached_ = std::make_shared<TextLayout>(content(), style_, width, maxHeight);
    cachedWidth_ = width;
    cachedHeight_ = maxHeight;
    return cached_;
}

Size Label::sizeThatFits(Size size) const {
    if (text().empty()) return {0, 0};
    // Single-line text is measured at width 0, so {100, 0} with one line measures unwrapped.
    const double width = style_.numberOfLines == 1 ? 0 : (size.width > 0 ? size.width : 0);
    Size s = TextLayout::measure(content(), style_, {width, 0});
    // Rounded up to whole points: 12.2 by 20.4 becomes 13 by 21.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Rect Label::textRect(Rect b, int numberOfLines) const {
    if (text().empty()) return {b.origin, Size{0, 0}};
    TextStyle st = style_;
    st.numberOfLines = numberOfLines;
    Size s = TextLayout::measure(content(), st, {b.width(), b.height()});
    // Only the width is capped to the bounds; the height may exceed them.
    return {b.origin, Size{std::min(std::ceil(s.width), b.width()), std::ceil(s.height)}};
}

void Label::drawText(GraphicsContext& ctx, Rect rect) {
    if (text().empty() || rect.width() <= 0) return;
    auto layout = layoutFor(rect.width(), rect.height());
    const double h = layout->size().height;
    // A 44-high rect with 20-high text draws at rect.y + 12; taller text gives a negative offset.
    const double y = rect.y() + (rect.height() - h) / 2;
    // The colour comes from textStyle() here rather than from the layout, which is why colour
    // setters need no new layout.
    ctx.drawText(*layout, {rect.x(), y}, textStyle().color);
}

// The dirty rect is ignored; the whole bounds are drawn.
void Label::draw(GraphicsContext& ctx, Rect) { drawText(ctx, bounds()); }

}  // namespace kit
