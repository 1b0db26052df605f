#pragma once
#include <string>

#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"

// UILabel(Attribute) as free functions named after each selector's first keyword.
// An amount that is empty by Service::whetherAnEmptyString leaves the label as it is.

// Two decimals rounded half-even on the exact decimal, thousands grouping: "1,234.57".
void setAmount(kit::Label& label, const kit::Json& amount);
// The same followed by "元".
void setAmountWithYuan(kit::Label& label, const kit::Json& amount);
// The last three characters in "HiraKakuProN-W3" at 11 points, the rest in the
// label's font; a text shorter than three characters is set in that font whole.
void setAttributeWithText(kit::Label& label, const std::string& text);

// The label's amount text alone (empty when the amount is empty).
std::string labelAmountText(const kit::Json& amount);
