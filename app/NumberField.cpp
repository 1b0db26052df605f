#include "app/NumberField.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/FieldPaste.h"
#include "app/Service.h"
#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/WholeNumber.h"

namespace NumberField {

namespace {

using Rule = std::function<std::optional<kit::KeptText>(const kit::TextEdit& edit)>;

// Whether every character of `typed` is a key of the field's pad: digits,
// and the point on a pad that has one.
bool onThePad(std::string_view typed, bool point) {
    if (typed.empty()) return false;
    for (const char c : typed)
        if (!((c >= '0' && c <= '9') || (point && c == '.'))) return false;
    return true;
}

// The rule, telling what it refuses: a paste, and a key of the pad, which
// would otherwise vanish with no word (a digit past the field's length, a
// third decimal). Only a key the pad does not have goes in silence.
// `unbounded` is the rule without its counts of digits: what it takes, the
// field refused for its length alone.
kit::TextField::EditRule tellingRefusals(Rule rule, Rule unbounded, bool point) {
    return [rule = std::move(rule), unbounded = std::move(unbounded),
            point](const kit::TextEdit& edit) -> std::optional<kit::KeptText> {
        auto kept = rule(edit);
        if (kept || edit.replacement.empty()) return kept;
        if (edit.finished)
            Service::showErrorWithMsg(kit::pastedNumber(edit.replacement) || kit::multipliedNumber(edit.replacement)
                                          ? kRefusedNumberNotice
                                          : kNoNumberNotice);
        else if (onThePad(edit.replacement, point))
            Service::showErrorWithMsg(unbounded(edit) ? FieldPaste::kInputTooLongNotice
                                                      : FieldPaste::kInputNotTakenNotice);
        return kept;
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
    field.setEditRule(tellingRefusals(
        kit::wholeNumberEdit, [](const kit::TextEdit& edit) { return kit::wholeNumberEdit(withoutLength(edit)); },
        false));
}

void holdAmounts(kit::TextField& field, std::size_t wholeDigits, std::size_t decimals) {
    field.setKeyboardType(kit::KeyboardType::DecimalPad);
    field.setMaxLength(wholeDigits);
    field.setEditRule(tellingRefusals(
        [decimals](const kit::TextEdit& edit) { return kit::decimalNumberEdit(edit, decimals); },
        [](const kit::TextEdit& edit) {
            return kit::decimalNumberEdit(withoutLength(edit), std::string_view::npos);
        },
        true));
}

}  // namespace NumberField
