#pragma once
#include "kit/foundation/Model.h"

// The recharge data of the recharge-entry reply. One instance is shared along
// a whole recharge (form, confirmation, progress, detail); only the form writes
// `buyAmount`, the amount of the order it created.
class MVRechargeModel : public kit::Model<MVRechargeModel> {
public:
    KIT_MODEL_FIELDS(MVRechargeModel, buyAmount, amount, notice, maxLimitPerDay, maxLimitPerTime, minRechargeLimit,
                     bankName, endNumber, cell)
};
