/*
 * Input checks and secret hashing for the demo service. The checks cover digit strings, strict
 * UTF-8, control and direction characters, 18-digit identity numbers, legal names, card numbers by
 * the Luhn sum and mobile numbers. The file also holds a fixed bank list and today's local date as
 * a YYYYMMDD integer, which identityNumberProblem takes as `today`. SecretHash keeps a hex salt
 * and a hex PBKDF2-SHA256 digest: of() makes both, matches() re-derives with the stored salt, and
 * toJson/fromJson carry them.
 */
#include "standin/DemoChecks.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <ctime>

#include "kit/foundation/Values.h"

namespace standin {

namespace {

constexpr int kHashIterations = 20000;

// Lowercase, two characters per byte, high nibble first: the byte 0xA5 gives "a5".
std::string hex(const unsigned char* bytes, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The salt used is the hex text of the salt, not its raw bytes; 32 output bytes become 64 hex
// characters, and an OpenSSL failure yields an empty string.
std::string derive(std::string_view secret, const std::string& salt) {
    unsigned char out[32];
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kHashIterations, EVP_sha256(), sizeof out, out) != 1)
        return {};
    return hex(out, sizeof out);
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must already be 1 to 12: identityNumberProblem's range tests come before this call in the same
// `||` chain, so a bad month never indexes the table.
int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// Assumes every character is a digit; callers check with isDigits first.
int digitsValue(std::string_view s) {
    int v = 0;
    for (char c : s) v = v * 10 + (c - '0');
    return v;
}

bool isProvinceCode(int code) {
    static const int codes[] = {11, 12, 13, 14, 15, 21, 22, 23, 31, 32, 33, 34, 35, 36, 37, 41,
                                42, 43, 44, 45, 46, 50, 51, 52, 53, 54, 61, 62, 63, 64, 65};
    for (int c : codes)
        if (c == code) return true;
    return false;
}

}  // namespace

const std::vector<DemoBank>& demoBanks() {
    static const std::vector<DemoBank> banks = {
        {"中国工商银行", "工商银行", "ICBC", 50000, 50000},   {"中国农业银行", "农业银行", "ABC", 20000, 50000},
        {"中国银行", "中国银行", "BOC", 50000, 200000},        {"中国建设银行", "建设银行", "CCB", 50000, 100000},
        {"交通银行", "交通银行", "COMM", 50000, 50000},        {"招商银行", "招商银行", "CMB", 50000, 50000},
        {"中国邮政储蓄银行", "邮储银行", "PSBC", 5000, 5000},  {"中信银行", "中信银行", "CITIC", 10000, 10000},
        {"中国光大银行", "光大银行", "CEB", 50000, 50000},     {"中国民生银行", "民生银行", "CMBC", 50000, 100000},
        {"兴业银行", "兴业银行", "CIB", 50000, 50000},         {"上海浦东发展银行", "浦发银行", "SPDB", 50000, 50000},
        {"平安银行", "平安银行", "SPABANK", 50000, 50000},     {"广发银行", "广发银行", "GDB", 50000, 50000},
        {"华夏银行", "华夏银行", "HXB", 50000, 50000},
    };
    return banks;
}

// Linear search by channel code, nullptr when none matches; the pointer is into a function-local
// static vector, so it stays valid.
const DemoBank* demoBank(std::string_view channelCode) {
    for (const auto& b : demoBanks())
        if (channelCode == b.channelCode) return &b;
    return nullptr;
}

// Packed as year*10000 + month*100 + day, so a later date is always a larger integer.
int todayYmd() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

bool isDigits(std::string_view s, std::size_t n) {
    if (s.size() != n) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Rejects overlong forms (cp below `least`), surrogates, values above U+10FFFF, stray continuation
// bytes and lead bytes such as 0xF8.
bool isUtf8(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char lead = byte(i);
        std::size_t more = 0;
        char32_t cp = 0, least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) more = 1, cp = lead & 0x1F, least = 0x80;
        else if ((lead & 0xF0) == 0xE0) more = 2, cp = lead & 0x0F, least = 0x800;
        else if ((lead & 0xF8) == 0xF0) more = 3, cp = lead & 0x07, least = 0x10000;
        else return false;
        // A sequence cut off at the end fails here: a lead needing 3 more bytes with only 3 bytes
        // left from i (itself included) gives 3 <= 3.
        if (s.size() - i <= more) return false;
        for (std::size_t k = 1; k <= more; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// Besides C0 and C1 controls, the line and paragraph separators and the bidirectional marks,
// embeddings and isolates count too.
bool hasControlCharacter(std::string_view s) {
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t cp = kit::utf8Next(s, pos);
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0x061C ||
            cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069))
            return true;
    }
    return false;
}

// Returns an empty string when the number passes, otherwise the message to show. The 15-digit form
// is refused before the general format test.
std::string identityNumberProblem(std::string_view id, int today) {
    if (id.size() == 15 && isDigits(id, 15)) return "请使用18位身份证号码";
    if (id.size() != 18 || !isDigits(id.substr(0, 17), 17) ||
        !(isDigits(id.substr(17), 1) || id[17] == 'X' || id[17] == 'x'))
        return "身份证号码格式不正确";
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (id[static_cast<std::size_t>(i)] - '0') * weights[i];
    // A lowercase x in the last place is compared as X.
    const char expected = "10X98765432"[sum % 11];
    const char last = id[17] == 'x' ? 'X' : id[17];
    if (!isProvinceCode(digitsValue(id.substr(0, 2))) || last != expected) return "身份证号码不正确";
    // Birth date sits at offsets 6 to 13 and must be a real day no later than today.
    const int y = digitsValue(id.substr(6, 4)), m = digitsValue(id.substr(10, 2)), d = digitsValue(id.substr(12, 2));
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m) || y * 10000 + m * 100 + d > today)
        return "身份证号码不正确";
    // Adding 180000 to a YYYYMMDD date gives the same day 18 years on, so the holder turns 18 only
    // once that value is not after today.
    if (y * 10000 + m * 100 + d + 180000 > today) return "未满18周岁，不能开户";
    return {};
}

// Every code point must lie in U+4E00 to U+9FA5, 2 to 20 of them; an empty name or any space or
// other character fails.
bool isLegalName(std::string_view name) {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < name.size()) {
        const char32_t cp = kit::utf8Next(name, pos);
        if (cp < 0x4E00 || cp > 0x9FA5) return false;
        ++count;
    }
    return count >= 2 && count <= 20;
}

// Luhn sum from the rightmost digit: every second digit is doubled, less 9 when above 9. A 7
// doubles to 14 and counts as 5. The number passes when the total is a multiple of 10.
bool isCardNumber(std::string_view card) {
    if (card.size() < 16 || card.size() > 19 || !isDigits(card, card.size())) return false;
    int sum = 0;
    bool twice = false;
    for (auto it = card.rbegin(); it != card.rend(); ++it) {
        int d = *it - '0';
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

bool isMobileNumber(std::string_view cell) { return isDigits(cell, 11) && cell[0] == '1'; }

SecretHash SecretHash::of(std::string_view secret) {
    unsigned char salt[16];
    // A failed random draw returns an empty hash, which matches() refuses for every secret.
    if (RAND_bytes(salt, sizeof salt) != 1) return {};
    SecretHash h;
    h.salt_ = hex(salt, sizeof salt);
    h.hash_ = derive(secret, h.salt_);
    return h;
}

SecretHash SecretHash::fromJson(const kit::Json& j) {
    SecretHash h;
    // Anything other than an object with string salt and hash gives an empty hash.
    if (j.is_object() && j.value("salt", kit::Json()).is_string() && j.value("hash", kit::Json()).is_string()) {
        h.salt_ = j["salt"].get<std::string>();
        h.hash_ = j["hash"].get<std::string>();
    }
    return h;
}

kit::Json SecretHash::toJson() const {
    // An empty hash is written as JSON null, which fromJson reads back as empty.
    if (empty()) return nullptr;
    return {{"salt", salt_}, {"hash", hash_}};
}

bool SecretHash::matches(std::string_view secret) const {
    if (empty()) return false;
    const std::string h = derive(secret, salt_);
    // Lengths are compared first because CRYPTO_memcmp compares a fixed count, in time independent
    // of where the bytes differ.
    return h.size() == hash_.size() && CRYPTO_memcmp(h.data(), hash_.data(), h.size()) == 0;
}

}  // namespace standin
