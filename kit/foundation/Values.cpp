/*
 * Reads loosely typed Json values as text, integers, reals, booleans or emptiness, and walks UTF-8
 * text by code point. Each Json reader dispatches on the value's type and hands strings to a
 * lenient string parser of its own. These parsers skip leading blanks, take what prefix they can
 * and yield 0 or false otherwise; the const char* forms treat null as empty. The UTF-8 helpers
 * share utf8CharLength, which counts an invalid or cut-off byte as a one-byte character, so every
 * walk advances and keeps such bytes rather than dropping them.
 */
#include "kit/foundation/Values.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace kit {

namespace {

// Only space and tab count: a leading newline stops the number parsers, so "\n5" reads as 0.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Unicode space separators (Zs) and tab: the blanks of the empty test.
bool isBlankCodePoint(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// Index of the first byte at or after i that is not a space or tab; s.size() when the rest is
// blank.
std::size_t skipBlanks(std::string_view s, std::size_t i = 0) {
    while (i < s.size() && isBlank(s[i])) ++i;
    return i;
}

}  // namespace

// A discarded Json marks an absent value, kept apart from a JSON null that the data really holds.
Json absentValue() { return Json(Json::value_t::discarded); }

bool isAbsent(const Json& v) { return v.is_discarded(); }

// Returns a copy of the member, and absent both for a missing key and for a dict that is no
// object.
Json valueForKey(const Json& dict, std::string_view key) {
    const Json* value = memberAt(dict, key);
    return value ? *value : absentValue();
}

// The pointer refers into dict, so it is only usable while dict lives and that member is not
// removed.
const Json* memberAt(const Json& dict, std::string_view key) {
    if (!dict.is_object()) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &*it;
}

std::string shortestText(double d) {
    // Non-finite values get fixed spellings; to_chars without a format writes the shortest text
    // that reads back as d, e.g. 0.1 gives "0.1", and 64 bytes hold any such text.
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

// Absent and null get distinct markers, "(null)" and "<null>", which isEmptyValue treats as empty;
// booleans read "1" or "0".
std::string textOfValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::discarded: return "(null)";
        case Json::value_t::null: return "<null>";
        case Json::value_t::boolean: return v.get<bool>() ? "1" : "0";
        case Json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
        case Json::value_t::number_float: {
            // A whole number (an id, a count) reads as its digits, never with an exponent.
            const double d = v.get<double>();
            // 5000.0 gives "5000" and 1e21 gives its 22 digits rather than "1e+21"; 400 bytes fit
            // the fixed form of any finite whole double; 2.5 falls through to shortestText.
            if (std::isfinite(d) && d == std::trunc(d)) {
                char buf[400];
                const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 0);
                if (r.ec == std::errc()) return std::string(buf, r.ptr);
            }
            return shortestText(d);
        }
        case Json::value_t::string: return v.get_ref<const std::string&>();
        // Arrays and objects are dumped compactly; the replace handler substitutes invalid UTF-8
        // instead of throwing.
        default: return v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

// The empty string is empty; otherwise every code point must be a blank, and an invalid byte
// decodes to U+FFFD, which is not one, so "\xFF" counts as text.
bool isEmptyValue(const std::string& s) {
    if (s == "(null)" || s == "<null>") return true;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t at = pos;
        if (!isBlankCodePoint(utf8Next(s, at))) return false;
        pos = at;
    }
    return true;
}

bool isEmptyValue(const char* s) { return s == nullptr || isEmptyValue(std::string(s)); }

bool isEmptyValue(const Json& v) {
    // Numbers, booleans, arrays and objects are never empty, not even 0, false or [].
    if (v.is_discarded() || v.is_null()) return true;
    if (v.is_string()) return isEmptyValue(v.get_ref<const std::string&>());
    return false;
}

// Skips blanks, reads an optional sign and the digits that follow, stopping at the first other
// byte: "12abc" gives 12, "1.9" gives 1, "abc" and "" give 0.
long long integerValue(const std::string& s) {
    std::size_t i = skipBlanks(s);
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Accumulate negatively so LLONG_MIN is reachable; saturate on overflow.
    long long value = 0;
    bool saturated = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        const int d = s[i] - '0';
        if (saturated) continue;
        // value*10 - d would fall below LLONG_MIN exactly when value is under this quotient, which
        // division rounds toward zero, i.e. up for negatives.
        if (value < (LLONG_MIN + d) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - d;
    }
    if (saturated) return negative ? LLONG_MIN : LLONG_MAX;
    if (negative) return value;
    // "9223372036854775808" accumulates to LLONG_MIN, which has no positive counterpart, so it
    // saturates to LLONG_MAX like any longer positive run of digits.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

long long integerValue(const char* s) { return s ? integerValue(std::string(s)) : 0; }

// Booleans read 1 or 0, unsigned values above LLONG_MAX saturate, reals are truncated toward zero,
// strings go through the text parser, and null, absent, arrays and objects give 0.
long long integerValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::number_integer: return v.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            const auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(LLONG_MAX) ? LLONG_MAX : static_cast<long long>(u);
        }
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            if (std::isnan(d)) return 0;
            // Reals at or past these bounds saturate instead of being cast, since casting a value
            // out of range is undefined.
            if (d >= 9.2233720368547758e18) return LLONG_MAX;
            if (d <= -9.2233720368547758e18) return LLONG_MIN;
            return static_cast<long long>(d);
        }
        case Json::value_t::string: return integerValue(v.get_ref<const std::string&>());
        default: return 0;
    }
}

// Accepts digits with at most one point and no exponent: ".5" gives 0.5, "5." gives 5, "1e5" gives
// 1, and ".", "-" or "" give 0.
double doubleValue(const std::string& s) {
    std::size_t i = skipBlanks(s);
    const std::size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return 0.0;
    // from_chars takes no '+' and needs a digit before or after the point.
    std::string number(s, digitsStart, i - digitsStart);
    double value = 0.0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    // An out-of-range result is replaced by HUGE_VAL before the sign is applied.
    if (r.ec == std::errc::result_out_of_range) value = HUGE_VAL;
    return s[start] == '-' ? -value : value;
}

double doubleValue(const char* s) { return s ? doubleValue(std::string(s)) : 0.0; }

double doubleValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>() ? 1.0 : 0.0;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return v.get<double>();
        case Json::value_t::string: return doubleValue(v.get_ref<const std::string&>());
        default: return 0.0;
    }
}

// Skips blanks, one sign and leading zeros, then the next byte decides: "007", "-3", "yes" and
// "True" are true; "0", "00", "0.5" and "" are false.
bool boolValue(const std::string& s) {
    std::size_t i = skipBlanks(s);
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && s[i] == '0') ++i;
    if (i >= s.size()) return false;
    const char c = s[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

bool boolValue(const char* s) { return s && boolValue(std::string(s)); }

bool boolValue(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>();
        case Json::value_t::number_integer: return v.get<std::int64_t>() != 0;
        case Json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
        case Json::value_t::number_float: {
            const double d = v.get<double>();
            // NaN counts as false, like zero.
            return d != 0.0 && !std::isnan(d);
        }
        case Json::value_t::string: return boolValue(v.get_ref<const std::string&>());
        default: return false;
    }
}

// ---------------------------------------------------------------------------

std::size_t utf8CharLength(std::string_view s, std::size_t pos) {
    // 0 only at or past the end, so a walking loop stops there.
    if (pos >= s.size()) return 0;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // The lead byte fixes the length; lo and hi narrow the second byte so overlong forms,
    // surrogates and code points above U+10FFFF are refused.
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 == 0xE0) len = 3, lo = 0xA0;
    else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
    else if (b0 == 0xED) len = 3, hi = 0x9F;  // no surrogates
    else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
    else if (b0 == 0xF0) len = 4, lo = 0x90;
    else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
    else if (b0 == 0xF4) len = 4, hi = 0x8F;
    else return 1;
    // A sequence cut off at the end, or a bad continuation byte, counts as a single one-byte
    // character so callers still advance.
    if (pos + len > s.size()) return 1;
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    if (b1 < lo || b1 > hi) return 1;
    for (std::size_t k = 2; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[pos + k]);
        if (b < 0x80 || b > 0xBF) return 1;
    }
    return len;
}

char32_t utf8Next(std::string_view s, std::size_t& pos) {
    const std::size_t len = utf8CharLength(s, pos);
    // At the end nothing is decoded and pos stays put.
    if (len == 0) return 0;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    char32_t cp;
    if (len == 1) {
        // A one-byte character that is not ASCII is an invalid byte, decoded as U+FFFD.
        cp = b0 < 0x80 ? b0 : 0xFFFD;
    } else {
        // The mask keeps the payload bits of the lead byte: five for two bytes, four for three,
        // three for four; each continuation byte then adds six.
        cp = b0 & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
    }
    pos += len;
    return cp;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    // utf8CharLength is at least 1 before the end, so the loop always advances.
    for (std::size_t i = 0; i < s.size(); i += utf8CharLength(s, i)) ++n;
    return n;
}

// An index past the last character clamps to s.size().
std::size_t utf8Offset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    while (index > 0 && i < s.size()) {
        i += utf8CharLength(s, i);
        --index;
    }
    return i;
}

// Both start and count are in characters; count is taken from start onward, and npos means to the
// end.
std::string utf8Substring(std::string_view s, std::size_t start, std::size_t count) {
    const std::size_t from = utf8Offset(s, start);
    const std::string_view rest = s.substr(from);
    const std::size_t to = count == std::string::npos ? rest.size() : utf8Offset(rest, count);
    return std::string(rest.substr(0, to));
}

std::string utf8Prefix(std::string_view s, std::size_t n) { return std::string(s.substr(0, utf8Offset(s, n))); }

std::string utf8Suffix(std::string_view s, std::size_t n) {
    const std::size_t len = utf8Length(s);
    // Asking for at least as many characters as there are returns the whole text.
    return n >= len ? std::string(s) : utf8Substring(s, len - n);
}

std::u32string utf8Decode(std::string_view s) {
    std::u32string out;
    // Each code point takes at least one byte, so the byte count bounds the output length.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out.push_back(utf8Next(s, i));
    return out;
}

void utf8Append(std::string& out, char32_t cp) {
    // Values beyond U+10FFFF and surrogates have no UTF-8 form and are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string utf8Encode(std::u32string_view cps) {
    std::string out;
    // One byte per code point is only the minimum; longer encodings grow the string.
    out.reserve(cps.size());
    for (char32_t c : cps) utf8Append(out, c);
    return out;
}

}  // namespace kit
