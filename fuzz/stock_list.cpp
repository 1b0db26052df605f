// The stock-list reply turned into rows: only well-formed rows, and a version
// only when it is one the store accepts.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "kit/foundation/Json.h"
#include "trading/MVStockInfoTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const kit::Json reply = kit::Json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded()) return 0;
    if (const auto rows = MVStockInfoTool::stocksFromReply(reply))
        for (const auto& row : *rows) FUZZ_CHECK(!row.c.empty());
    if (const auto version = MVStockInfoTool::versionFromReply(reply))
        FUZZ_CHECK(MVStockInfoTool::isAcceptableVersion(*version));
    return 0;
}
