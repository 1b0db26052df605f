// A link a page asks to load: only a well-formed call-in link yields an id,
// and only an id the bridge accepts is ever answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/JavaScriptBridge.h"
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const auto id = JavaScriptBridge::callIdentifier(url);
    if (id) FUZZ_CHECK(url.find('_') != std::string::npos);
    if (JavaScriptBridge::isCallLink(url) && id && JavaScriptBridge::isValidCallIdentifier(*id))
        FUZZ_CHECK(!id->empty());
    (void)JavaScriptBridge::isUnderBaseURL(url);
    return 0;
}
