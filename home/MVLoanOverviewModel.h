#pragma once
#include "kit/foundation/Model.h"

// How many users trade on borrowed funds, and how much they borrowed.
class MVLoanOverviewModel : public kit::Model<MVLoanOverviewModel> {
public:
    KIT_MODEL_FIELDS(MVLoanOverviewModel, loanUserAmount, totalLoanMoney)
};
