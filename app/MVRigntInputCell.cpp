/*
 * Builds a black, unselectable input row whose icon, index label and right-aligned text field live
 * in the content view, fills them from a model, and places them on a fixed grid on each layout
 * pass. The cell keeps only weak references, so every access locks the view and skips it when it
 * is gone.
 */
#include "app/MVRigntInputCell.h"

#include "app/MVTextField.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"

// Every cell uses the one reuse identifier that cellWithTableView dequeues with.
MVRigntInputCell::MVRigntInputCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kit::Color::black());
    kit::Font font = kit::Font::named("HiraKakuProN-W3", scaleWidth6(30));
    kit::Color text = Palette::lightText();

    auto icon = std::make_shared<kit::ImageView>();
    icon->setContentMode(kit::ContentMode::ScaleAspectFit);
    auto index = std::make_shared<kit::Label>();
    index->setFont(font);
    index->setTextColor(text);
    auto field = std::make_shared<MVTextField>();
    field->setFont(font);
    field->setTextColor(text);
    field->setTextAlignment(kit::TextAlignment::Right);
    field->setPlaceholderColor(Palette::hint());
    contentView()->addSubview(icon);
    contentView()->addSubview(index);
    contentView()->addSubview(field);
    // Only weak pointers are kept: once the content view drops a view, its accessor returns null
    // and the methods below skip it.
    iconImageView_ = icon;
    indexLabel_ = index;
    inputTextField_ = field;
}

std::shared_ptr<MVRigntInputCell> MVRigntInputCell::cellWithTableView(kit::TableView& tableView) {
    // A reused row comes back with whatever its last model set (see setRightInputCellModel).
    if (auto cell = tableView.dequeueReusableCell<MVRigntInputCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVRigntInputCell>();
}

void MVRigntInputCell::setRightInputCellModel(std::shared_ptr<MVRightInputCellModel> model) {
    model_ = std::move(model);
    // A null model is stored but changes no view.
    if (!model_) return;
    // Empty texts are skipped, not written, so on a dequeued row the previous icon, index or
    // placeholder stays in place.
    if (!Service::whetherAnEmptyString(model_->iconImageNameString))
        if (auto v = iconImageView()) v->setImage(kit::Image::named(model_->iconImageNameString));
    if (!Service::whetherAnEmptyString(model_->indexString))
        if (auto l = indexLabel()) l->setText(model_->indexString);
    if (!Service::whetherAnEmptyString(model_->inputPlaceHolderString))
        if (auto f = inputTextField()) f->setPlaceholder(model_->inputPlaceHolderString);
}

void MVRigntInputCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The base layout runs first. The icon is a 35 square left of the index label, and the field
    // starts at 400 on the grid.
    if (auto v = iconImageView()) setScaleFrame6(*v, {25, 45, 35, 35});
    if (auto l = indexLabel()) setScaleFrame6(*l, {80, 45, 80, 40});
    if (auto f = inputTextField()) setScaleFrame6(*f, {400, 50, 325, 35});
}
