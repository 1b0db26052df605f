#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// The withdrawal information: texts as the service sends them, amounts in yuan.
// The sums the withdrawal screen shows are worked out here in exact decimals.
class MVWithdrawModel : public kit::Model<MVWithdrawModel> {
public:
    KIT_MODEL_FIELDS(MVWithdrawModel, availableMoney, canWithdraw, freeWithdrawMoney, perDay, perTrade,
                     withdrawFeeRate, bankName, tail)

    struct Preview {
        kit::Decimal arrival;
        kit::Decimal fee;
    };
    // What arrives of `amount` and the fee: only the part above the fee-free
    // quota is charged, cut to whole cents; the fee is paid from the balance
    // left beside the amount, and what that cannot cover comes off the amount,
    // down to nothing at most.
    Preview previewFor(const std::string& amount) const;
    // The text the amount field must show instead of `amount` ("%.2f" of
    // canWithdraw), or nothing when the amount is within it.
    std::optional<std::string> cappedText(const std::string& amount) const;
    // The most digits before the point the amount field holds. The field caps
    // what passes canWithdraw (cappedText), so it takes what the cap takes
    // back: more digits than canWithdraw has, and never fewer than any
    // amount may be typed with (1000 -> 10000 under 2,500.50 is capped, not
    // refused).
    std::size_t amountDigits() const;

    enum class AmountCheck { Ok, Malformed, OverLimit };
    // A positive amount with at most two decimals, at most canWithdraw, read
    // as the preview reads it: "100." is 100, ".5" a half.
    AmountCheck checkAmount(const std::string& amount) const;
    // The amount the checks passed, as sent and shown ("1200.50", "100.00" for "100.").
    static std::string normalisedAmount(const std::string& amount);
};
