#pragma once
#include <optional>
#include <string_view>

#include "kit/foundation/Decimal.h"

// How the wallet's forms read the sum of money typed in their amount field:
// one reading for the recharge and the withdrawal, so that an amount one of
// them takes the other takes too.
namespace TypedAmount {

// Digits with at most two decimals, as the field holds them while they are
// typed: "100." is 100, ".5" a half and "0" or "0.00" zero, which each form
// judges as it judges a sum too small. ".", "1.234", " 5" and anything but
// ASCII digits and one point are none.
std::optional<kit::Decimal> read(std::string_view text);

}  // namespace TypedAmount
