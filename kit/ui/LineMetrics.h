#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "kit/ui/AttributedString.h"  // TextRange
#include "kit/ui/Font.h"

namespace kit {

// Where the caret may stand in one unwrapped line: the x offset of every
// code-point boundary, measured once in time linear in the text. The line is
// laid out in pieces cut where pango allows a caret, so that a line of any
// length measures (one pango layout counts in integers that end near two
// million points). Placing a click is then a binary search.
class LineMetrics {
public:
    // Code points laid out together; a piece ends at a caret position near this.
    static constexpr std::size_t kPieceLength = 256;

    LineMetrics() = default;
    LineMetrics(std::string_view text, const Font& font);

    // Code points measured.
    std::size_t length() const { return offsets_.size() - 1; }
    double width() const { return offsets_.back(); }
    // The caret's x before code point `index` (the end past it).
    double offset(std::size_t index) const;
    // Byte offset of code point `index` in the text measured (the end past it).
    std::size_t byteOffset(std::size_t index) const;
    // The caret position nearest to x.
    std::size_t indexNearest(double x) const;
    // The code points whose glyphs may reach into [from, to], with a few more on each side.
    TextRange rangeBetween(double from, double to) const;

private:
    std::vector<double> offsets_{0.0};
    std::vector<std::size_t> bytes_{0};
};

}  // namespace kit
