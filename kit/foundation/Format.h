#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"

namespace kit {

// printf-style formatting of UTF-8 templates over loose values:
// %@ and %s (text of the value), %d %i %ld %lld %u %lu (integerValue), %f %.Nf (doubleValue,
// C rounding; flags and width as printf), %%. A missing argument reads as absent.
std::string formatArgs(const std::string& fmt, const std::vector<Json>& args);
inline std::string format(const std::string& fmt, std::initializer_list<Json> args = {}) {
    return formatArgs(fmt, std::vector<Json>(args));
}
template <class... Args>
    requires(sizeof...(Args) > 0)
std::string format(const std::string& fmt, const Args&... args) {
    return formatArgs(fmt, std::vector<Json>{Json(args)...});
}

// Milliseconds since 1970 (number or numeric text, fraction allowed) in the process's
// time zone; a stamp empty by the empty test gives "", other junk reads as 0.
std::string formatMillis(const Json& millis, const char* strftimePattern);
std::string timeText(const Json& millis);      // "HH:mm:ss"
std::string dateTimeText(const Json& millis);  // "yyyy-MM-dd HH:mm"
std::string dayText(const Json& millis);       // "yyyy-MM-dd"

// Above 10000: the whole ten-thousands followed by "万" (25000 -> "2万"); else the number.
std::string tenThousandText(long long n);

}  // namespace kit
