#pragma once
#include "kit/foundation/Model.h"

// One level of the order book; the title is set by order entry.
class MVHandicapModel : public kit::Model<MVHandicapModel> {
public:
    KIT_MODEL_FIELDS(MVHandicapModel, title, price, volume)
};
