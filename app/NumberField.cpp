#include "app/NumberField.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/Service.h"
#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/WholeNumber.h"

namespace NumberField {

namespace {

using Rule = std::function<std::optional<kit::KeptText>(const kit::TextEdit& edit)>;

// The rule, telling a paste it refuses: what is typed is refused a key at a
// time, as a keypad without that key would.
kit::TextField::EditRule tellingRefusals(Rule rule) {
    return [rule = std::move(rule)](const kit::TextEdit& edit) -> std::optional<kit::KeptText> {
        auto kept = rule(edit);
        if (!kept && edit.finished && !edit.replacement.empty())
            Service::showErrorWithMsg(kit::pastedNumber(edit.replacement) || kit::multipliedNumber(edit.replacement)
                                          ? kRefusedNumberNotice
                                          : kNoNumberNotice);
        return kept;
    };
}

}  // namespace

void holdWholeNumbers(kit::TextField& field, std::size_t digits) {
    field.setKeyboardType(kit::KeyboardType::NumberPad);
    field.setMaxLength(digits);
    field.setEditRule(tellingRefusals(kit::wholeNumberEdit));
}

void holdAmounts(kit::TextField& field, std::size_t wholeDigits, std::size_t decimals) {
    field.setKeyboardType(kit::KeyboardType::DecimalPad);
    field.setMaxLength(wholeDigits);
    field.setEditRule(
        tellingRefusals([decimals](const kit::TextEdit& edit) { return kit::decimalNumberEdit(edit, decimals); }));
}

}  // namespace NumberField
