#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// A title and value row of the order and deal card, with a bottom line that
// the last row hides.
class MVDealDetailCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "dealDetailCell";

    MVDealDetailCell();

    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<kit::View>& dashedLine() const { return dashedLine_; }
    bool isHideDashedLine() const { return isHideDashedLine_; }
    void setIsHideDashedLine(bool hide);

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVDealDetailCell)

private:
    std::shared_ptr<kit::Label> leftLabel_;
    std::shared_ptr<kit::Label> rightLabel_;
    std::shared_ptr<kit::View> dashedLine_;
    bool isHideDashedLine_ = false;
};
