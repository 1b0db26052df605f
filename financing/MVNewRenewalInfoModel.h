#pragma once
#include "kit/foundation/Model.h"

// Renewal terms: the available balance and the periods on offer.
class MVNewRenewalInfoModel : public kit::Model<MVNewRenewalInfoModel> {
public:
    KIT_MODEL_FIELDS(MVNewRenewalInfoModel, availableMoney, interest, months)
};
