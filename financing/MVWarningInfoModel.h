#pragma once
#include "kit/foundation/Model.h"

// The account's risk figures of the warning screen.
class MVWarningInfoModel : public kit::Model<MVWarningInfoModel> {
public:
    KIT_MODEL_FIELDS(MVWarningInfoModel, warnLine, totalMoney, closeOutLine)
};
