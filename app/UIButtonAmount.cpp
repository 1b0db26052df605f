/*
 * Formats amounts for button titles. buttonAmountText floors the amount to two decimals and groups
 * thousands, and the two setters put that text, bare or followed by "元", in the normal-state
 * title.
 */
#include "app/UIButtonAmount.h"

#include "app/Service.h"
#include "kit/foundation/Decimal.h"

std::string buttonAmountText(const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return {};
    // floor(2) rounds toward minus infinity, so -0.001 becomes -0.01 rather than 0.00.
    return Service::formatAmountNumber(kit::Decimal::fromJson(amount).floor(2).toString(2));
}

void setAmount(kit::Button& button, const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return;
    button.setTitle(buttonAmountText(amount), kit::ControlStateNormal);
}

void setAmountWithYuan(kit::Button& button, const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return;
    button.setTitle(buttonAmountText(amount) + "元", kit::ControlStateNormal);
}
