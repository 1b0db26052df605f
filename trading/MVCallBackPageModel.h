#pragma once
#include "kit/foundation/Model.h"

// One order that can still be cancelled.
class MVCallBackPageModel : public kit::Model<MVCallBackPageModel> {
public:
    KIT_MODEL_FIELDS(MVCallBackPageModel, id, stockCode, stockName, entrustNo, entrustPrice, type, status,
                     businessShares, entrustShares, isForced)
};
