#pragma once
#include <string>

#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

// NSString(Extension) as free functions named after each selector's first keyword.

// The bounding size of the text in the font within maxSize (wrapping by
// words, the last visible line truncated), unrounded. Every caller of the
// application measures text through this.
kit::Size sizeWithFont(const std::string& text, const kit::Font& font, kit::Size constrainedToSize);
// Line feeds become blanks, every blank goes, then white space is trimmed
// from both ends: " 12 3\n456 " -> "123456".
std::string clearSpaceAndWrap(const std::string& text);
