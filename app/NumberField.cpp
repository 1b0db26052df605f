#include "app/NumberField.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/WholeNumber.h"

namespace NumberField {

namespace {

using Rule = std::function<std::optional<kit::KeptText>(const kit::TextEdit& edit)>;

// The rule, saying why it refuses: too long for the field, however it came
// (a key, a word, a paste); else a paste that holds no number or one the
// field cannot hold, a key or a word it cannot take. The field tells it as
// it tells every refusal. `unbounded` is the rule without its counts of
// digits: what it takes, the field refused for its length alone.
kit::TextField::EditRule withReasons(Rule rule, Rule unbounded) {
    return [rule = std::move(rule), unbounded = std::move(unbounded)](const kit::TextEdit& edit) -> kit::EditVerdict {
        if (auto kept = rule(edit)) return kept;
        if (unbounded(edit)) return kit::EditRefusal::TooLong;
        if (edit.finished)
            return kit::pastedNumber(edit.replacement) || kit::multipliedNumber(edit.replacement)
                       ? kit::EditRefusal::NumberNotHeld
                       : kit::EditRefusal::NoNumber;
        return kit::EditRefusal::NotTaken;
    };
}

kit::TextEdit withoutLength(kit::TextEdit edit) {
    edit.maxLength = std::string_view::npos;
    return edit;
}

}  // namespace

void holdWholeNumbers(kit::TextField& field, std::size_t digits) {
    field.setKeyboardType(kit::KeyboardType::NumberPad);
    field.setMaxLength(digits);
    field.setEditRule(withReasons(
        kit::wholeNumberEdit, [](const kit::TextEdit& edit) { return kit::wholeNumberEdit(withoutLength(edit)); }));
}

void holdAmounts(kit::TextField& field, std::size_t wholeDigits, std::size_t decimals) {
    field.setKeyboardType(kit::KeyboardType::DecimalPad);
    field.setMaxLength(wholeDigits);
    field.setEditRule(withReasons(
        [decimals](const kit::TextEdit& edit) { return kit::decimalNumberEdit(edit, decimals); },
        [](const kit::TextEdit& edit) {
            return kit::decimalNumberEdit(withoutLength(edit), std::string_view::npos);
        }));
}

}  // namespace NumberField
