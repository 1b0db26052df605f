#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/JavaScriptBridgeDelegate.h"
#include "kit/foundation/Json.h"

// Calls from a page into the application. A page defines `ground.getArgs(id)`
// returning a JSON object text and navigates to a link whose last "//" piece
// begins with "callobjc" ("app://callobjc_<id>/"); the bridge asks the page
// for the call's arguments and dispatches them. Only "copy" is answered,
// only while the shown page lies under the service's base URL, and only for
// call ids of [A-Za-z0-9_-]{1,64}; any other call-in link is dropped, and
// still never loaded.
class JavaScriptBridge {
public:
    std::shared_ptr<JavaScriptBridgeDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<JavaScriptBridgeDelegate> d) { delegate_ = std::move(d); }

    // {"method": ..., "arg": ..., "callback": ...}: "copy" with an arg goes to
    // the delegate's copy(); nothing else is offered to pages.
    void callMethod(const kit::Json& dict);
    // True when url is a call into the application (the link must then not
    // load), whether or not the call was answered.
    bool doCallApp(const std::string& url);

    // The id a call-in link carries, by the link's own rules: the second "_"
    // piece, cut at its first "/" when it ends with "/". None without a "_".
    static std::optional<std::string> callIdentifier(const std::string& url);
    static bool isCallLink(const std::string& url);
    static bool isValidCallIdentifier(const std::string& id);
    // The page lies under the service's base URL (scheme, host, port and path).
    static bool isUnderBaseURL(const std::string& pageUrl);
    static bool isUnderBase(const std::string& pageUrl, const std::string& base);

    static constexpr const char* kCallPrefix = "callobjc";

private:
    std::weak_ptr<JavaScriptBridgeDelegate> delegate_;
};
