#include "app/PasswordBoxField.h"

#include "kit/ui/TextInput.h"

void PasswordBoxField::caretToEnd() {
    if (hasMarkedText()) return;
    const std::size_t end = kit::textinput::length(text());
    if (selectedRange() != kit::TextRange{end, 0}) setSelectedRange({end, 0});
}

void PasswordBoxField::insertText(const std::string& text) {
    if (sealed_) return;
    caretToEnd();
    kit::TextField::insertText(text);
}

void PasswordBoxField::deleteBackward() {
    if (sealed_) return;
    caretToEnd();
    kit::TextField::deleteBackward();
}

void PasswordBoxField::setMarkedText(const std::string& text) {
    if (sealed_) return;
    caretToEnd();
    kit::TextField::setMarkedText(text);
}

bool PasswordBoxField::performEditCommand(kit::EditCommand command) {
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
