#pragma once
#include <memory>
#include <string>

#include "app/MVRightInputCellModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "kit/ui/TextField.h"

// An input row with an icon, an index text on the left and a field on the
// right, filled from an MVRightInputCellModel.
class MVRigntInputCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVRigntInputCell";

    MVRigntInputCell();
    // Dequeued from the table, or a new row when it has none.
    static std::shared_ptr<MVRigntInputCell> cellWithTableView(kit::TableView& tableView);

    const std::shared_ptr<MVRightInputCellModel>& rightInputCellModel() const { return model_; }
    // Texts that are empty (by the empty test) leave their outlet as it was.
    void setRightInputCellModel(std::shared_ptr<MVRightInputCellModel> model);

    std::shared_ptr<kit::TextField> inputTextField() const { return inputTextField_.lock(); }
    std::shared_ptr<kit::ImageView> iconImageView() const { return iconImageView_.lock(); }
    std::shared_ptr<kit::Label> indexLabel() const { return indexLabel_.lock(); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVRigntInputCell)

private:
    std::shared_ptr<MVRightInputCellModel> model_;
    std::weak_ptr<kit::TextField> inputTextField_;
    std::weak_ptr<kit::ImageView> iconImageView_;
    std::weak_ptr<kit::Label> indexLabel_;
};
