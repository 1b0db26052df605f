#pragma once
#include "kit/foundation/Model.h"

// The account's warning and close-out lines.
class MVWarnInfoModel : public kit::Model<MVWarnInfoModel> {
public:
    KIT_MODEL_FIELDS(MVWarnInfoModel, warnLine, closeOutLine)
};
