#pragma once
#include <cstddef>

#include "kit/ui/TextField.h"

// The number fields of the forms (a quantity, a margin, a price, a sum of
// money) read what is typed and pasted one way: the field rules of
// kit/foundation (WholeNumber, DecimalNumber), a paste read as
// kit::pastedNumber reads it (grouping and units left out, a unit that
// multiplies the number refused), and a bound counting the digits of the
// whole part. A paste a field refuses is told, and so is a key of its pad
// (a digit past the length, a third decimal): nothing vanishes in silence.
namespace NumberField {

inline constexpr const char* kNoNumberNotice = "粘贴的内容不是有效的数字";
inline constexpr const char* kRefusedNumberNotice = "粘贴的数字不符合输入要求";

// Whole numbers of at most `digits` digits.
void holdWholeNumbers(kit::TextField& field, std::size_t digits);
// Amounts of at most `wholeDigits` digits before the point and `decimals` after it.
void holdAmounts(kit::TextField& field, std::size_t wholeDigits, std::size_t decimals = 2);

}  // namespace NumberField
