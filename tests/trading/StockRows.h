#pragma once
#include <string>
#include <utility>

#include "trading/MVStockInfoModel.h"

// One stock-list row as the store keeps it.
inline MVStockInfoModel stockRow(std::string c, std::string n, std::string s) {
    MVStockInfoModel m;
    m.c = std::move(c);
    m.n = std::move(n);
    m.s = std::move(s);
    return m;
}
