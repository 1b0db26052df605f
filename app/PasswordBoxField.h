#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/TextField.h"

// The hidden field behind the six password boxes. Boxes fill from the left
// and have no caret, so neither has the field: a digit goes after the last,
// Backspace takes the last, and the caret keys, selection, forward deletion
// and clicks do nothing. A caret moved in a field no one sees would put a
// digit between others ("12345", ←, "6" giving 123465): a password the user
// never typed. A paste goes after the last digit, whole or not at all.
//
// The boxes count committed digits only: a word an input method is still
// composing is no digit yet, and one it commits (several characters at once,
// or what follows a composition taken away) goes in whole when it is all
// digits (full-width ones too) and fits, else it is refused whole and told,
// never cut to its digits ("12abcd" is not 12).
class PasswordBoxField : public kit::TextField {
public:
    using kit::TextField::TextField;

    // The entry is over (its digits handed on): from now on keys, pastes and
    // compositions change nothing and say nothing.
    void seal() { sealed_ = true; }
    bool isSealed() const { return sealed_; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text) override;
    bool unmarkText() override;
    bool performEditCommand(kit::EditCommand command) override;
    bool continueTracking(const kit::Touch& t) override;
    void endTracking(const kit::Touch& t) override;

    KIT_CLASS_NAME(PasswordBoxField)

private:
    // The caret after the last digit, whatever put it elsewhere.
    void caretToEnd();
    // A word an input method commits: all digits, taken as typed; else refused
    // and told. False when refused.
    bool takeWord(const std::string& word);

    bool sealed_ = false;
    // A composition has just been taken away with nothing in its place: the
    // text that comes next is the word it committed.
    bool committing_ = false;
};
