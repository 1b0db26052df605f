#pragma once
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// The interest of a planned loan, and what is waived.
class MVLoanInterestModel : public kit::Model<MVLoanInterestModel> {
public:
    KIT_MODEL_FIELDS(MVLoanInterestModel, freeTotalFee, interest)

    // The waived interest is shown only when present and not zero.
    bool hasFreeTotalFee() const;
    // "共须支付": the sum plus the interest, cut to whole cents.
    kit::Decimal totalToPay(const kit::Decimal& amount) const;
    // The recharge that pays for the loan: the sum plus the interest, up to whole yuan.
    kit::Decimal amountToRecharge(const kit::Decimal& amount) const;
};
