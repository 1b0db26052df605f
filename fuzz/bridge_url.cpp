// A link a page asks to load: only a well-formed call-in link yields an id,
// and only an id the bridge accepts is ever answered.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/JavaScriptBridge.h"
#include "FuzzCheck.h"

namespace {
const std::string kBase = "http://127.0.0.1:8080/";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url(reinterpret_cast<const char*>(data), size);
    const auto id = JavaScriptBridge::callIdentifier(url);
    if (id) FUZZ_CHECK(url.find('_') != std::string::npos);
    if (JavaScriptBridge::isCallLink(url) && id && JavaScriptBridge::isValidCallIdentifier(*id))
        FUZZ_CHECK(!id->empty());
    // Under the base only with the whole base as its prefix.
    if (JavaScriptBridge::isUnderBase(url, kBase)) FUZZ_CHECK(url.rfind(kBase, 0) == 0);
    return 0;
}
