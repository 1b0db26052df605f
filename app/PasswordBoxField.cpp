#include "app/PasswordBoxField.h"

#include <algorithm>
#include <utility>

#include "kit/foundation/Text.h"
#include "kit/ui/TextInput.h"

void PasswordBoxField::caretToEnd() {
    if (hasMarkedText()) return;
    const std::size_t end = kit::textinput::length(text());
    if (selectedRange() != kit::TextRange{end, 0}) setSelectedRange({end, 0});
}

void PasswordBoxField::insertText(const std::string& text) {
    // Six digits are in and on their way: a seventh is refused, and told.
    if (sealed_) {
        if (!text.empty()) tellRefused(false, kit::EditRefusal::TooLong);
        return;
    }
    // The desktop's input method takes its composition away, then sends the
    // word; another sends several characters at once.
    const bool word = std::exchange(committing_, false) || kit::textinput::length(text) > 1;
    if (hasMarkedText()) unmarkText();
    caretToEnd();
    if (word)
        takeWord(text);
    else
        kit::TextField::insertText(text);
}

void PasswordBoxField::deleteBackward() {
    if (sealed_) return;
    caretToEnd();
    // A composition emptied by it was taken back, not committed.
    kit::TextField::deleteBackward();
    committing_ = false;
}

void PasswordBoxField::setMarkedText(const std::string& text) {
    if (sealed_) return;
    committing_ = text.empty() && hasMarkedText();
    caretToEnd();
    kit::TextField::setMarkedText(text);
}

bool PasswordBoxField::unmarkText() {
    if (!hasMarkedText()) return true;
    committing_ = false;
    const std::string word = markedText();
    kit::TextField::setMarkedText({});
    return sealed_ || takeWord(word);
}

bool PasswordBoxField::takeWord(const std::string& word) {
    if (word.empty()) return true;
    // Full-width digits are the digits they stand for, as in every field of digits.
    const std::string digits = kit::asciiDigits(word);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Through the field's length: seven digits are refused whole, and told.
        const std::string before = text();
        kit::TextField::insertText(digits);
        return text() != before;
    }
    tellRefused(false, kit::EditRefusal::NotTaken);
    return false;
}

bool PasswordBoxField::performEditCommand(kit::EditCommand command) {
    committing_ = false;
    // A secure field gives nothing to copy or cut; nothing else moves the caret.
    if (command != kit::EditCommand::Paste || sealed_) return false;
    caretToEnd();
    return kit::TextField::performEditCommand(command);
}

// A drag selects nothing.
bool PasswordBoxField::continueTracking(const kit::Touch& t) { return kit::Control::continueTracking(t); }

// A click gives the field the keys and leaves the caret after the last digit,
// whatever the count of clicks.
void PasswordBoxField::endTracking(const kit::Touch& t) {
    kit::Control::endTracking(t);
    if (!isFirstResponder() && bounds().contains(convertPointFrom(t.windowLocation, nullptr))) becomeFirstResponder();
}
