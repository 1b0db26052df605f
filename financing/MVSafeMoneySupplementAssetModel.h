#pragma once
#include "kit/foundation/Model.h"

// A suspended stock whose value must be covered.
class MVSafeMoneySupplementAssetModel : public kit::Model<MVSafeMoneySupplementAssetModel> {
public:
    KIT_MODEL_FIELDS(MVSafeMoneySupplementAssetModel, stockCode, planCashDeposit, frozenCashDeposit, completed,
                     price, shares, stockName)
};
