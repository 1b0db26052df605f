#pragma once
#include <memory>
#include <optional>
#include <string>

#include "account/MVUploadPhotoCellDelegate.h"
#include "account/MVUploadPhotoCellModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// A row with an icon, an index label and a round photo button; a tap on the
// photo asks the delegate to change it.
class MVUploadPhotoCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVUploadPhotoCell";

    MVUploadPhotoCell();

    static std::shared_ptr<MVUploadPhotoCell> cellWithTableView(kit::TableView& tableView);

    // Keeps the model and applies each part that is not empty.
    void setUploadPhotoCellModel(const MVUploadPhotoCellModel& model);
    const std::optional<MVUploadPhotoCellModel>& uploadPhotoCellModel() const { return model_; }
    // The photo button's action.
    void changePhoto();

    const std::shared_ptr<kit::Button>& photoBtn() const { return photoBtn_; }
    const std::shared_ptr<kit::ImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<kit::Label>& indexLabel() const { return indexLabel_; }
    std::shared_ptr<MVUploadPhotoCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVUploadPhotoCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVUploadPhotoCell)

private:
    std::shared_ptr<kit::Button> photoBtn_;
    std::shared_ptr<kit::ImageView> iconImageView_;
    std::shared_ptr<kit::Label> indexLabel_;
    std::optional<MVUploadPhotoCellModel> model_;
    std::weak_ptr<MVUploadPhotoCellDelegate> delegate_;
};
