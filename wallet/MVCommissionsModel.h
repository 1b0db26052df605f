#pragma once
#include "kit/foundation/Model.h"

// The commission totals of the commissions reply, yuan.
class MVCommissionsModel : public kit::Model<MVCommissionsModel> {
public:
    KIT_MODEL_FIELDS(MVCommissionsModel, currDayTotalMoney, currWeekTotalMoney, currMonthTotalMoney, totalMoney)
};
