#include "kit/ui/LineMetrics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "kit/ui/TextInput.h"
#include "kit/ui/TextLayout.h"

namespace kit {

namespace {

// How far past a piece's length its layout reads, so that the cut can fall on
// a caret position and the glyphs before it are shaped as in the whole line.
constexpr std::size_t kLookahead = 32;

// The piece as pango takes it: a broken byte becomes U+FFFD, one code point
// for one, so that counts stay those of the text.
std::string validPiece(std::string_view piece) {
    if (g_utf8_validate(piece.data(), static_cast<gssize>(piece.size()), nullptr)) return std::string(piece);
    std::string out;
    for (std::size_t i = 0; i < piece.size();) {
        const std::size_t j = textinput::nextCodePoint(piece, i);
        if (g_utf8_validate(piece.data() + i, static_cast<gssize>(j - i), nullptr))
            out.append(piece.substr(i, j - i));
        else
            out += "\xEF\xBF\xBD";
        i = j;
    }
    return out;
}

}  // namespace

LineMetrics::LineMetrics(std::string_view text, const Font& font) {
    for (std::size_t i = 0; i < text.size();) {
        i = textinput::nextCodePoint(text, i);
        bytes_.push_back(i);
    }
    const std::size_t n = bytes_.size() - 1;
    offsets_.assign(n + 1, 0.0);

    TextStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreakMode = LineBreakMode::Clip;
    std::vector<int> widths;
    for (std::size_t start = 0; start < n;) {
        const std::size_t end = std::min(n, start + kPieceLength + kLookahead);
        const std::string piece = validPiece(text.substr(bytes_[start], bytes_[end] - bytes_[start]));
        const TextLayout layout(piece, style);
        PangoLayout* pl = layout.pango();

        // Each character's share of its glyphs' advance, in logical order.
        widths.assign(end - start, 0);
        for (GSList* l = pango_layout_get_lines_readonly(pl); l; l = l->next) {
            auto* line = static_cast<PangoLayoutLine*>(l->data);
            for (GSList* r = line->runs; r; r = r->next) {
                auto* run = static_cast<PangoGlyphItem*>(r->data);
                const PangoItem* item = run->item;
                const auto first = static_cast<std::size_t>(g_utf8_pointer_to_offset(piece.c_str(), piece.c_str() + item->offset));
                const auto count = static_cast<std::size_t>(item->num_chars);
                if (first >= widths.size()) continue;
                std::vector<int> share(count, 0);
                pango_glyph_string_get_logical_widths(run->glyphs, piece.c_str() + item->offset, item->length,
                                                      item->analysis.level, share.data());
                for (std::size_t k = 0; k < count && first + k < widths.size(); ++k) widths[first + k] = share[k];
            }
        }

        // Cut at the last caret position of the piece's second half, so no
        // cluster is split; at the text's end everything is taken.
        std::size_t cut = end;
        if (end < n) {
            cut = start + kPieceLength;
            gint attrCount = 0;
            const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(pl, &attrCount);
            for (std::size_t k = kPieceLength; k > kPieceLength / 2; --k)
                if (k < static_cast<std::size_t>(attrCount) && attrs[k].is_cursor_position) {
                    cut = start + k;
                    break;
                }
        }
        for (std::size_t i = start; i < cut; ++i)
            offsets_[i + 1] = offsets_[i] + static_cast<double>(widths[i - start]) / PANGO_SCALE;
        start = cut;
    }
}

double LineMetrics::offset(std::size_t index) const { return offsets_[std::min(index, offsets_.size() - 1)]; }

std::size_t LineMetrics::byteOffset(std::size_t index) const { return bytes_[std::min(index, bytes_.size() - 1)]; }

std::size_t LineMetrics::indexNearest(double x) const {
    // The first boundary at or past x, or the one before it when that is nearer.
    const auto it = std::lower_bound(offsets_.begin(), offsets_.end(), x);
    if (it == offsets_.end()) return length();
    const auto i = static_cast<std::size_t>(it - offsets_.begin());
    if (i > 0 && x - offsets_[i - 1] <= *it - x) return i - 1;
    return i;
}

TextRange LineMetrics::rangeBetween(double from, double to) const {
    // A few code points more on each side: a cluster cut at the edge is drawn whole.
    constexpr std::size_t kMargin = 8;
    auto first = static_cast<std::size_t>(std::upper_bound(offsets_.begin(), offsets_.end(), from) - offsets_.begin());
    first = first > kMargin + 1 ? first - kMargin - 1 : 0;
    auto last = static_cast<std::size_t>(std::lower_bound(offsets_.begin(), offsets_.end(), to) - offsets_.begin());
    last = std::min(length(), last + kMargin);
    if (last < first) last = first;
    return {first, last - first};
}

}  // namespace kit
