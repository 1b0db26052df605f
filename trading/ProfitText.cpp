/*
 * Turns a holding's profit money and ratio, as the service sends them, into the texts and sign the
 * trading lists show.
 */
#include "trading/ProfitText.h"

#include "app/UILabelAttribute.h"
#include "kit/foundation/Decimal.h"

ProfitText ProfitText::of(const std::string& money, const std::string& ratio) {
    const kit::Decimal value = kit::Decimal::parse(money);
    ProfitText t;
    // Positive money gives 1, negative gives -1, and anything else gives 0.
    t.sign = value > kit::Decimal() ? 1 : value.isNegative() ? -1 : 0;
    t.amount = labelAmountText(money);
    // The ratio is a fraction: "0.0123" becomes "1.23%". Only a positive amount gets the "+".
    t.percent = (kit::Decimal::parse(ratio) * kit::Decimal(100)).toString(2) + "%";
    if (t.sign > 0) {
        if (!t.amount.empty()) t.amount = "+" + t.amount;
        t.percent = "+" + t.percent;
    }
    return t;
}
