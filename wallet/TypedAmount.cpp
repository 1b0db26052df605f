/*
 * Counts whole digits and decimals by hand, so Decimal::parse only ever sees text of the accepted
 * shape.
 */
#include "wallet/TypedAmount.h"

namespace TypedAmount {

namespace {

constexpr std::size_t kDecimals = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<kit::Decimal> read(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::size_t whole = i;
    std::size_t decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) ++decimals;
    }
    // "." has no digits, "1.234" has three decimals, and " 5" stops scanning before the end.
    if (i != text.size() || whole + decimals == 0 || decimals > kDecimals) return std::nullopt;
    return kit::Decimal::parse(text);
}

}  // namespace TypedAmount
