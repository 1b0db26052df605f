#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// How every number field reads a paste: the one number the text holds, as
// digits with at most one point ("1,000" → "1000", "500股" → "500",
// " ¥1 234.50元\n" → "1234.50", "5000." → "5000.").
// - A comma or a blank between the digits of the whole part groups
//   thousands and goes ("1,000,000", "10 000"). Anywhere else it would make
//   another number of the text ("1,5" is one and a half in much of the
//   world, "12,34" no grouping at all): none.
// - Words, units and currency signs before or after the number go ("500股",
//   "¥12.50", "3000元"), but for a unit that makes it another number: none
//   for "5万", "1亿", "100手", "5k", "3 million", "50%" or "5角".
// - Full-width digits ("１２３", as an input method's full-width mode
//   types them) are the digits they stand for; the full-width point and
//   comma are no point and no grouping.
// - None for a text with no digit, with two numbers ("1-2", "12\n12"),
//   a letter or a second point inside the number ("1e5", "1.2.3"), or a
//   minus sign before it (an amount is never negative, and dropping the
//   sign would change the number).
std::optional<std::string> pastedNumber(std::string_view text);
// Whether the text is one number but for the unit after it that multiplies
// it: what pastedNumber refuses for that alone.
bool multipliedNumber(std::string_view text);

}  // namespace kit
