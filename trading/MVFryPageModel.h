#pragma once
#include "kit/foundation/Model.h"

// The account summary of the trading page.
class MVFryPageModel : public kit::Model<MVFryPageModel> {
public:
    KIT_MODEL_FIELDS(MVFryPageModel, profit, availableMoney, stockValue, frozenMoney)
};
