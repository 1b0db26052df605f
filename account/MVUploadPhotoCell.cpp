/*
 * Builds a photo row whose icon, label and button are created once in the constructor and framed
 * on every layout pass. A model is applied one part at a time. The photo button passes its taps on
 * to the delegate, which is held weakly.
 */
#include "account/MVUploadPhotoCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"

MVUploadPhotoCell::MVUploadPhotoCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(Palette::inputRow());

    iconImageView_ = std::make_shared<kit::ImageView>();
    iconImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    contentView()->addSubview(iconImageView_);

    indexLabel_ = std::make_shared<kit::Label>();
    indexLabel_->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(28)));
    indexLabel_->setTextColor(Palette::text());
    contentView()->addSubview(indexLabel_);

    photoBtn_ = std::make_shared<kit::Button>();
    photoBtn_->setBackgroundColor(Palette::photoPlaceholder());
    photoBtn_->setClipsToBounds(true);
    // The radius is half of the scaled 105 side, matching the 105 by 105 frame set in
    // layoutSubviews.
    photoBtn_->setCornerRadius(scaleHeight6(105) / 2);
    photoBtn_->setAccessibilityIdentifier("photoButton");
    photoBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { changePhoto(); });
    contentView()->addSubview(photoBtn_);
}

std::shared_ptr<MVUploadPhotoCell> MVUploadPhotoCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVUploadPhotoCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVUploadPhotoCell>();
}

void MVUploadPhotoCell::setUploadPhotoCellModel(const MVUploadPhotoCellModel& model) {
    // The whole model is kept, but an empty part leaves its subview unchanged. A reused cell can
    // therefore still show an image or text from an earlier model.
    model_ = model;
    if (!Service::whetherAnEmptyString(model.iconImageNameString))
        iconImageView_->setImage(kit::Image::named(model.iconImageNameString));
    if (!Service::whetherAnEmptyString(model.indexString)) indexLabel_->setText(model.indexString);
    if (!Service::whetherAnEmptyString(model.photoImageNameString))
        photoBtn_->setImage(kit::Image::named(model.photoImageNameString), kit::ControlStateNormal);
}

void MVUploadPhotoCell::changePhoto() {
    // Does nothing once the delegate has been destroyed.
    if (auto d = delegate()) d->toChangePhoto(*this);
}

void MVUploadPhotoCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(iconImageView_, {25, 55, 40, 25});
    setScaleFrame6(indexLabel_, {80, 45, 80, 40});
    setScaleFrame6(photoBtn_, {600, 15, 105, 105});
}
