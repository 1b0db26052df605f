#include "kit/foundation/Pasteboard.h"

namespace kit {

Pasteboard& Pasteboard::general() {
    static Pasteboard board;
    return board;
}

void Pasteboard::setString(const std::string& text) {
    text_ = text;
    ++changes_;
    if (onChange_) onChange_(text);
}

void Pasteboard::setString(const Json& value) {
    if (value.is_string()) setString(value.get_ref<const std::string&>());
}

void Pasteboard::clear() {
    text_.reset();
    ++changes_;
}

}  // namespace kit
