#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Font.h"

namespace kit {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// Ranges count Unicode code points (the application's texts are in the basic
// plane, where this equals the platform's UTF-16 units).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

struct ParagraphStyle {
    double lineSpacing = 0;
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Plain text with runs of font and colour (no markup is interpreted) and a
// paragraph style for the whole text.
class AttributedString {
public:
    struct Run {
        TextRange range;
        std::optional<Font> font;
        std::optional<Color> color;
        bool underline = false;
        bool strikethrough = false;
        std::optional<double> kern;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text) : text_(std::move(text)) {}
    AttributedString(std::string text, Font font, Color color);

    const std::string& string() const { return text_; }
    std::size_t length() const;  // code points
    bool empty() const { return text_.empty(); }

    // Later runs win where they overlap earlier ones. Ranges are clipped to the text.
    void setFont(const Font& f, TextRange r);
    void setColor(Color c, TextRange r);
    void setUnderline(bool u, TextRange r);
    void setStrikethrough(bool s, TextRange r);
    void setKern(double k, TextRange r);
    void setFont(const Font& f) { setFont(f, all()); }
    void setColor(Color c) { setColor(c, all()); }
    TextRange all() const { return {0, length()}; }

    const ParagraphStyle* paragraphStyle() const { return paragraph_ ? &*paragraph_ : nullptr; }
    void setParagraphStyle(const ParagraphStyle& p) { paragraph_ = p; }

    void append(const AttributedString& other);
    void append(const std::string& text) { text_ += text; }
    const std::vector<Run>& runs() const { return runs_; }

    // The font / colour in effect at a code point (fallback when no run sets it).
    Font fontAt(std::size_t index, const Font& fallback) const;
    Color colorAt(std::size_t index, Color fallback) const;
    // Code point -> byte offset in string().
    std::size_t byteOffset(std::size_t codePoint) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    Run& addRun(TextRange r);
    std::string text_;
    std::vector<Run> runs_;
    std::optional<ParagraphStyle> paragraph_;
};

}  // namespace kit
