#pragma once
#include "kit/foundation/Model.h"

// One leverage offer of a tier: the multiple, its monthly rate and the hot mark.
class MVNewRechargeLoanLeversModel : public kit::Model<MVNewRechargeLoanLeversModel> {
public:
    KIT_MODEL_FIELDS(MVNewRechargeLoanLeversModel, lever, rate, isHot)
};
