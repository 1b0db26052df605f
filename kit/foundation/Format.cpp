/*
 * Formats printf-style templates over Json values, and millisecond stamps as local time.
 * formatArgs copies plain text, and at each % gathers flags, width and precision and skips length
 * letters. It then reads the next value as the conversion letter asks and hands a rebuilt spec to
 * snprintf through printfNumber. formatMillis turns a stamp into local calendar time and strftime
 * text.
 */
#include "kit/foundation/Format.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "kit/foundation/Values.h"

namespace kit {

namespace {

// snprintf returns the full length it wanted, so a result that fits 128 bytes is taken at once. A
// longer one is written again into a string of n+1 bytes and cut back to n, dropping the
// terminator.
std::string printfNumber(const std::string& spec, long long v) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, spec.c_str(), v);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), v);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string printfNumber(const std::string& spec, double v) {
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, spec.c_str(), v);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buf) return std::string(buf, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), v);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatArgs(const std::string& fmt, const std::vector<Json>& args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    std::size_t next = 0;
    // Arguments are taken in order, one per value conversion. Past the end, each conversion reads
    // absentValue().
    auto take = [&]() -> Json { return next < args.size() ? args[next++] : absentValue(); };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out.push_back(fmt[i]);
            continue;
        }
        const std::size_t start = i++;
        std::string flags;
        while (i < fmt.size() && isFlag(fmt[i])) flags.push_back(fmt[i++]);
        std::string width;
        while (i < fmt.size() && isDigit(fmt[i])) width.push_back(fmt[i++]);
        std::string precision;
        bool hasPrecision = false;
        if (i < fmt.size() && fmt[i] == '.') {
            hasPrecision = true;
            ++i;
            while (i < fmt.size() && isDigit(fmt[i])) precision.push_back(fmt[i++]);
        }
        while (i < fmt.size() && (fmt[i] == 'l' || fmt[i] == 'h' || fmt[i] == 'q' || fmt[i] == 'z')) ++i;
        // A template that ends inside a spec, as in "50%" or "%5", keeps that tail as written.
        if (i >= fmt.size()) {
            out.append(fmt, start, std::string::npos);
            break;
        }
        const char conv = fmt[i];
        // Length letters are left out and the spec is rebuilt. "%05.2lf" gives head "%05.2", and
        // the call adds "lld", "llu" or the letter to match the value passed.
        const std::string head = "%" + flags + width + (hasPrecision ? "." + precision : "");
        switch (conv) {
            // "%%" takes no argument.
            case '%': out.push_back('%'); break;
            case '@':
            case 's': out += textOfValue(take()); break;
            case 'd':
            case 'i': out += printfNumber(head + "lld", integerValue(take())); break;
            case 'u': out += printfNumber(head + "llu", integerValue(take())); break;
            case 'f':
            case 'F':
            case 'e':
            case 'g': out += printfNumber(head + conv, doubleValue(take())); break;
            default:
                // Not a conversion of ours: keep the text as written.
                out.append(fmt, start, i - start + 1);
                break;
        }
    }
    return out;
}

std::string formatMillis(const Json& millis, const char* pattern) {
    if (isEmptyValue(millis)) return {};
    const double ms = doubleValue(millis);
    // floor rather than truncation puts a negative fraction in the earlier second: -1 ms gives -1
    // s, not 0.
    double seconds = std::floor(ms / 1000.0);
    // Non-finite seconds and seconds beyond either bound become 0, the 1970 start.
    if (!std::isfinite(seconds) || seconds > 253402300799.0 || seconds < -62135596800.0) seconds = 0;
    const std::time_t t = static_cast<std::time_t>(seconds);
    ::tzset();
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    char buf[64];
    // strftime gives 0 when the text would not fit 64 bytes, so such a pattern yields "".
    const std::size_t n = std::strftime(buf, sizeof buf, pattern, &tm);
    return std::string(buf, n);
}

std::string timeText(const Json& millis) { return formatMillis(millis, "%H:%M:%S"); }
std::string dateTimeText(const Json& millis) { return formatMillis(millis, "%Y-%m-%d %H:%M"); }
std::string dayText(const Json& millis) { return formatMillis(millis, "%Y-%m-%d"); }

std::string tenThousandText(long long n) {
    // Exactly 10000 stays "10000"; 10001 gives "1万", as the division cuts the rest.
    if (n > 10000) return std::to_string(n / 10000) + "万";
    return std::to_string(n);
}

}  // namespace kit
