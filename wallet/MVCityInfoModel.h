#pragma once
#include "kit/foundation/Model.h"

// One city of the shipped city lists.
class MVCityInfoModel : public kit::Model<MVCityInfoModel> {
public:
    KIT_MODEL_FIELDS(MVCityInfoModel, name, firstLetter, provinceName, spellFull, spellShort)
};
