#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Json.h"

namespace standin {

// What the demo service checks the way a real one would: identity numbers,
// legal names, card numbers, the banks it binds, and secrets it keeps only as
// salted hashes.

struct DemoBank {
    const char* bankName;     // the bank's full name
    const char* channelName;  // as the payment channel names it
    const char* channelCode;
    long long perTime;        // largest quick recharge, yuan
    long long perDay;         // daily quick-recharge ceiling, yuan
};
const std::vector<DemoBank>& demoBanks();
const DemoBank* demoBank(std::string_view channelCode);  // nullptr when unknown
inline constexpr long long kMinRecharge = 100;

// Today's local date as yyyymmdd.
int todayYmd();
// Why an identity number is refused ("" when it is good): 18 characters, a
// known province, a real birth date at least 18 years before `today`, and the
// check character of GB 11643 (the last may be X or x).
std::string identityNumberProblem(std::string_view id, int today);
// 2 to 20 characters, each a CJK unified ideograph (U+4E00-U+9FA5).
bool isLegalName(std::string_view name);
// 16 to 19 digits passing the Luhn check.
bool isCardNumber(std::string_view card);
// A mainland mobile number: 11 digits starting with 1.
bool isMobileNumber(std::string_view cell);
// Exactly n ASCII digits.
bool isDigits(std::string_view s, std::size_t n);
// Well-formed UTF-8: no stray or cut bytes, no overlong form, no surrogate,
// nothing past U+10FFFF. The file is JSON, which holds no other text.
bool isUtf8(std::string_view s);
// A character that breaks a line or turns the text's direction rather than
// showing: the C0 and C1 controls and DEL, the line and paragraph separators,
// and the directional marks, embeddings, overrides and isolates. A name
// holds none; free text may hold line breaks.
bool hasControlCharacter(std::string_view s);

// A secret kept as a salted PBKDF2-SHA256 hash, never as itself.
class SecretHash {
public:
    static SecretHash of(std::string_view secret);
    static SecretHash fromJson(const kit::Json& j);  // empty when malformed
    kit::Json toJson() const;                         // null when empty
    bool empty() const { return hash_.empty(); }
    bool matches(std::string_view secret) const;
    bool operator==(const SecretHash&) const = default;

private:
    std::string salt_;  // hex
    std::string hash_;  // hex
};

}  // namespace standin
