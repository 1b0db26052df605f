#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "kit/ui/AttributedString.h"

// The arithmetic and the rules of the order form, apart from its views.
// Money is exact: the usable amount and the price are decimals.
namespace OrderForm {

// Digits of the largest quantity the form takes.
inline constexpr std::size_t kQuantityDigits = 8;
// Whole digits of the largest price the form takes.
inline constexpr std::size_t kPriceWholeDigits = 9;
// Shares come in lots of this many.
inline constexpr long long kLot = 100;

// A price as typed, when it is a positive decimal with at most two decimals.
std::optional<kit::Decimal> validPrice(const std::string& text);
// The most shares `usable` pays for at `price` (cut down to whole shares);
// none without a valid price.
std::optional<long long> buyableShares(const kit::Decimal& usable, const std::string& price);
// The lots a quick-quantity button gives: 0 a quarter, 1 a half, 2 all of totalCount.
long long quickLots(long long totalCount, int tag);
// The order book's price as the price field takes it: cut to cents, no grouping.
std::string plainPrice(const kit::Json& price);

// The first failing check of an order, as the message to show; none when it may go.
std::optional<std::string> checkOrder(bool buying, const std::string& stockCode, const std::string& price,
                                      const std::string& quantity, long long totalCount);

}  // namespace OrderForm
