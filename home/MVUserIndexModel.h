#pragma once
#include "kit/foundation/Model.h"

// The user-index record: the account's risk state ("0" normal, "1" warning, "2" risk).
class MVUserIndexModel : public kit::Model<MVUserIndexModel> {
public:
    KIT_MODEL_FIELDS(MVUserIndexModel, userAccountStatus)
};
