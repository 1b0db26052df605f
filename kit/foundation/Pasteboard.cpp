/*
 * Keeps the general pasteboard's text in memory with a change counter. While a mirror is set, it
 * sends writes to the mirror and reads the mirror first.
 */
#include "kit/foundation/Pasteboard.h"

namespace kit {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text) {
    text_ = text;
    ++changes_;
    if (mirror_.write) mirror_.write(text);
}

void Pasteboard::setString(const Json& value) {
    if (value.is_string()) setString(value.get_ref<const std::string&>());
}

std::optional<std::string> Pasteboard::string() const {
    if (mirror_.read) {
        // A mirror that reports no text falls back to the text held in memory.
        if (auto desktop = mirror_.read()) return desktop;
    }
    return text_;
}

void Pasteboard::clear() {
    text_.reset();
    ++changes_;
}

}  // namespace kit
