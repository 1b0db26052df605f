#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "kit/foundation/Decimal.h"
#include "wallet/MVRechargeModel.h"

// The amount a recharge orders, as an exact decimal: what is shown, checked
// against the limits and sent is one and the same value. A typed amount is
// read as TypedAmount reads it.
namespace RechargeAmount {

// Whole digits a typed amount may have: what the amount field holds. The
// per-recharge limit bounds nothing while typing; the press says it.
inline constexpr std::size_t kMaxWholeDigits = 12;

// A preset sum owed, rounded up to whole yuan: recharges are whole yuan, and
// cutting the sum down would leave the loan short. None when it is no
// positive number.
std::optional<kit::Decimal> owed(const std::string& preset);
// The text an order carries: "1235", "100.5".
std::string orderText(const kit::Decimal& value);
// The notice refusing `value` by the per-recharge limits, or "" when it passes
// (a value equal to a limit passes).
std::string limitNotice(const kit::Decimal& value, const MVRechargeModel& model);
// "单笔充值不小于…元，不多于…元，单日上限…元", each limit in whole yuan, 万 above ten thousand.
std::string limitsText(const MVRechargeModel& model);

}  // namespace RechargeAmount
