#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// A thin row of a left and a right label, without a divider.
class MVThinerLabelCell : public kit::TableViewCell {
public:
    explicit MVThinerLabelCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                               std::string reuseIdentifier = {});
    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
    KIT_CLASS_NAME(MVThinerLabelCell)

private:
    std::shared_ptr<kit::Label> leftLabel_;
    std::shared_ptr<kit::Label> rightLabel_;
};
