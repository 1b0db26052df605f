#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "kit/foundation/Json.h"

namespace kit {

// Reading loosely typed values the way every screen reads replies and stored data.
// An absent value is represented by a discarded Json (see absentValue()).

Json absentValue();                                                 // the "nil" stand-in
bool isAbsent(const Json& v);                                       // discarded value
Json valueForKey(const Json& dict, std::string_view key);           // absent unless dict holds key
const Json* memberAt(const Json& dict, std::string_view key);       // the same in place, null when absent

std::string textOfValue(const Json& v);                             // the "%@" text
bool isEmptyValue(const Json& v);                                   // nil, null, "(null)", "<null>", blank text
bool isEmptyValue(const std::string& s);
bool isEmptyValue(const char* s);
long long integerValue(const Json& v);                              // leading integer, else 0
long long integerValue(const std::string& s);
long long integerValue(const char* s);
double doubleValue(const Json& v);                                  // leading decimal number, else 0
double doubleValue(const std::string& s);
double doubleValue(const char* s);
bool boolValue(const Json& v);                                      // true, non-zero, or text starting Y/y/T/t/1-9
bool boolValue(const std::string& s);
bool boolValue(const char* s);
std::string shortestText(double d);                                 // shortest text reading back as d

// UTF-8 by code points. An invalid byte counts as one character and is kept.
std::size_t utf8CharLength(std::string_view s, std::size_t pos);    // bytes of the character at pos
std::size_t utf8Length(std::string_view s);                         // number of characters
std::size_t utf8Offset(std::string_view s, std::size_t index);      // byte offset of character index (clamped)
std::string utf8Substring(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
std::string utf8Prefix(std::string_view s, std::size_t n);          // first n characters
std::string utf8Suffix(std::string_view s, std::size_t n);          // last n characters
std::u32string utf8Decode(std::string_view s);                      // invalid bytes -> U+FFFD
std::string utf8Encode(std::u32string_view cps);
void utf8Append(std::string& out, char32_t cp);
// Decodes the character at pos (U+FFFD when invalid) and moves pos past it.
char32_t utf8Next(std::string_view s, std::size_t& pos);

}  // namespace kit
