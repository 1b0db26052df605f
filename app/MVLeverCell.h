#pragma once
#include <string>

#include "app/MVIconCell.h"

// An MVIconCell whose image and labels stand at fixed heights of the large
// grid (image y 40, labels y 50 units).
class MVLeverCell : public MVIconCell {
public:
    using MVIconCell::MVIconCell;
    void layoutSubviews() override;
    std::string className() const override { return "MVLeverCell"; }
};
