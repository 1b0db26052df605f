/*
 * Routes input to the first responder when it takes key input. type, insert, key, compose and
 * commit each note a press, then send text, named keys, compositions or edit commands to that
 * responder, and answer false when no responder takes input. endComposition and
 * endCompositionBefore end an open composition and say whether its word went in. The UTF-8 helpers
 * count, slice and split strings by code point, and acceptsCharacter says which single characters
 * a keyboard type lets in.
 */
#include "kit/ui/TextInput.h"

#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::textinput {

namespace {
// Length of the UTF-8 sequence starting with byte c (1 for stray bytes).
std::size_t seqLength(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    // Continuation bytes and lead bytes from 0xF8 up count as one-byte characters.
    return 1;
}

}  // namespace

// Needs i < s.size(); returns the index just past the code point at i. Example: "\xE2" then "A"
// gives n = 3, but 'A' is no continuation byte, so the result is i + 1 and 'A' is counted on its
// own.
std::size_t nextCodePoint(std::string_view s, std::size_t i) {
    std::size_t n = seqLength(static_cast<unsigned char>(s[i]));
    std::size_t j = i + 1;
    // Stop early at a byte that is not a continuation byte: broken input stays countable.
    while (j < s.size() && j < i + n && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    return j;
}

KeyInput* current() {
    auto fr = View::firstResponder();
    return fr ? dynamic_cast<KeyInput*>(fr.get()) : nullptr;
}

bool type(std::string_view text) {
    View::notePress();
    // Checked before the loop, so empty text answers true only when some responder takes input.
    if (!current()) return false;
    for (const std::string& ch : codePoints(text)) {
        // The responder may change under a keystroke (a field that resigns on its sixth digit).
        KeyInput* in = current();
        if (!in) return false;
        // Each line break goes through insertReturn, so "\r\n" sends two returns.
        if (ch == "\n" || ch == "\r")
            in->insertReturn();
        else
            in->insertText(ch);
    }
    return true;
}

bool insert(const std::string& text) {
    View::notePress();
    KeyInput* in = current();
    if (!in) return false;
    in->insertText(text);
    return true;
}

bool edit(EditCommand command) {
    View::notePress();
    KeyInput* in = current();
    return in && in->performEditCommand(command);
}

bool key(std::string_view name) {
    View::notePress();
    static const std::pair<std::string_view, EditCommand> kCommands[] = {
        {"left", EditCommand::MoveLeft},
        {"right", EditCommand::MoveRight},
        {"home", EditCommand::MoveToStart},
        {"end", EditCommand::MoveToEnd},
        {"shift+left", EditCommand::SelectLeft},
        {"shift+right", EditCommand::SelectRight},
        {"shift+home", EditCommand::SelectToStart},
        {"shift+end", EditCommand::SelectToEnd},
        {"delete", EditCommand::DeleteForward},
        {"select-all", EditCommand::SelectAll},
        {"copy", EditCommand::Copy},
        {"cut", EditCommand::Cut},
        {"paste", EditCommand::Paste},
    };
    KeyInput* in = current();
    if (!in) return false;
    // Named commands are matched first. The answer of performEditCommand is dropped, so any known
    // name returns true.
    for (const auto& [n, command] : kCommands) {
        if (n != name) continue;
        in->performEditCommand(command);
        return true;
    }
    if (name == "backspace")
        in->deleteBackward();
    else if (name == "return" || name == "enter")
        in->insertReturn();
    else if (name == "space")
        in->insertText(" ");
    else if (length(name) == 1)
        in->insertText(std::string(name));
    else
        return false;
    return true;
}

bool compose(const std::string& text) {
    View::notePress();
    KeyInput* in = current();
    if (!in) return false;
    in->setMarkedText(text);
    return true;
}

bool commit() {
    View::notePress();
    KeyInput* in = current();
    if (!in) return false;
    in->unmarkText();
    return true;
}

// Unlike the entry points above, this notes no press.
Composition endComposition() {
    KeyInput* in = current();
    if (!in || !in->hasMarkedText()) return Composition::None;
    return in->unmarkText() ? Composition::Taken : Composition::Refused;
}

Composition endCompositionBefore(const View& pressed) {
    KeyInput* in = current();
    if (!in || !in->hasMarkedText()) return Composition::None;
    // A press inside the first responder, or on the window's keyboard, leaves the composition
    // open.
    if (pressed.isDescendantOf(View::firstResponder().get())) return Composition::None;
    const Window* window = pressed.window();
    if (window && window->keyboardView() && pressed.isDescendantOf(window->keyboardView().get()))
        return Composition::None;
    return endComposition();
}

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    // nextCodePoint always moves forward by at least one byte, so the loop ends even on broken
    // input.
    for (std::size_t i = 0; i < s.size(); i = nextCodePoint(s, i)) ++n;
    return n;
}

std::size_t byteOffset(std::string_view s, std::size_t index) {
    std::size_t i = 0;
    // An index past the last code point stops at s.size().
    for (std::size_t k = 0; k < index && i < s.size(); ++k) i = nextCodePoint(s, i);
    return i;
}

std::string substring(std::string_view s, std::size_t start, std::size_t count) {
    const std::size_t b = byteOffset(s, start);
    if (count == std::string::npos) return std::string(s.substr(b));
    // count is measured from b, so the end is b plus an offset within the rest of the string. With
    // npos the whole rest is taken.
    const std::size_t e = b + byteOffset(s.substr(b), count);
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> codePoints(std::string_view s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t j = nextCodePoint(s, i);
        out.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool acceptsCharacter(KeyboardType type, std::string_view ch, bool textHasDecimalPoint) {
    // Only ASCII digits count; a full-width digit is refused by every pad of digits here.
    const bool digit = ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9';
    switch (type) {
        case KeyboardType::NumberPad: return digit;
        case KeyboardType::DecimalPad:
            return digit || (ch == "." && !textHasDecimalPoint);
        case KeyboardType::PhonePad: return digit || ch == "+" || ch == "*" || ch == "#";
        case KeyboardType::Default:
        case KeyboardType::NamePhonePad:
        // These types take any non-empty character except a line break.
        case KeyboardType::NumbersAndPunctuation: return !ch.empty() && ch != "\n" && ch != "\r";
    }
    // Reached only for a value outside the listed keyboard types.
    return true;
}

}  // namespace kit::textinput
