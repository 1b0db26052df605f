#pragma once
#include "kit/foundation/Model.h"

// One recent financing application of the home ticker.
class MVRecentLoansModel : public kit::Model<MVRecentLoansModel> {
public:
    KIT_MODEL_FIELDS(MVRecentLoansModel, nick, borrowMoney, image_id)
};
