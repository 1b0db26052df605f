#pragma once
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// One loan: current, past or the detail of one.
class MVLoansModel : public kit::Model<MVLoansModel> {
public:
    // arrivedMoney: what the recharges for a loan waiting for its money have
    // brought so far (absent from services that fund a loan by one recharge).
    KIT_MODEL_FIELDS(MVLoansModel, id, borrowMoney, repaymentAt, leftRepaymentDays, status, type, interestStartAt,
                     plannedRepaymentAt, margin, totalFee, combinedRate, shouldRepaymentMoney, borrowAt, arrivedMoney)

    // What a loan waiting for its money still needs: margin and interest less
    // what arrived for it, up to whole yuan so that the recharge covers it.
    kit::Decimal amountToRecharge() const {
        kit::Decimal arrived = kit::Decimal::parse(arrivedMoney);
        if (arrived.isNegative()) arrived = kit::Decimal();
        const kit::Decimal missing = (kit::Decimal::parse(margin) + kit::Decimal::parse(totalFee) - arrived).ceil(0);
        return missing.isNegative() ? kit::Decimal() : missing;
    }
};
