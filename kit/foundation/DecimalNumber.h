#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "kit/foundation/WholeNumber.h"  // TextEdit, KeptText

namespace kit {

// What a field holding one amount with at most `decimals` decimals (a price,
// a sum of money) keeps after `edit`, or none to refuse it and leave the
// field as it was: ASCII digits and one point, at most `decimals` digits
// after it and at most the length's before it (a text set longer may still
// lose digits). The text stands as typed ("12.", ".5"); the form's checks
// judge it. A paste is the number pastedNumber reads in it, refused whole
// rather than cut: a number cut is another.
std::optional<KeptText> decimalNumberEdit(const TextEdit& edit, std::size_t decimals);

}  // namespace kit
