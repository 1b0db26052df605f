// What a call-in link says, read without the page or the service: its own unit,
// so the link fuzz target builds only this.
#include <vector>

#include "app/JavaScriptBridge.h"

namespace {

std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t next = text.find(separator, pos);
        if (next == std::string::npos) {
            pieces.push_back(text.substr(pos));
            return pieces;
        }
        pieces.push_back(text.substr(pos, next - pos));
        pos = next + separator.size();
    }
}

}  // namespace

bool JavaScriptBridge::isCallLink(const std::string& url) { return split(url, "//").back().starts_with(kCallPrefix); }

std::optional<std::string> JavaScriptBridge::callIdentifier(const std::string& url) {
    const auto pieces = split(url, "_");
    if (pieces.size() < 2) return std::nullopt;
    std::string id = pieces[1];
    if (id.ends_with("/")) id = id.substr(0, id.find('/'));
    return id;
}

bool JavaScriptBridge::isValidCallIdentifier(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

bool JavaScriptBridge::isUnderBase(const std::string& pageUrl, const std::string& base) {
    // The base URL always ends with "/", so a prefix match pins scheme, host and port.
    return !base.empty() && base.ends_with("/") && pageUrl.starts_with(base);
}
