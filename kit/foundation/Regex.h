#pragma once
#include <string>

#include "kit/foundation/Json.h"

namespace kit {

// Full-match predicates (PCRE2, UTF mode; \d is ASCII 0-9; compiled patterns are cached).
// A bad pattern or invalid UTF-8 text never matches.
bool matches(const std::string& pattern, const std::string& text);
bool matches(const std::string& pattern, const char* text);  // nullptr -> false
bool matches(const std::string& pattern, const Json& value);  // only text can match

}  // namespace kit
