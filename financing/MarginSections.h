#pragma once
#include <memory>
#include <string>

#include "app/MVIconCell.h"
#include "kit/ui/Color.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The look the warning and add-margin screens share: a white band naming a
// reason over each section, a grey gap under it, and amount rows.
namespace MarginSections {

// A white band of 74 design units with the reason in `color` and a hairline at its foot.
std::shared_ptr<kit::View> reasonHeader(const std::string& text, kit::Color color, double fontUnits);
// A row's label in the application's typeface at a design-grid size.
std::shared_ptr<kit::Label> rowLabel(const char* text, kit::Color color, double fontUnits);
// A grey band of 42 design units with a hairline at its foot.
std::shared_ptr<kit::View> gapFooter();
// A fresh amount row: the caption, its icon and the divider of `cellType`; the amount goes in the detail.
std::shared_ptr<MVIconCell> amountRow(const std::string& title, const char* image, int cellType);
// Puts an amount with "元" on the row; an empty one leaves it blank.
void showAmount(MVIconCell& row, const std::string& amount);

}  // namespace MarginSections
