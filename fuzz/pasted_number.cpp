// Whatever is pasted into a number field: the number read out of it is plain
// digits with at most one point, reads back as itself, and is what both
// number rules take from an empty field.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/WholeNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.empty()) return 0;  // a field never takes an empty paste; nothing replaced ends the editing
    const auto number = kit::pastedNumber(text);
    const kit::TextEdit paste{.text = "", .replacement = text, .finished = true};
    const auto decimal = kit::decimalNumberEdit(paste, std::string::npos);
    FUZZ_CHECK(decimal ? number && decimal->text == *number && decimal->caret == number->size() : !number);
    const auto kept = kit::wholeNumberEdit(paste);
    const std::optional<std::string> whole = kept ? std::optional<std::string>(kept->text) : std::nullopt;
    if (!number) {
        FUZZ_CHECK(!whole);
        return 0;
    }
    std::size_t digits = 0, points = 0;
    for (const char c : *number) {
        FUZZ_CHECK((c >= '0' && c <= '9') || c == '.');
        digits += c != '.';
        points += c == '.';
    }
    FUZZ_CHECK(digits > 0 && points <= 1);
    FUZZ_CHECK(kit::pastedNumber(*number) == number);
    // A whole number is the digits before the point, only when the rest is zeros.
    if (whole) FUZZ_CHECK(number->compare(0, whole->size(), *whole) == 0 || *whole == "0");
    return 0;
}
