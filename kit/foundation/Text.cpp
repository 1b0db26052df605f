/*
 * Text utilities over UTF-8 plus an MD5 digest. Trimming walks code points with utf8Next and tests
 * each with a predicate. Splitting, replacing and prefix tests work on bytes, and findText turns
 * byte hits into code-point indices. Case folding changes only ASCII letters, so multi-byte
 * sequences pass through unchanged. md5Hex hashes the full 64-byte blocks, then one or two padded
 * tail blocks.
 */
#include "kit/foundation/Text.h"

#include <cstdint>
#include <cstring>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"

namespace kit {

namespace {

// Tab and the Unicode space code points; line breaks are left to isNewlineCp, so trimBlanks keeps
// them.
bool isBlankCp(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

// LF, VT, FF and CR, plus three further Unicode line-break code points.
bool isNewlineCp(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

template <class Pred>
std::string trimWith(std::string_view s, Pred pred) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        // A copy of the position is advanced, so begin moves only past characters the predicate
        // accepts.
        std::size_t at = begin;
        if (!pred(utf8Next(s, at))) break;
        begin = at;
    }
    std::size_t end = begin;  // end of the last character that is not trimmed
    for (std::size_t i = begin; i < s.size();) {
        // i is already past the character, so end lands just after the last kept one: for " a b "
        // begin is 1 and end is 4, giving "a b".
        if (!pred(utf8Next(s, i))) end = i;
    }
    return std::string(s.substr(begin, end - begin));
}

// Only ASCII letters change; every byte of a multi-byte UTF-8 sequence is at or above 0x80 and
// falls outside these ranges.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

std::string trimBlanks(std::string_view s) { return trimWith(s, isBlankCp); }

std::string trimBlanksAndNewlines(std::string_view s) {
    return trimWith(s, [](char32_t c) { return isBlankCp(c) || isNewlineCp(c); });
}

std::string clearSpaceAndWrap(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != '\n' && c != ' ') out.push_back(c);
    return trimBlanksAndNewlines(out);
}

std::string removeSpaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (c != ' ') out.push_back(c);
    return out;
}

std::vector<std::string> split(std::string_view s, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator would match everywhere, so the whole input comes back as one part.
    if (separator.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(s.substr(start, at - start));
        start = at + separator.size();
    }
    // The remainder is always appended: "a,,b" split on "," gives "a", "", "b", and a trailing
    // separator yields a final empty part.
    parts.emplace_back(s.substr(start));
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern would never advance start, so the input is returned unchanged.
    if (from.empty()) return std::string(s);
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out += s.substr(start, at - start);
        out += to;
        // Matching resumes after the match and inserted text is not rescanned: "aaa" with "aa" to
        // "b" gives "ba".
        start = at + from.size();
    }
    out += s.substr(start);
    return out;
}

std::size_t findText(std::string_view s, std::string_view needle) {
    if (needle.empty()) return std::string::npos;
    // Only matches starting on a character boundary count.
    std::size_t index = 0;
    // i steps a whole character while index counts characters: in "éa" the needle "a" sits at byte
    // 2 but is reported as 1.
    for (std::size_t i = 0; i < s.size(); i += utf8CharLength(s, i), ++index)
        if (s.compare(i, needle.size(), needle) == 0) return index;
    return std::string::npos;
}

bool hasPrefix(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }

bool hasSuffix(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

bool containsIgnoringCase(std::string_view s, std::string_view needle) {
    // An empty needle counts as absent, unlike std::string_view::find.
    if (needle.empty() || needle.size() > s.size()) return false;
    for (std::size_t i = 0; i + needle.size() <= s.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && lower(s[i + k]) == lower(needle[k])) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

std::string toUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

std::string toLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::string asciiDigits(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        // Length is checked before the two trailing bytes are read; an incomplete sequence at the
        // end is copied as it is. EF BC 93 becomes '3'.
        if (byte(i) == 0xEF && i + 2 < s.size() && byte(i + 1) == 0xBC && byte(i + 2) >= 0x90 && byte(i + 2) <= 0x99) {
            out.push_back(static_cast<char>('0' + (byte(i + 2) - 0x90)));
            // Skips the two bytes already consumed; the loop's ++i steps past the third.
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

int compareNumericTexts(std::string_view a, std::string_view b) {
    // Only Decimal's ordering decides; the texts themselves are never compared byte by byte.
    const Decimal x = Decimal::parse(a), y = Decimal::parse(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

// ---------------------------------------------------------------------------
// MD5 (RFC 1321).

namespace {

// floor(abs(sin(i + 1)) * 2^32)
constexpr std::uint32_t kMd5K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kMd5S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// c is in 4..23 for every call here, so neither shift reaches 32 bits.
std::uint32_t rotl(std::uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

void md5Block(std::uint32_t h[4], const unsigned char* p) {
    std::uint32_t m[16];
    // Message words are read little-endian whatever the host byte order.
    for (int i = 0; i < 16; ++i)
        m[i] = std::uint32_t(p[i * 4]) | std::uint32_t(p[i * 4 + 1]) << 8 | std::uint32_t(p[i * 4 + 2]) << 16 |
               std::uint32_t(p[i * 4 + 3]) << 24;
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int g;
        // Each of the four rounds of 16 steps has its own mixing function and its own order of
        // message words, picked by g.
        if (i < 16) f = (b & c) | (~b & d), g = i;
        else if (i < 32) f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
        else if (i < 48) f = b ^ c ^ d, g = (3 * i + 5) % 16;
        else f = c ^ (b | ~d), g = (7 * i) % 16;
        const std::uint32_t t = d;
        d = c;
        c = b;
        b = b + rotl(a + f + kMd5K[i] + m[g], kMd5S[i]);
        // The four state words rotate one place per step, and only b takes the newly mixed value.
        a = t;
    }
    // The block's result is added to the running state rather than replacing it.
    h[0] += a, h[1] += b, h[2] += c, h[3] += d;
}

}  // namespace

std::string md5Hex(std::string_view bytes) {
    std::uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Whole 64-byte blocks are hashed straight from the input; only the remainder is copied.
    for (; i + 64 <= n; i += 64) md5Block(h, data + i);
    unsigned char tail[128] = {};
    const std::size_t rest = n - i;
    if (rest) std::memcpy(tail, data + i, rest);
    // Padding marker right after the data; the zero-initialised buffer supplies the zeros after
    // it.
    tail[rest] = 0x80;
    // The 8-byte length must fit after the marker: with 3 bytes left one block suffices, with 60
    // left a second block is needed.
    const std::size_t tailLen = rest < 56 ? 64 : 128;
    const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
    // The message length in bits goes little-endian into the last eight bytes of the tail.
    for (int k = 0; k < 8; ++k) tail[tailLen - 8 + k] = static_cast<unsigned char>(bits >> (8 * k));
    md5Block(h, tail);
    if (tailLen == 128) md5Block(h, tail + 64);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (std::uint32_t w : h)
        for (int k = 0; k < 4; ++k) {
            // Each state word is emitted low byte first.
            const auto byte = static_cast<unsigned char>(w >> (8 * k));
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 15]);
        }
    return out;
}

}  // namespace kit
