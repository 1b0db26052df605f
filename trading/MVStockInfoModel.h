#pragma once
#include "kit/foundation/Model.h"

// One tradable stock of the local list: code, name and pinyin letters.
class MVStockInfoModel : public kit::Model<MVStockInfoModel> {
public:
    KIT_MODEL_FIELDS(MVStockInfoModel, c, n, s)
    friend bool operator==(const MVStockInfoModel& a, const MVStockInfoModel& b) {
        return a.c == b.c && a.n == b.n && a.s == b.s;
    }
};
