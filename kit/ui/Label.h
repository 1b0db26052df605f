#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextLayout.h"
#include "kit/ui/View.h"

namespace kit {

// Read-only text. Defaults as on the platform: system font 17, black, left,
// one line, truncating the tail, no user interaction (touches pass through).
// The text is drawn vertically centred in the bounds.
class Label : public View {
public:
    Label();
    explicit Label(Rect frame);

    // Setting plain text drops any attributed text.
    const std::string& text() const;
    void setText(std::string text);
    // Runs without a font or colour take the label's.
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(AttributedString text);
    bool hasAttributedText() const { return attributed_.has_value(); }

    const Font& font() const { return style_.font; }
    void setFont(const Font& f);
    Color textColor() const { return style_.color; }
    void setTextColor(Color c);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment a);
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode m);
    // Drawn instead of textColor while highlighted (cells highlight their labels).
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h);
    std::optional<Color> highlightedTextColor() const { return highlightedColor_; }
    void setHighlightedTextColor(std::optional<Color> c);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);

    // Fits the text: one line ignores the width; otherwise size.width (if > 0) wraps it.
    Size sizeThatFits(Size size) const override;
    // The rectangle the text takes inside `bounds` (platform: textRectForBounds).
    virtual Rect textRect(Rect bounds, int numberOfLines) const;
    // Draws the text in `rect`, vertically centred (platform: drawTextInRect).
    virtual void drawText(GraphicsContext& ctx, Rect rect);
    void draw(GraphicsContext& ctx, Rect rect) override;

    // The laid-out text for a box (cached until something changes).
    std::shared_ptr<TextLayout> layoutFor(double width, double maxHeight) const;
    AttributedString content() const;
    TextStyle textStyle() const;

    std::string className() const override { return "Label"; }
    std::string visibleText() const override { return text(); }

private:
    void changed();
    std::string text_;
    std::optional<AttributedString> attributed_;
    TextStyle style_;
    bool highlighted_ = false;
    bool enabled_ = true;
    std::optional<Color> highlightedColor_;
    mutable std::shared_ptr<TextLayout> cached_;
    mutable double cachedWidth_ = -1, cachedHeight_ = -1;
};

}  // namespace kit
