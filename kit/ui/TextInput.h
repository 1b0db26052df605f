#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ui/AttributedString.h"  // TextRange: code points

namespace kit {

class View;

enum class KeyboardType { Default, NumberPad, DecimalPad, PhonePad, NamePhonePad, NumbersAndPunctuation };

// The desktop's editing keys: the caret keys, the same with shift (the
// selection's moving end goes), forward deletion, select all and the
// clipboard (the general pasteboard).
enum class EditCommand {
    MoveLeft,
    MoveRight,
    MoveToStart,
    MoveToEnd,
    SelectLeft,
    SelectRight,
    SelectToStart,
    SelectToEnd,
    DeleteForward,
    SelectAll,
    Copy,
    Cut,
    Paste
};

// What keystrokes go to. A first responder that is a KeyInput gets a keyboard:
// its inputView() when it has one, else the system keyboard of its type.
class KeyInput {
public:
    virtual ~KeyInput() = default;
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void insertReturn() {}
    virtual bool hasText() const { return false; }
    // Input-method composition: the marked text replaces the previous one;
    // unmarkText commits it, false when the word did not go in as composed
    // (refused, or put aside by what answered it).
    virtual void setMarkedText(const std::string& /*text*/) {}
    virtual bool unmarkText() { return true; }
    virtual bool hasMarkedText() const { return false; }
    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
    virtual std::shared_ptr<View> inputView() const { return nullptr; }
    virtual std::shared_ptr<View> inputAccessoryView() const { return nullptr; }
    // False when the input has no such command or nothing to do it on.
    virtual bool performEditCommand(EditCommand /*command*/) { return false; }
};

// The key path shared by the on-screen keys, the desktop's physical keys and
// the driver: each call goes to the current first responder, if it takes keys.
namespace textinput {

// The first responder as a KeyInput, or null.
KeyInput* current();
// One keystroke per code point ("\n" presses return). False when nothing takes keys.
bool type(std::string_view text);
// What an input method commits at once: one edit, taken whole or refused.
bool insert(const std::string& text);
// "backspace", "return", "space", "delete" (forward), "left", "right", "home",
// "end", "shift+left", "shift+right", "shift+home", "shift+end",
// "select-all", "copy", "cut", "paste" or a single character.
bool key(std::string_view name);
bool edit(EditCommand command);
bool compose(const std::string& text);
bool commit();
// What a press found of the word being composed in the field being edited.
enum class Composition {
    None,     // nothing being composed, or the press is the field's own
    Taken,    // committed: the press goes on and reads the field with it
    Refused,  // refused and told, or put aside (a cap): that is all the press does
};
// A press on `pressed` (a click, or a key pressing a control as a click
// would) ends the composition of the field being edited, through the
// field's own rules, before whatever it presses reads the field; a press in
// that field or on the keyboard leaves it to them. A word refused is
// answered by its refusal alone: the press presses nothing, so nothing acts
// on a field the person has not seen as it now stands, nor puts the
// refusal's notice away in the same instant.
Composition endCompositionBefore(const View& pressed);
// The same for a press that stands for no view (Escape ending the editing).
Composition endComposition();

// --- UTF-8 by code points ----------------------------------------------------
std::size_t length(std::string_view s);
// Byte offset of the code point after the one starting at byte `i` (a stray byte counts as one).
std::size_t nextCodePoint(std::string_view s, std::size_t i);
// Byte offset of code point `index` (the end when past it).
std::size_t byteOffset(std::string_view s, std::size_t index);
std::string substring(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
std::vector<std::string> codePoints(std::string_view s);
// Whether `ch` (one code point) may be typed on that keyboard, given whether
// the text it joins already holds a decimal point.
bool acceptsCharacter(KeyboardType type, std::string_view ch, bool textHasDecimalPoint);

}  // namespace textinput

}  // namespace kit
