/*
 * Answers a page's call-in link. doCallApp checks the link's shape and its call id, and checks
 * that the web view's page lies under the service's base URL. It then asks the page for the call's
 * arguments with ground.getArgs and hands an object result to callMethod, which passes only a
 * "copy" with an argument and no callback on to the delegate.
 */
#include "app/JavaScriptBridge.h"

#include "app/ZTHTTPClient.h"
#include "kit/web/WebView.h"

bool JavaScriptBridge::isUnderBaseURL(const std::string& pageUrl) {
    return isUnderBase(pageUrl, ZTHTTPClient::baseURL());
}

bool JavaScriptBridge::doCallApp(const std::string& url) {
    if (!isCallLink(url)) return false;
    const auto id = callIdentifier(url);
    // A call-in link with a missing or malformed id still returns true, so the link is swallowed
    // rather than loaded.
    if (!id || !isValidCallIdentifier(*id)) return true;
    auto d = delegate();
    if (!d) return true;
    auto web = d->getWebview();
    if (!web || !isUnderBaseURL(web->url())) return true;
    // The id is spliced into the script only after passing the letter, digit, "_" and "-" check
    // above, so it holds no quote.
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
