#pragma once
#include <string>

#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"

// UIButton(Amount) as free functions named after each selector's first keyword.
// The normal-state title is set; an amount that is empty by
// Service::whetherAnEmptyString leaves the title as it is.

// The amount cut down to whole cents (toward minus infinity, exactly in
// decimal), two decimals, thousands grouping: 1234.567 -> "1,234.56".
void setAmount(kit::Button& button, const kit::Json& amount);
// The same followed by "元".
void setAmountWithYuan(kit::Button& button, const kit::Json& amount);

// The button's amount text alone (empty when the amount is empty).
std::string buttonAmountText(const kit::Json& amount);
