#include "account/MVInputWithImgCell.h"

#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

namespace {
kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }
}  // namespace

MVInputWithImgCell::MVInputWithImgCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(hex("E7E7E7"));

    iconImageView_ = std::make_shared<kit::ImageView>();
    iconImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    contentView()->addSubview(iconImageView_);

    inputTextField_ = std::make_shared<MVTextField>();
    inputTextField_->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(30)));
    inputTextField_->setTextColor(hex("1D1D1D"));
    inputTextField_->setPlaceholderColor(hex("959595"));
    inputTextField_->setPlaceholder(kDefaultPlaceholder);
    inputTextField_->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    inputTextField_->setAccessibilityIdentifier("inputField");
    contentView()->addSubview(inputTextField_);

    divider_ = std::make_shared<kit::View>();
    divider_->setBackgroundColor(hex("b9b9b9"));
    contentView()->addSubview(divider_);
}

std::shared_ptr<MVInputWithImgCell> MVInputWithImgCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVInputWithImgCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVInputWithImgCell>();
}

void MVInputWithImgCell::setInputWithImgCellModel(const MVInputWithImgCellModel& model) {
    if (!Service::whetherAnEmptyString(model.imgName)) iconImageView_->setImage(kit::Image::named(model.imgName));
    if (!Service::whetherAnEmptyString(model.placeHolder)) inputTextField_->setPlaceholder(model.placeHolder);
}

void MVInputWithImgCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(iconImageView_, {30, 45, 50, 50});
    setScaleFrame6(inputTextField_, {105, 50, 500, 40});
    divider_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
