#pragma once
#include "kit/foundation/Model.h"

// The financing summary over the current loans.
class MVRealTradingHeadModel : public kit::Model<MVRealTradingHeadModel> {
public:
    KIT_MODEL_FIELDS(MVRealTradingHeadModel, renewApplyAheadDays, totalBorrowMoney, totalLoanCount, totalMargin,
                     hasLoan)
};
