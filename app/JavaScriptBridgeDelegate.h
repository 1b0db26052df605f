#pragma once
#include <memory>

#include "kit/foundation/Json.h"

namespace kit {
class WebView;
}

// What a page may reach through the script bridge, and where it runs.
class JavaScriptBridgeDelegate {
public:
    virtual ~JavaScriptBridgeDelegate() = default;
    // The page's "copy" call with its argument as sent.
    virtual void copy(const kit::Json& arg) = 0;
    // The web view the bridge evaluates script in (null when there is none).
    virtual std::shared_ptr<kit::WebView> getWebview() = 0;
};
