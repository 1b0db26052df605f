/*
 * The label counterparts of the button amount helpers, rounding half-even instead of flooring.
 * setAttributeWithText also sets the last three characters in a smaller named font.
 */
#include "app/UILabelAttribute.h"

#include "app/Service.h"
#include "kit/foundation/Decimal.h"
#include "kit/ui/AttributedString.h"

std::string labelAmountText(const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return {};
    // With halfEven(2), 2.345 becomes 2.34 and 2.355 becomes 2.36, where the button's floor gives
    // 2.34 and 2.35.
    return Service::formatAmountNumber(kit::Decimal::fromJson(amount).halfEven(2).toString(2));
}

void setAmount(kit::Label& label, const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return;
    label.setText(labelAmountText(amount));
}

void setAmountWithYuan(kit::Label& label, const kit::Json& amount) {
    if (Service::whetherAnEmptyString(amount)) return;
    label.setText(labelAmountText(amount) + "元");
}

void setAttributeWithText(kit::Label& label, const std::string& text) {
    label.setText(text);
    // Built from label.text() after setText, so the attributed text is what the label actually
    // holds.
    kit::AttributedString attributed(label.text());
    std::size_t length = attributed.length();
    // A length of 5 gives the range {2, 3}; a length of 2 gives the whole text.
    kit::TextRange tail = length >= 3 ? kit::TextRange{length - 3, 3} : attributed.all();
    attributed.setFont(kit::Font::named("HiraKakuProN-W3", 11), tail);
    label.setAttributedText(attributed);
}
