#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// A row of a left and a right label, either replaceable by a view, with an
// optional arrow.
class MVLabelCell : public kit::TableViewCell {
public:
    explicit MVLabelCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});

    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<kit::View>& leftView() const { return leftView_; }
    const std::shared_ptr<kit::View>& rightView() const { return rightView_; }
    void setLeftView(std::shared_ptr<kit::View> view);
    void setRightView(std::shared_ptr<kit::View> view);
    bool showAccessoary() const { return showAccessoary_; }
    // YES narrows the right label and adds the arrow; NO only stores the flag.
    void setShowAccessoary(bool show);
    // The arrow, once YES has added it.
    const std::shared_ptr<kit::ImageView>& accessoaryView() const { return arrow_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVLabelCell)

private:
    std::shared_ptr<kit::Label> leftLabel_;
    std::shared_ptr<kit::Label> rightLabel_;
    std::shared_ptr<kit::View> leftView_;
    std::shared_ptr<kit::View> rightView_;
    std::shared_ptr<kit::ImageView> arrow_;
    std::shared_ptr<kit::View> deviderLine_;
    bool showAccessoary_ = false;
};
