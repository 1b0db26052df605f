#pragma once
#include <functional>
#include <optional>
#include <string>

#include "kit/foundation/Json.h"

namespace kit {

// The general pasteboard: one text, in memory. A desktop host mirrors it on the
// desktop's clipboard: while a mirror is set, writes go there too and reads
// take what the clipboard holds (another program may have copied since).
class Pasteboard {
public:
    struct Mirror {
        std::function<void(const std::string&)> write;
        // None when the clipboard holds no text.
        std::function<std::optional<std::string>()> read;
    };

    static Pasteboard& general();

    void setString(const std::string& text);
    void setString(const Json& value);  // anything but text is ignored
    std::optional<std::string> string() const;  // none until set
    void clear();
    int changeCount() const { return changes_; }
    // An empty mirror (both null) ends the mirroring.
    void setMirror(Mirror mirror) { mirror_ = std::move(mirror); }

private:
    std::optional<std::string> text_;
    int changes_ = 0;
    Mirror mirror_;
};

}  // namespace kit
