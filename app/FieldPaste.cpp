/*
 * Reads what the form fields take from a paste, and turns any edit a field refuses into one short
 * error notice. smsCode and mobileNumber are paste readers: each gets the raw paste and returns
 * the text the field should take. The hold functions install a reader together with the number pad
 * and a maximum length. tellRefusals registers one process-wide observer that reads the refusal's
 * name from the notification's "refusal" key and shows the matching notice.
 */
#include "app/FieldPaste.h"

#include <utility>

#include "app/NumberField.h"
#include "app/Service.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"

namespace FieldPaste {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '-'; }

// One wording a cause, however the refused edit came: a paste too long says
// what a key too long says.
const char* notice(kit::EditRefusal refusal) {
    switch (refusal) {
        case kit::EditRefusal::TooLong: return kInputTooLongNotice;
        case kit::EditRefusal::NoNumber: return NumberField::kNoNumberNotice;
        case kit::EditRefusal::NumberNotHeld: return NumberField::kRefusedNumberNotice;
        // NotTaken, like any value the switch does not name, falls through to
        // kInputNotTakenNotice.
        case kit::EditRefusal::NotTaken: break;
    }
    return kInputNotTakenNotice;
}

}  // namespace

void tellRefusals() {
    // The observation is tied to the address of this static; both statics live for the whole
    // process, so the observer is registered only once.
    static const char owner = 0;
    static const kit::Observation told(
        &owner, kit::TextFieldEditRefusedNotification, nullptr, [](const kit::Notification& n) {
            const auto refusal = kit::editRefusalNamed(kit::textOfValue(kit::valueForKey(n.userInfo, "refusal")));
            Service::showErrorWithMsg(notice(refusal));
        });
}

std::optional<std::string> smsCode(std::string_view pasted) {
    const std::string trimmed = kit::trimBlanksAndNewlines(pasted);
    bool digitsOnly = !trimmed.empty();
    for (const char c : trimmed) digitsOnly = digitsOnly && (isDigit(c) || isSeparator(c));
    // A paste of only digits and separators comes back untouched, separators included, so "123
    // 456" is left for the field's own rules to take or refuse.
    if (digitsOnly) return std::string(pasted);
    std::optional<std::string> code;
    for (std::size_t i = 0; i < pasted.size();) {
        if (!isDigit(pasted[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < pasted.size() && isDigit(pasted[end])) ++end;
        // From "尾号0311用户，验证码123456", the run 0311 has four digits and is skipped, and 123456 is
        // kept.
        if (end - i == kSmsCodeLength) {
            // Two codes: which one was meant is not ours to guess.
            if (code) return std::nullopt;
            code = std::string(pasted.substr(i, end - i));
        }
        i = end;
    }
    return code;
}

std::optional<std::string> mobileNumber(std::string_view pasted) {
    const std::string trimmed = kit::trimBlanksAndNewlines(pasted);
    // The country code, and whether it must be set apart from the number.
    static constexpr std::pair<std::string_view, bool> kCodes[] = {
        {"+86", false}, {"\uFF0B86", false}, {"0086", false}, {"(+86)", false}, {"\uFF08+86\uFF09", false},
        {"86", true}};
    for (const auto& [code, setApart] : kCodes) {
        if (!kit::hasPrefix(trimmed, code)) continue;
        const std::string_view rest = std::string_view(trimmed).substr(code.size());
        // A bare "86" needs a blank or dash after it, so "8613800138000" goes on to the paste
        // returned whole.
        if (setApart && (rest.empty() || !isSeparator(rest.front()))) continue;
        std::size_t digits = 0;
        bool other = false;
        for (const char c : rest) {
            if (isDigit(c)) ++digits;
            else if (!isSeparator(c)) other = true;
        }
        const std::size_t first = rest.find_first_not_of(" \t-");
        // The rest keeps its separators. For example, "+86 138 0013 8000" gives " 138 0013 8000":
        // eleven digits, and the first one is '1'.
        if (!other && digits == kMobileLength && first != std::string_view::npos && rest[first] == '1')
            return std::string(rest);
    }
    return std::string(pasted);
}

void holdSmsCode(kit::TextField& field) {
    field.setKeyboardType(kit::KeyboardType::NumberPad);
    field.setMaxLength(kSmsCodeLength);
    field.setPasteReader(smsCode);
}

void holdMobileNumber(kit::TextField& field) {
    field.setKeyboardType(kit::KeyboardType::NumberPad);
    field.setMaxLength(kMobileLength);
    field.setPasteReader(mobileNumber);
}

void trimPastes(kit::TextField& field) {
    field.setPasteReader([](std::string_view pasted) -> std::optional<std::string> {
        return kit::trimBlanksAndNewlines(pasted);
    });
}

}  // namespace FieldPaste
