#pragma once
#include "kit/foundation/Model.h"

// Why margin must be added, and how much.
class MVSafeMoneySupplementModel : public kit::Model<MVSafeMoneySupplementModel> {
public:
    KIT_MODEL_FIELDS(MVSafeMoneySupplementModel, totalSafeMoney, warnLine, debtMoney, closeSafeMoney, asset,
                     planCashDeposit)
};
