#include "app/ZTColor_hexValue.h"

#include <string>

#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"

namespace {

int hexDigit(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch - U'0');
    if (ch >= U'A' && ch <= U'F') return static_cast<int>(ch - U'A') + 10;
    return -1;
}

// Reads the pair as a hexadecimal number from its start: a second character
// that is no digit ends the number after the first; no leading digit reads 0.
int readPair(char32_t first, char32_t second) {
    const int hi = hexDigit(first);
    if (hi < 0) return 0;
    const int lo = hexDigit(second);
    return lo < 0 ? hi : hi * 16 + lo;
}

}  // namespace

kit::Color ZTColor_hexValue::colorWithHexString(std::string_view text) { return colorWithHexString(text, 1.0); }

kit::Color ZTColor_hexValue::colorWithHexString(std::string_view text, double alpha) {
    std::u32string s = kit::utf8Decode(kit::toUpperAscii(kit::trimBlanksAndNewlines(text)));
    if (s.size() <= 5) return kit::Color::clear();
    if (s.rfind(U"0X", 0) == 0) s.erase(0, 2);
    if (s.rfind(U"#", 0) == 0) s.erase(0, 1);
    if (s.size() != 6) return kit::Color::clear();
    return kit::Color::rgb(readPair(s[0], s[1]), readPair(s[2], s[3]), readPair(s[4], s[5]), alpha);
}
