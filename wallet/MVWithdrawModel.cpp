#include "wallet/MVWithdrawModel.h"

#include <algorithm>

#include "wallet/RechargeAmount.h"
#include "wallet/TypedAmount.h"

namespace {

using kit::Decimal;

Decimal read(const std::string& text) { return Decimal::parse(text); }

}  // namespace

MVWithdrawModel::Preview MVWithdrawModel::previewFor(const std::string& amountText) const {
    const Decimal amount = read(amountText);
    const Decimal free = read(freeWithdrawMoney);
    const Decimal available = read(availableMoney);
    const Decimal charged = amount - std::min(free, amount);
    const Decimal fee = (read(withdrawFeeRate) * charged).floor(2);
    // The fee is paid from what the balance keeps beside the amount; what that
    // cannot cover comes off the amount.
    const Decimal left = available - amount;
    const Decimal arrival = fee > left ? amount - (fee - left) : amount;
    // A withdrawable sum above the balance leaves less than the fee: nothing arrives, never a debt.
    return {std::max(arrival, Decimal(0)), fee};
}

std::optional<std::string> MVWithdrawModel::cappedText(const std::string& amount) const {
    const Decimal limit = read(canWithdraw);
    if (read(amount) > limit) return limit.toString(2);
    return std::nullopt;
}

std::size_t MVWithdrawModel::amountDigits() const {
    const std::size_t limitDigits = std::max(read(canWithdraw), Decimal(0)).floor(0).toString(0).size();
    return std::max(limitDigits + 1, RechargeAmount::kMaxWholeDigits);
}

MVWithdrawModel::AmountCheck MVWithdrawModel::checkAmount(const std::string& amount) const {
    const auto value = TypedAmount::read(amount);
    // Nothing is withdrawn as zero.
    if (!value || value->isZero()) return AmountCheck::Malformed;
    if (*value > read(canWithdraw)) return AmountCheck::OverLimit;
    return AmountCheck::Ok;
}

std::string MVWithdrawModel::normalisedAmount(const std::string& amount) {
    return TypedAmount::read(amount).value_or(kit::Decimal()).toString(2);
}
