/*
 * Holds an exact decimal as a 128-bit count of units and a scale, the value being units /
 * 10^scale. Every result passes through fromUnits, which rounds away decimals past kMaxScale
 * half-even and strips trailing zeros, so equal values share one form. Arithmetic and comparison
 * first bring both sides to a common scale in 128-bit integers and fall back to long double only
 * when that would overflow. Text comes in through parse and goes out through toString and
 * groupedText, which formatAmount uses to print any JSON amount.
 */
#include "kit/foundation/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kit {

namespace {

using i128 = __int128;

// The largest __int128, built as unsigned because shifting a signed value into its top bit would
// overflow.
constexpr i128 kInt128Max = static_cast<i128>((static_cast<unsigned __int128>(1) << 127) - 1);

i128 pow10(int n) {
    i128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Powers above 36 are refused outright unless v is zero; otherwise false means the product
// overflowed.
bool mulPow10(i128 v, int n, i128& out) {
    if (n > 36) return v == 0 ? (out = 0, true) : false;
    return !__builtin_mul_overflow(v, pow10(n), &out);
}

i128 absOf(i128 v) { return v < 0 ? -v : v; }

// n / d cut by the rounding mode; d != 0.
i128 divRound(i128 n, i128 d, Rounding mode) {
    // C++ division truncates toward zero, so q starts as the Down result and the remainder decides
    // any step away. Example: 25/10 half-even keeps 2 because it is even, 35/10 goes to 4, and
    // Floor takes -7/2 from -3 to -4.
    i128 q = n / d;
    const i128 r = n % d;
    if (r == 0) return q;
    const bool negative = (n < 0) != (d < 0);
    const i128 away = negative ? -1 : 1;
    switch (mode) {
        case Rounding::Down: break;
        case Rounding::Floor: if (negative) q -= 1; break;
        case Rounding::Ceil: if (!negative) q += 1; break;
        case Rounding::HalfUp:
        case Rounding::HalfEven: {
            const i128 twice = absOf(r) * 2, ad = absOf(d);
            if (twice > ad || (twice == ad && (mode == Rounding::HalfUp || (q % 2) != 0))) q += away;
            break;
        }
    }
    return q;
}

std::string digitsOf(i128 v) {
    // v >= 0
    if (v == 0) return "0";
    // 48 bytes hold the 39 digits of the largest 128-bit value.
    char buf[48];
    int i = sizeof buf;
    while (v > 0) {
        buf[--i] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    }
    return std::string(buf + i, buf + sizeof buf);
}

// units / 10^scale written out: sign, integer digits, point, `scale` decimals.
std::string pointed(i128 units, int scale) {
    const std::string digits = digitsOf(absOf(units));
    const std::size_t s = static_cast<std::size_t>(scale);
    std::string out;
    out.reserve(digits.size() + s + 3);
    if (units < 0) out.push_back('-');
    // Example: units 5 at scale 3 gives "0.005"; units -1234 at scale 2 gives "-12.34".
    if (digits.size() <= s) {
        out.append("0.");
        out.append(s - digits.size(), '0');
        out.append(digits);
    } else {
        out.append(digits, 0, digits.size() - s);
        if (s > 0) {
            out.push_back('.');
            out.append(digits, digits.size() - s, s);
        }
    }
    return out;
}

long double asLongDouble(i128 units, int scale) {
    return static_cast<long double>(units) / std::pow(10.0L, scale);
}

Decimal fromLongDouble(long double v) {
    // Only reached past the 128-bit range: precision is lost, never the magnitude's sign.
    return Decimal::fromDouble(static_cast<double>(v));
}

}  // namespace

// Example: units 1200 at scale 2 become 12 at scale 0.
void Decimal::normalize() {
    while (scale_ > 0 && units_ % 10 == 0) {
        units_ /= 10;
        --scale_;
    }
}

Decimal Decimal::fromUnits(__int128 units, int scale) {
    Decimal d;
    // A negative scale is folded into the units, saturating to plus or minus kInt128Max on
    // overflow; for example, units 15 at scale -2 become 1500.
    if (scale < 0) {
        i128 u;
        d.units_ = mulPow10(units, -scale, u) ? u : (units < 0 ? -kInt128Max : kInt128Max);
        return d;
    }
    if (scale > kMaxScale) {
        units = divRound(units, pow10(scale - kMaxScale), Rounding::HalfEven);
        scale = kMaxScale;
    }
    d.units_ = units;
    d.scale_ = scale;
    d.normalize();
    return d;
}

// Reads optional spaces or tabs, a sign, digits, an optional fraction and an optional exponent,
// and stops at the first character that fits none of these; empty text leaves units 0 at scale 0.
Decimal Decimal::parse(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    i128 units = 0;
    int scale = 0;
    bool saturated = false;
    // Too many integer digits pin units at kInt128Max / 10 instead of wrapping, and any fraction
    // digits are then skipped.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (saturated || __builtin_mul_overflow(units, 10, &units) ||
            __builtin_add_overflow(units, s[i] - '0', &units)) {
            saturated = true;
            units = kInt128Max / 10;
        }
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        int next = -1;      // first digit past the kept ones
        bool sticky = false;  // any non-zero digit after it
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            const int digit = s[i] - '0';
            if (saturated) continue;
            // Fraction digits are kept while scale and units have room. Past that, the first
            // dropped digit and whether any later digit is non-zero decide a half-even round:
            // dropped digits 50 after an even kept digit leave it unchanged, while 51 rounds up.
            if (scale < kMaxScale && units <= kInt128Max / 10 - 9) {
                units = units * 10 + digit;
                ++scale;
            } else if (next < 0) {
                next = digit;
            } else if (digit != 0) {
                sticky = true;
            }
        }
        if (next > 5 || (next == 5 && (sticky || units % 2 != 0))) ++units;
    }
    // An exponent moves the point: "1e308" is a vast figure, never 1.
    if (i + 1 < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        bool down = false;
        if (s[j] == '+' || s[j] == '-') down = s[j++] == '-';
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            int exponent = 0;
            for (; j < s.size() && s[j] >= '0' && s[j] <= '9'; ++j)
                if (exponent < 10000) exponent = exponent * 10 + (s[j] - '0');
            // Example: "1.5e3" gives units 15 at scale 1 - 3 = -2, which fromUnits turns into
            // 1500.
            scale += down ? exponent : -exponent;
            // Far below the smallest kept decimal: nothing remains.
            if (scale > kMaxScale + 36) return Decimal();
        }
    }
    return fromUnits(negative ? -units : units, scale);
}

Decimal Decimal::fromDouble(double d) {
    if (!std::isfinite(d)) return Decimal();
    char buf[400];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 becomes "0.1" and not its full binary expansion; fixed notation keeps an exponent out of
    // the text.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (r.ec != std::errc()) return Decimal();
    return parse(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

Decimal Decimal::fromJson(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return Decimal(v.get<bool>() ? 1 : 0);
        case Json::value_t::number_integer: return Decimal(v.get<std::int64_t>());
        // Widened to 128 bits so values above the int64 range keep their size.
        case Json::value_t::number_unsigned: return fromUnits(static_cast<i128>(v.get<std::uint64_t>()), 0);
        case Json::value_t::number_float: return fromDouble(v.get<double>());
        case Json::value_t::string: return parse(v.get_ref<const std::string&>());
        // Null, arrays and objects give the default Decimal.
        default: return Decimal();
    }
}

Decimal Decimal::operator+(const Decimal& o) const {
    // Example: 1.5 (15 at scale 1) plus 0.25 (25 at scale 2) aligns at scale 2 to 150 + 25 = 175,
    // which is 1.75.
    const int s = scale_ > o.scale_ ? scale_ : o.scale_;
    i128 a, b, sum;
    if (mulPow10(units_, s - scale_, a) && mulPow10(o.units_, s - o.scale_, b) &&
        !__builtin_add_overflow(a, b, &sum))
        return fromUnits(sum, s);
    return fromLongDouble(asLongDouble(units_, scale_) + asLongDouble(o.units_, o.scale_));
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.units_ = -d.units_;
    return d;
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator*(const Decimal& o) const {
    i128 product;
    // Units multiply and scales add: 1.5 times 0.2 is 30 at scale 2, which normalizes to 0.3.
    if (!__builtin_mul_overflow(units_, o.units_, &product)) return fromUnits(product, scale_ + o.scale_);
    return fromLongDouble(asLongDouble(units_, scale_) * asLongDouble(o.units_, o.scale_));
}

Decimal Decimal::divide(const Decimal& by, int scale, Rounding rounding) const {
    // Division by zero gives the default Decimal.
    if (by.units_ == 0) return Decimal();
    if (scale < 0) scale = 0;
    if (scale > kMaxScale) scale = kMaxScale;
    // (u1 / 10^s1) / (u2 / 10^s2) at `scale` decimals = u1 * 10^(scale - s1 + s2) / u2.
    const int e = scale - scale_ + by.scale_;
    i128 n = units_, d = by.units_;
    // Example: 2 / 3 at scale 2 gives e = 2, n = 200 and d = 3; HalfUp rounds 66 remainder 2 up to
    // 67, which is 0.67.
    const bool ok = e >= 0 ? mulPow10(n, e, n) : mulPow10(d, -e, d);
    if (!ok) {
        const long double q = asLongDouble(units_, scale_) / asLongDouble(by.units_, by.scale_);
        return fromLongDouble(q).rounded(scale, rounding);
    }
    return fromUnits(divRound(n, d, rounding), scale);
}

Decimal Decimal::rounded(int scale, Rounding rounding) const {
    if (scale < 0) scale = 0;
    // Values are kept without trailing zeros, so asking for more decimals changes nothing; padding
    // happens only in toString(decimals, rounding).
    if (scale >= scale_) return *this;
    // Example: 1.235 to 2 decimals half-even gives 1235 / 10 = 123 remainder 5; 123 is odd, so it
    // rounds to 124, which is 1.24.
    return fromUnits(divRound(units_, pow10(scale_ - scale), rounding), scale);
}

int Decimal::compare(const Decimal& o) const {
    const int s = scale_ > o.scale_ ? scale_ : o.scale_;
    i128 a, b;
    if (mulPow10(units_, s - scale_, a) && mulPow10(o.units_, s - o.scale_, b)) return a < b ? -1 : (a > b ? 1 : 0);
    const long double x = asLongDouble(units_, scale_), y = asLongDouble(o.units_, o.scale_);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Goes through the decimal text so strtod picks the double nearest the exact value.
double Decimal::toDouble() const { return std::strtod(toString().c_str(), nullptr); }

long long Decimal::toInteger() const {
    // Truncates toward zero, then clamps to the int64 range.
    const i128 whole = units_ / pow10(scale_);
    if (whole > static_cast<i128>(INT64_MAX)) return INT64_MAX;
    if (whole < static_cast<i128>(INT64_MIN)) return INT64_MIN;
    return static_cast<long long>(whole);
}

std::string Decimal::toString() const { return pointed(units_, scale_); }

std::string Decimal::toString(int decimals, Rounding rounding) const {
    if (decimals < 0) decimals = 0;
    const Decimal r = rounded(decimals, rounding);
    i128 units;
    // Pads the rounded units back out to the requested decimals: 12 with decimals 2 becomes 1200,
    // printed as "12.00".
    if (!mulPow10(r.units_, decimals - r.scale_, units)) {
        // Too large to scale: the same digits, padded to the places asked for.
        std::string text = r.toString();
        if (r.scale_ == 0 && decimals > 0) text.push_back('.');
        text.append(static_cast<std::size_t>(decimals - r.scale_), '0');
        return text;
    }
    // A value that rounds to zero shows no sign.
    return pointed(units, decimals);
}

std::string Decimal::groupedText(int decimals) const {
    // Example: -1234567.891 becomes "-1234567.89"; the sign is then set aside and a comma goes
    // before every third digit counting back from the point, giving "-1,234,567.89".
    std::string plain = toString(decimals, Rounding::HalfEven);
    const bool negative = !plain.empty() && plain[0] == '-';
    if (negative) plain.erase(0, 1);
    const std::size_t point = plain.find('.');
    const std::size_t intLen = point == std::string::npos ? plain.size() : point;
    std::string out;
    out.reserve(plain.size() + intLen / 3 + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < intLen; ++i) {
        if (i > 0 && (intLen - i) % 3 == 0) out.push_back(',');
        out.push_back(plain[i]);
    }
    out.append(plain, intLen, std::string::npos);
    return out;
}

// Shows any JSON amount with two decimals, rounded half-even and grouped: "1234.5" gives
// "1,234.50".
std::string formatAmount(const Json& v) { return Decimal::fromJson(v).groupedText(2); }

}  // namespace kit
