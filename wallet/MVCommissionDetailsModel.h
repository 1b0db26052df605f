#pragma once
#include "kit/foundation/Model.h"

// One commission: what the user earned (shareAmount) on an invited user's
// business (totalAmount) of a kind (type 1 financing, 2 stock trading), and
// the date as the service writes it.
class MVCommissionDetailsModel : public kit::Model<MVCommissionDetailsModel> {
public:
    KIT_MODEL_FIELDS(MVCommissionDetailsModel, shareAmount, totalAmount, type, createdAt)
};
