#pragma once
#include "kit/foundation/Model.h"

// The asset summary of the user index, amounts in yuan as text.
class MVUserIndexAssetModel : public kit::Model<MVUserIndexAssetModel> {
public:
    KIT_MODEL_FIELDS(MVUserIndexAssetModel, availableMoney, stockValue, totalAsset, profitMoney, profitRate,
                     accountStatus, borrowMoney, frozenMoney, id, nick, totalMoney)
};
