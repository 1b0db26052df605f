#pragma once
#include <string>

#include "app/MVIconCell.h"
#include "kit/foundation/ClassName.h"

// An MVIconCell whose image and labels stand at fixed heights of the large
// grid (image y 40, labels y 50 units).
class MVLeverCell : public MVIconCell {
public:
    using MVIconCell::MVIconCell;
    void layoutSubviews() override;
    KIT_CLASS_NAME(MVLeverCell)
};
