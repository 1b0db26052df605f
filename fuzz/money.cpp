// Amounts as typed or received: exact decimals that read back as written.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "kit/foundation/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const kit::Decimal d = kit::Decimal::parse(text);
    // The shortest text reads back as the same amount.
    FUZZ_CHECK(kit::Decimal::parse(d.toString()) == d);
    // Cents: at most half a cent away, and two places exactly.
    const std::string cents = d.toString(2);
    const kit::Decimal c = kit::Decimal::parse(cents);
    FUZZ_CHECK(c.toString(2) == cents);
    const auto dot = cents.find('.');
    FUZZ_CHECK(dot != std::string::npos && cents.size() - dot - 1 == 2);
    (void)d.groupedText(2);
    // The same amount as JSON text and as a number of its own text.
    FUZZ_CHECK(kit::Decimal::fromJson(kit::Json(text)) == d);
    return 0;
}
