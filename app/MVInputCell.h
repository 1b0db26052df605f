#pragma once
#include <memory>
#include <string>

#include "app/MVTextField.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// An input row: an icon, a text field and a right label (or a view in its place).
class MVInputCell : public kit::TableViewCell {
public:
    explicit MVInputCell(kit::TableViewCellStyle style = kit::TableViewCellStyle::Default,
                         std::string reuseIdentifier = {});

    const std::shared_ptr<MVTextField>& textField() const { return textField_; }
    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<kit::View>& rightView() const { return rightView_; }
    // Takes the right label out of the row; the caller gives the view its frame.
    void setRightView(std::shared_ptr<kit::View> view);

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVInputCell)

private:
    std::shared_ptr<MVTextField> textField_;
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> rightLabel_;
    std::shared_ptr<kit::View> rightView_;
    std::shared_ptr<kit::View> deviderLine_;
};
