#pragma once
#include <cstddef>

#include "kit/ui/TextField.h"

// The number fields of the forms (a quantity, a margin, a price, a sum of
// money) read what is typed and pasted one way: the field rules of
// kit/foundation (WholeNumber, DecimalNumber), a paste read as
// kit::pastedNumber reads it (grouping and units left out, a unit that
// multiplies the number refused, full-width digits digits), and a bound
// counting the digits of the whole part. The rule says why it refuses, and
// the field tells it as every field tells a refusal (FieldPaste): a paste, a
// key of its pad (a digit past the length, a third decimal) and a word an
// input method commits ("五十", "元") alike. Nothing vanishes in silence but
// a key the pad does not have.
namespace NumberField {

// What FieldPaste tells of a paste refused for the number it reads, or for none.
inline constexpr const char* kNoNumberNotice = "粘贴的内容不是有效的数字";
inline constexpr const char* kRefusedNumberNotice = "粘贴的数字不符合输入要求";

// Whole numbers of at most `digits` digits.
void holdWholeNumbers(kit::TextField& field, std::size_t digits);
// Amounts of at most `wholeDigits` digits before the point and `decimals` after it.
void holdAmounts(kit::TextField& field, std::size_t wholeDigits, std::size_t decimals = 2);

}  // namespace NumberField
