/*
 * Builds an icon-and-field table cell around an InputRow. The constructor gives the field its
 * default placeholder and a clear button. The model setter overrides only the parts that are not
 * empty, and layout is left to the row.
 */
#include "account/MVInputWithImgCell.h"

#include "app/Service.h"

MVInputWithImgCell::MVInputWithImgCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier), row_(*this, "inputField") {
    row_.field()->setPlaceholder(kDefaultPlaceholder);
    row_.field()->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
}

std::shared_ptr<MVInputWithImgCell> MVInputWithImgCell::cellWithTableView(kit::TableView& tableView) {
    // A dequeued cell is reused as it is; only when the table has none is a fresh one made.
    if (auto cell = tableView.dequeueReusableCell<MVInputWithImgCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVInputWithImgCell>();
}

void MVInputWithImgCell::setInputWithImgCellModel(const MVInputWithImgCellModel& model) {
    // An empty image name or placeholder leaves the current value in place.
    if (!Service::whetherAnEmptyString(model.imgName)) row_.icon()->setImage(kit::Image::named(model.imgName));
    if (!Service::whetherAnEmptyString(model.placeHolder)) row_.field()->setPlaceholder(model.placeHolder);
}

void MVInputWithImgCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    row_.layout(*this);
}
