#pragma once
#include <memory>
#include <string>

#include "account/MVInputWithImgCellModel.h"
#include "app/MVTextField.h"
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

    const std::shared_ptr<MVTextField>& inputTextField() const { return inputTextField_; }
    const std::shared_ptr<kit::ImageView>& iconImageView() const { return iconImageView_; }

    void layoutSubviews() override;
    std::string className() const override { return "MVInputWithImgCell"; }

private:
    std::shared_ptr<MVTextField> inputTextField_;
    std::shared_ptr<kit::ImageView> iconImageView_;
    std::shared_ptr<kit::View> divider_;
};
