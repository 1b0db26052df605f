#pragma once
#include <functional>
#include <optional>
#include <string>

#include "kit/foundation/Json.h"

namespace kit {

// The general pasteboard: one text, in memory; a desktop host may mirror it through onChange.
class Pasteboard {
public:
    static Pasteboard& general();

    void setString(const std::string& text);
    void setString(const Json& value);                 // anything but text is ignored
    const std::optional<std::string>& string() const { return text_; }  // none until set
    void clear();
    int changeCount() const { return changes_; }
    void setOnChange(std::function<void(const std::string&)> fn) { onChange_ = std::move(fn); }

private:
    std::optional<std::string> text_;
    int changes_ = 0;
    std::function<void(const std::string&)> onChange_;
};

}  // namespace kit
