#pragma once
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// One loan: current, past or the detail of one.
class MVLoansModel : public kit::Model<MVLoansModel> {
public:
    KIT_MODEL_FIELDS(MVLoansModel, id, borrowMoney, repaymentAt, leftRepaymentDays, status, type, interestStartAt,
                     plannedRepaymentAt, margin, totalFee, combinedRate, shouldRepaymentMoney, borrowAt)

    // What a loan waiting for its money costs: margin and interest, up to whole yuan so
    // that the recharge covers it.
    kit::Decimal amountToRecharge() const {
        return (kit::Decimal::parse(margin) + kit::Decimal::parse(totalFee)).ceil(0);
    }
};
