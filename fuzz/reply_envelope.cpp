// A reply body as the request road receives it: decoded within its limits,
// then read the way every endpoint wrapper reads the envelope.
#include <cstddef>
#include <cstdint>
#include <string>

#include "account/CompletionChain.h"
#include "app/MVToolSupport.h"
#include "FuzzCheck.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/net/HttpClient.h"

namespace {

int depthOf(const kit::Json& v) {
    int deepest = 0;
    if (v.is_structured())
        for (const auto& child : v) deepest = std::max(deepest, depthOf(child));
    return v.is_structured() ? deepest + 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks status and content type, so refusals by both are reached.
    const uint8_t how = data[0];
    kit::HttpResponse resp;
    resp.status = (how & 3) == 0 ? 500 : 200;
    resp.headers.push_back({"Content-Type", (how & 4) ? "text/html; charset=utf-8" : "application/json"});
    if (how & 8) resp.headers.back().second = "image/png";
    resp.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);

    kit::decodeReply(resp);
    FUZZ_CHECK(!resp.json.is_discarded());
    if (resp.error == kit::HttpError::none) {
        FUZZ_CHECK(resp.json.is_object());
        FUZZ_CHECK(resp.status >= 200 && resp.status <= 299);
    }
    // Nothing deeper than the limit reaches a reader.
    FUZZ_CHECK(depthOf(resp.json) <= kit::HttpClient::kMaxDepth + 1);

    const kit::Json& reply = resp.json;
    const bool success = MVToolSupport::isSuccess(reply);
    FUZZ_CHECK(success == kit::boolValue(kit::valueForKey(reply, "success")));
    if (!reply.is_object()) FUZZ_CHECK(!success);
    (void)kit::textOfValue(kit::valueForKey(reply, "message"));
    const auto step = CompletionChain::nextStep(reply);
    FUZZ_CHECK(step >= CompletionChain::none && step <= CompletionChain::bankCard);
    const kit::Json payload = kit::valueForKey(reply, "data");
    if (payload.is_object())
        for (const auto& [key, value] : payload.items()) {
            (void)kit::Decimal::fromJson(value).toString(2);
            (void)kit::integerValue(value);
        }
    return 0;
}
