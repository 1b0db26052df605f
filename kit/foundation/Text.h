#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Text helpers over UTF-8. Positions are code-point indices.

std::string trimBlanks(std::string_view s);               // blanks (Unicode spaces) and tabs at both ends
std::string trimBlanksAndNewlines(std::string_view s);    // also line breaks
std::string clearSpaceAndWrap(std::string_view s);        // "\n" -> " ", drop every " ", then trim
std::string removeSpaces(std::string_view s);             // drop every U+0020
std::vector<std::string> split(std::string_view s, std::string_view separator);  // "" -> {""}
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
std::size_t findText(std::string_view s, std::string_view needle);  // code-point index, npos if none
bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);
bool containsIgnoringCase(std::string_view s, std::string_view needle);  // ASCII case folding; "" -> false
std::string toUpperAscii(std::string_view s);
std::string toLowerAscii(std::string_view s);
// Full-width digits (U+FF10..U+FF19, an input method's full-width mode) as the
// ASCII digits they are; everything else as it is.
std::string asciiDigits(std::string_view s);
int compareNumericTexts(std::string_view a, std::string_view b);  // -1/0/1 by exact decimal value
std::string md5Hex(std::string_view bytes);                 // 32 lower-case hex digits

}  // namespace kit
