#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;

namespace kit {

// Defaults for the parts of a text no run covers, and how it is laid out.
struct TextStyle {
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Left;
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    int numberOfLines = 1;   // 0 = unlimited
    double lineSpacing = 0;  // used when the text carries no paragraph style
};

// A laid-out text (pango). Width <= 0 lays out on unlimited width (no wrapping);
// maxHeight > 0 limits the lines to what fits, truncating the last visible
// line when the break mode truncates. Works without any window or surface.
class TextLayout {
public:
    TextLayout(const AttributedString& text, const TextStyle& style, double width = 0, double maxHeight = 0);
    TextLayout(const std::string& text, const TextStyle& style, double width = 0, double maxHeight = 0);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Size of the visible lines (width of the widest, height down to the last).
    Size size() const { return size_; }
    int lineCount() const { return lines_; }
    // Lines the text would need without the line / height limit.
    int fullLineCount() const { return fullLines_; }
    bool isTruncated() const { return truncated_; }
    double layoutWidth() const { return width_; }
    // Left edge of the text inside the layout width (alignment), in points.
    double inkOffsetX() const { return offsetX_; }
    const TextStyle& style() const { return style_; }
    PangoLayout* pango() const { return layout_; }

    // Cached measurement: the size the text takes within maxSize (a dimension
    // <= 0 is unlimited), honouring numberOfLines and truncation.
    static Size measure(const AttributedString& text, const TextStyle& style, Size maxSize);
    static Size measure(const std::string& text, const Font& font, Size maxSize, int numberOfLines = 0,
                        double lineSpacing = 0);
    // Height of the text wrapped at `width`, unlimited lines.
    static double heightForWidth(const std::string& text, const Font& font, double width, double lineSpacing = 0);

    // The process-wide pango context used for measuring (72 dpi: 1 point = 1 unit).
    static PangoContext* context();
    // Bytes of text laid out so far in this process: what measuring and
    // drawing text cost, for tests that bound that work.
    static std::uint64_t laidOutBytes();

private:
    void build(const AttributedString& text);
    PangoLayout* layout_ = nullptr;
    TextStyle style_;
    double width_ = 0;
    double maxHeight_ = 0;
    Size size_;
    int lines_ = 0;
    int fullLines_ = 0;
    bool truncated_ = false;
    double offsetX_ = 0;
};

}  // namespace kit
