#pragma once
#include "kit/foundation/Model.h"

// What an overdue loan still owes.
class MVRepaymentInfoModel : public kit::Model<MVRepaymentInfoModel> {
public:
    KIT_MODEL_FIELDS(MVRepaymentInfoModel, waitRepaymentMoney, borrowMoney, actualRepaymentMoney,
                     accumulatedPenaltyInterest)
};
