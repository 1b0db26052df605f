#include "kit/foundation/PastedNumber.h"

#include "kit/foundation/Values.h"

namespace kit {

namespace {

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isFullWidthDigit(char32_t c) { return c >= 0xFF10 && c <= 0xFF19; }
bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isBlank(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}
bool isMinus(char32_t c) { return c == U'-' || c == 0x2212 || c == 0xFE63 || c == 0xFF0D; }

}  // namespace

std::optional<std::string> pastedNumber(std::string_view text) {
    const std::u32string cps = utf8Decode(text);
    constexpr std::size_t kNone = std::u32string::npos;
    std::size_t first = kNone, last = kNone;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (isFullWidthDigit(cps[i])) return std::nullopt;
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
    return number;
}

}  // namespace kit
