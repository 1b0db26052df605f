/*
 * Adds an input row's icon, field and divider to a cell's content view once, in the constructor;
 * layout, called from the cell's layout pass, then places them on the scaled grid.
 */
#include "account/InputRow.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

InputRow::InputRow(kit::TableViewCell& cell, const char* fieldIdentifier,
                   const std::shared_ptr<kit::View>& accessory)
    : icon_(std::make_shared<kit::ImageView>()),
      field_(std::make_shared<MVTextField>()),
      divider_(std::make_shared<kit::View>()) {
    cell.setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell.setBackgroundColor(Palette::inputRow());

    icon_->setContentMode(kit::ContentMode::ScaleAspectFit);
    cell.contentView()->addSubview(icon_);

    field_->setFont(Fonts::input());
    field_->setTextColor(Palette::text());
    field_->setPlaceholderColor(Palette::hint());
    field_->setAccessibilityIdentifier(fieldIdentifier);
    cell.contentView()->addSubview(field_);
    // The accessory is added after the field and before the divider, so it sits above the field
    // and below the line in drawing order.
    if (accessory) cell.contentView()->addSubview(accessory);

    divider_->setBackgroundColor(Palette::rowDivider());
    cell.contentView()->addSubview(divider_);
}

void InputRow::layout(const kit::TableViewCell& cell) const {
    // Icon and field take fixed large-grid frames scaled to the screen. Only the divider follows
    // the cell: a 0.5-point line along its bottom edge, as wide as the screen.
    setScaleFrame6(icon_, {30, 45, 50, 50});
    setScaleFrame6(field_, {105, 50, 500, 40});
    divider_->setFrame({0, cell.bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
