#include "kit/foundation/PastedNumber.h"

#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"

namespace kit {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isBlank(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
bool isMinus(char32_t c) { return c == U'-' || c == 0x2212 || c == 0xFE63 || c == 0xFF0D; }

// A unit that makes the number another: a count of ten thousands (万),
// hundred millions (亿), lots of a hundred shares (手), a percentage, tenths
// and hundredths of a yuan (角, 分), a multiple (倍), a discount (折)...
bool multiplies(char32_t c) {
    static constexpr std::u32string_view kUnits = U"十拾百佰千仟万萬亿億兆手倍折角毛分%\uFF05\u2030\u2031";
    return kUnits.find(c) != std::u32string_view::npos;
}

// The same in Latin letters: "5k", "1.2M", "3 million", "2 lots".
bool multipliesWord(std::u32string_view word) {
    std::string w;
    for (const char32_t c : word) w.push_back(static_cast<char>(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c));
    static constexpr std::string_view kWords[] = {"k",        "kk",        "m",       "mm",       "mn",      "mln",
                                                  "mio",      "b",         "bn",      "t",        "tn",      "w",
                                                  "x",        "hundred",   "hundreds", "thousand", "thousands",
                                                  "million",  "millions",  "billion", "billions", "trillion",
                                                  "trillions", "lakh",     "crore",   "lot",      "lots"};
    for (const auto k : kWords)
        if (w == k) return true;
    return false;
}

// Whether what follows the number at `end` is a unit that multiplies it.
bool multipliedAt(const std::u32string& cps, std::size_t end) {
    while (end < cps.size() && isBlank(cps[end])) ++end;
    if (end == cps.size()) return false;
    if (multiplies(cps[end])) return true;
    std::size_t letters = end;
    while (letters < cps.size() && isAsciiLetter(cps[letters])) ++letters;
    return letters > end && multipliesWord(std::u32string_view(cps).substr(end, letters - end));
}

// The number as pastedNumber reads it, but for a unit that multiplies it,
// which only sets `multiplied`.
std::optional<std::string> read(std::string_view text, bool& multiplied) {
    // A full-width digit is the digit an input method's full-width mode types.
    const std::u32string cps = utf8Decode(asciiDigits(text));
    constexpr std::size_t kNone = std::u32string::npos;
    std::size_t first = kNone, last = kNone;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (!isDigit(cps[i])) continue;
        if (first == kNone) first = i;
        last = i;
    }
    if (first == kNone) return std::nullopt;
    std::size_t begin = first;
    std::size_t end = last + 1;
    // ".5" is a half; "No.5" is number five.
    if (begin > 0 && cps[begin - 1] == U'.' && (begin == 1 || !isAsciiLetter(cps[begin - 2]))) --begin;
    if (end < cps.size() && cps[end] == U'.') ++end;
    for (std::size_t i = begin; i-- > 0;) {
        if (isBlank(cps[i])) continue;
        if (isMinus(cps[i])) return std::nullopt;
        break;
    }

    std::string number;
    bool point = false;
    bool afterSeparator = false;
    std::size_t leading = 0;      // digits before the first separator
    std::size_t group = kNone;    // digits since the last separator, once there is one
    for (std::size_t i = begin; i < end; ++i) {
        const char32_t c = cps[i];
        if (isDigit(c)) {
            number.push_back(static_cast<char>(c));
            if (!point) ++(group == kNone ? leading : group);
            afterSeparator = false;
        } else if (c == U'.') {
            if (point || afterSeparator || (group != kNone && group != 3)) return std::nullopt;
            point = true;
            number.push_back('.');
        } else if (c == U',' || isBlank(c)) {
            if (point || afterSeparator) return std::nullopt;
            if (group == kNone ? leading == 0 || leading > 3 : group != 3) return std::nullopt;
            group = 0;
            afterSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!point && group != kNone && group != 3) return std::nullopt;
    multiplied = multipliedAt(cps, end);
    return number;
}

}  // namespace

std::optional<std::string> pastedNumber(std::string_view text) {
    bool multiplied = false;
    auto number = read(text, multiplied);
    if (multiplied) return std::nullopt;
    return number;
}

bool multipliedNumber(std::string_view text) {
    bool multiplied = false;
    return read(text, multiplied) && multiplied;
}

}  // namespace kit
