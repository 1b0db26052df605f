#pragma once
#include "kit/foundation/Model.h"

// One bank of the service's bank list, as the payment channel names it.
class MVBankInfoModel : public kit::Model<MVBankInfoModel> {
public:
    KIT_MODEL_FIELDS(MVBankInfoModel, bankName, channelName, image, channelCode)
};
