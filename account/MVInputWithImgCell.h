#pragma once
#include <memory>
#include <string>

#include "account/InputRow.h"
#include "account/MVInputWithImgCellModel.h"
#include "app/MVTextField.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// An input row with an icon and a text field, filled from a small model.
class MVInputWithImgCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVInputWithImgCell";
    static constexpr const char* kDefaultPlaceholder = "请输入";

    MVInputWithImgCell();

    static std::shared_ptr<MVInputWithImgCell> cellWithTableView(kit::TableView& tableView);

    // Applies the parts that are not empty; the row keeps no reference to the model.
    void setInputWithImgCellModel(const MVInputWithImgCellModel& model);

    const std::shared_ptr<MVTextField>& inputTextField() const { return row_.field(); }
    const std::shared_ptr<kit::ImageView>& iconImageView() const { return row_.icon(); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVInputWithImgCell)

private:
    InputRow row_;
};
