#pragma once
#include <string_view>

#include "kit/ui/Color.h"

// Colours from the six-digit hexadecimal texts every screen uses.
class ZTColor_hexValue {
public:
    static kit::Color colorWithHexString(std::string_view text);
    // "#RRGGBB", "0XRRGGBB" or "RRGGBB", blanks and line breaks around ignored;
    // anything else is the clear colour.
    static kit::Color colorWithHexString(std::string_view text, double alpha);
};
