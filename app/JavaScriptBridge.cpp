#include "app/JavaScriptBridge.h"

#include <vector>

#include "app/ZTHTTPClient.h"
#include "kit/web/WebView.h"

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

bool JavaScriptBridge::isUnderBaseURL(const std::string& pageUrl) {
    // The base URL always ends with "/", so a prefix match pins scheme, host and port.
    const std::string& base = ZTHTTPClient::baseURL();
    return !base.empty() && base.ends_with("/") && pageUrl.starts_with(base);
}

bool JavaScriptBridge::doCallApp(const std::string& url) {
    if (!isCallLink(url)) return false;
    const auto id = callIdentifier(url);
    if (!id || !isValidCallIdentifier(*id)) return true;
    auto d = delegate();
    if (!d) return true;
    auto web = d->getWebview();
    if (!web || !isUnderBaseURL(web->url())) return true;
    const std::string result = web->evaluateScript("ground.getArgs('" + *id + "')");
    const kit::Json dict = kit::Json::parse(result, nullptr, false);
    if (dict.is_object()) callMethod(dict);
    return true;
}

void JavaScriptBridge::callMethod(const kit::Json& dict) {
    if (!dict.is_object() || !dict.contains("method")) return;
    const kit::Json& method = dict["method"];
    const bool hasArg = dict.contains("arg");
    const bool hasCallback = dict.contains("callback");
    // With a callback the call would name a two-argument operation, which
    // pages are not offered; the application never calls back.
    if (method.is_string() && method.get<std::string>() == "copy" && hasArg && !hasCallback) {
        if (auto d = delegate()) d->copy(dict["arg"]);
    }
}
