/*
 * AttributedString keeps UTF-8 text plus a list of attribute runs whose ranges count code points.
 * Every setter appends a clipped run and never merges or removes one. Lookups scan all runs, so
 * the last matching run wins. append shifts the other string's runs by this string's code-point
 * length, so their ranges still point at the same characters.
 */
#include "kit/ui/AttributedString.h"

#include <algorithm>

namespace kit {

namespace {
// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character counts
// once.
std::size_t countCodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

AttributedString::AttributedString(std::string text, Font font, Color color) : text_(std::move(text)) {
    setFont(font);
    setColor(color);
}

std::size_t AttributedString::length() const { return countCodePoints(text_); }

std::size_t AttributedString::byteOffset(std::size_t codePoint) const {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text_.size(); ++i) {
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) continue;
        // Continuation bytes are skipped, so the index returned is the start of a character. A
        // codePoint at or past length() gives text_.size().
        if (n == codePoint) return i;
        ++n;
    }
    return text_.size();
}

AttributedString::Run& AttributedString::addRun(TextRange r) {
    const std::size_t len = length();
    // Clipping example: with length 5, {3,10} becomes {3,2} and {7,1} becomes {5,0}.
    r.location = std::min(r.location, len);
    r.length = std::min(r.length, len - r.location);
    runs_.push_back(Run{r, {}, {}, false, false, {}});
    return runs_.back();
}

void AttributedString::setFont(const Font& f, TextRange r) { addRun(r).font = f; }
void AttributedString::setColor(Color c, TextRange r) { addRun(r).color = c; }
void AttributedString::setUnderline(bool u, TextRange r) { addRun(r).underline = u; }
void AttributedString::setStrikethrough(bool s, TextRange r) { addRun(r).strikethrough = s; }
void AttributedString::setKern(double k, TextRange r) { addRun(r).kern = k; }

void AttributedString::append(const AttributedString& other) {
    const std::size_t shift = length();
    text_ += other.text_;
    // Each run is copied, so other is not changed.
    for (Run run : other.runs_) {
        run.range.location += shift;
        runs_.push_back(run);
    }
    // The paragraph style is taken from other only when this string has none.
    if (!paragraph_ && other.paragraph_) paragraph_ = other.paragraph_;
}

Font AttributedString::fontAt(std::size_t index, const Font& fallback) const {
    const Font* f = &fallback;
    for (const Run& r : runs_)
        if (r.font && index >= r.range.location && index < r.range.end()) f = &*r.font;
    return *f;
}

Color AttributedString::colorAt(std::size_t index, Color fallback) const {
    Color c = fallback;
    for (const Run& r : runs_)
        if (r.color && index >= r.range.location && index < r.range.end()) c = *r.color;
    return c;
}

}  // namespace kit
