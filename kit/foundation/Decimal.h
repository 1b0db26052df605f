#pragma once
#include <compare>
#include <string>
#include <string_view>

#include "kit/foundation/Json.h"

namespace kit {

// How a result is cut to a number of decimals.
enum class Rounding {
    Down,      // toward zero
    Floor,     // toward minus infinity
    Ceil,      // toward plus infinity
    HalfUp,    // nearest, ties away from zero
    HalfEven,  // nearest, ties to the even neighbour
};

// An exact decimal for money: a 128-bit integer of units and a scale of 0-18
// decimals. Amounts are never carried in binary floating point.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;
    Decimal(long long value) : units_(value) {}  // NOLINT: integers convert freely

    static Decimal parse(std::string_view text);  // leading blanks, sign, digits, ".", exponent; junk -> 0
    static Decimal fromJson(const Json& v);       // numbers by their shortest text; text parsed; else 0
    static Decimal fromDouble(double d);          // the shortest text of d, so 0.29 is 0.29
    static Decimal fromUnits(__int128 units, int scale);  // units / 10^scale

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const;   // exact; beyond 18 decimals rounds half-even
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    Decimal& operator*=(const Decimal& o) { return *this = *this * o; }
    // this / by with `scale` decimals, cut by `rounding`; division by zero gives 0.
    Decimal divide(const Decimal& by, int scale, Rounding rounding = Rounding::HalfEven) const;

    Decimal rounded(int scale, Rounding rounding) const;
    Decimal floor(int scale = 0) const { return rounded(scale, Rounding::Floor); }
    Decimal ceil(int scale = 0) const { return rounded(scale, Rounding::Ceil); }
    Decimal halfEven(int scale) const { return rounded(scale, Rounding::HalfEven); }

    int compare(const Decimal& o) const;  // -1, 0, 1
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    std::strong_ordering operator<=>(const Decimal& o) const { return compare(o) <=> 0; }

    bool isZero() const { return units_ == 0; }
    bool isNegative() const { return units_ < 0; }
    int scale() const { return scale_; }
    __int128 units() const { return units_; }
    double toDouble() const;
    long long toInteger() const;  // cut toward zero, saturated

    std::string toString() const;                                                // "1234.5", "-0.125", "29"
    std::string toString(int decimals, Rounding rounding = Rounding::HalfEven) const;  // "%.2f" on the decimal
    std::string groupedText(int decimals = 2) const;                             // "###,##0.00", half-even

private:
    void normalize();
    __int128 units_ = 0;
    int scale_ = 0;
};

std::string formatAmount(const Json& v);  // grouped "###,##0.00" of a number or numeric text; junk -> "0.00"

}  // namespace kit
