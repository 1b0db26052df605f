/*
 * Pins down the behaviour of kit::Decimal, an exact decimal number type, across parsing, JSON
 * conversion, arithmetic, division, rounding, comparison and text output. Each test builds values
 * from text or Json and checks the printed result, so toString is the common observer. Without a
 * scale it drops trailing zeros; with a scale it prints exactly that many places. formatAmount is
 * checked on Json inputs of every kind, and the last test covers values past the range the type
 * holds exactly.
 */
#include <gtest/gtest.h>

#include "kit/foundation/Decimal.h"

using kit::Decimal;
using kit::Json;
using kit::Rounding;

namespace {

// Shorthand so cases read as literals; parse never fails, so bad text simply becomes some value,
// as the parse cases show.
Decimal D(const char* s) { return Decimal::parse(s); }

TEST(Decimal, ParsesAmountsAsTheyArrive) {
    // Parsing is lenient: leading whitespace and a sign are skipped, and reading stops at the
    // first character that cannot continue the number, so "1,234.50" gives 1 and "7e" gives 7.
    // Text with no digits gives 0. Fractions keep at most 18 places, so the trailing 9 rounds the
    // 18th digit from 8 up to 9, and 1e-60 becomes 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1234.5", "1234.5"}, {"-0.125", "-0.125"}, {" 12", "12"},       {"\t+7.50", "7.5"},
        {"abc", "0"},         {"", "0"},            {"1,234.50", "1"},   {"12abc", "12"},
        {".5", "0.5"},        {"-0", "0"},          {"1e5", "100000"},    {"007.0100", "7.01"},
        {"0.1234567890123456789", "0.123456789012345679"},
        {"1.5E-3", "0.0015"}, {"-2e+3", "-2000"}, {"7e", "7"}, {"1e-60", "0"},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(D(text.c_str()).toString(), plain) << text;
}

TEST(Decimal, FromJsonUsesTheShortestTextOfANumber) {
    // A double such as 0.29 is read through its shortest round-trip text, not its binary
    // expansion, which is why 0.29 * 100 later compares equal to exactly 29.
    EXPECT_EQ(Decimal::fromJson(Json(0.29)).toString(), "0.29");
    EXPECT_EQ(Decimal::fromJson(Json(48.18)).toString(), "48.18");
    EXPECT_EQ(Decimal::fromJson(Json(1e-7)).toString(), "0.0000001");
    EXPECT_EQ(Decimal::fromJson(Json(22000)).toString(), "22000");
    EXPECT_EQ(Decimal::fromJson(Json("0.7")).toString(), "0.7");
    EXPECT_EQ(Decimal::fromJson(Json(nullptr)).toString(), "0");
    EXPECT_EQ(Decimal::fromJson(Json(true)).toString(), "1");
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ(Decimal::fromJson(Json(0.29)) * 100, Decimal(29));
    EXPECT_EQ((Decimal::fromJson(Json(0.29)) * 100).toString(), "29");
    EXPECT_EQ((Decimal(22000) * D("0.7")).floor(2).toString(2), "15400.00");
    EXPECT_EQ((Decimal(2000) + Decimal::fromJson(Json(48.18))).toString(), "2048.18");
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ((D("10") - D("10.01")).toString(), "-0.01");
    EXPECT_EQ((D("-1.5") * D("-1.5")).toString(), "2.25");
}

TEST(Decimal, DivideWithStatedScaleAndRounding) {
    // With no mode given, 10/3 and 1/8 come out as 3.33 and 0.12, while HalfUp turns 0.125 into
    // 0.13; a zero divisor yields 0 rather than failing.
    EXPECT_EQ(D("10").divide(D("3"), 2).toString(2), "3.33");
    EXPECT_EQ(D("10").divide(D("3"), 2, Rounding::Ceil).toString(2), "3.34");
    EXPECT_EQ(D("-10").divide(D("3"), 2, Rounding::Floor).toString(2), "-3.34");
    EXPECT_EQ(D("-10").divide(D("3"), 2, Rounding::Down).toString(2), "-3.33");
    EXPECT_EQ(D("1").divide(D("8"), 2).toString(), "0.12");
    EXPECT_EQ(D("1").divide(D("8"), 2, Rounding::HalfUp).toString(), "0.13");
    EXPECT_EQ(D("15400").divide(D("0.7"), 0).toString(), "22000");
    EXPECT_EQ(D("5").divide(D("0"), 2).toString(), "0");
}

TEST(Decimal, RoundingToAScale) {
    struct Case {
        const char* value;
        int scale;
        Rounding mode;
        const char* expect;
    };
    const Case cases[] = {
        {"19.999", 2, Rounding::Floor, "19.99"},   {"-19.991", 2, Rounding::Floor, "-20"},
        {"19.001", 0, Rounding::Ceil, "20"},       {"-19.9", 0, Rounding::Ceil, "-19"},
        {"0.125", 2, Rounding::HalfEven, "0.12"},  {"0.135", 2, Rounding::HalfEven, "0.14"},
        {"-0.125", 2, Rounding::HalfEven, "-0.12"}, {"0.1251", 2, Rounding::HalfEven, "0.13"},
        {"0.125", 2, Rounding::HalfUp, "0.13"},    {"2.5", 0, Rounding::HalfEven, "2"},
        {"1.99", 2, Rounding::Floor, "1.99"},      {"7", 2, Rounding::Ceil, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(D(c.value).rounded(c.scale, c.mode).toString(), c.expect) << c.value;
}

TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(D("1.50"), D("1.5"));
    EXPECT_LT(D("-2"), D("-1.99"));
    EXPECT_GT(D("100000000000000000000"), D("99999999999999999999.999999999999999999"));
    EXPECT_TRUE(D("0.000") == Decimal());
    EXPECT_TRUE(D("0.01") > Decimal());
}

TEST(Decimal, FixedAndGroupedText) {
    EXPECT_EQ(D("1234.5").toString(2), "1234.50");
    // A result that rounds to zero prints without a minus sign, and ties go to the even digit: 2.5
    // gives 2 and 3.5 gives 4.
    EXPECT_EQ(D("-0.001").toString(2), "0.00");
    EXPECT_EQ(D("2.5").toString(0), "2");
    EXPECT_EQ(D("3.5").toString(0), "4");
    // formatAmount prints two places with comma groups. 999.995 rounds up and carries into a new
    // group, and non-numeric input prints as 0.00.
    const std::vector<std::pair<Json, std::string>> grouped = {
        {Json(1234.5), "1,234.50"},      {Json(0.125), "0.12"},          {Json(0.135), "0.14"},
        {Json(1234567.89), "1,234,567.89"}, {Json("-1234.5"), "-1,234.50"}, {Json(0), "0.00"},
        {Json("abc"), "0.00"},           {Json(nullptr), "0.00"},        {Json(999.995), "1,000.00"},
        {Json("100"), "100.00"},         {Json(123456), "123,456.00"},   {Json("-0.004"), "0.00"},
    };
    for (const auto& [v, text] : grouped) EXPECT_EQ(kit::formatAmount(v), text) << v.dump();
}

TEST(Decimal, HugeValuesNeitherOverflowNorCrash) {
    const Decimal big = D("99999999999999999999");
    const Decimal product = big * big * big;
    // Past the 128-bit range values saturate, keeping their sign and order against in-range ones.
    EXPECT_GT(product, big);
    EXPECT_LT(big * big * -big, -big);
    // toInteger clamps to INT64_MAX when the value does not fit in 64 bits.
    EXPECT_EQ(D("123456789012345678901234567890123456789012345").toInteger(), INT64_MAX);
    EXPECT_EQ(Decimal::fromJson(Json(1e300)).toInteger(), INT64_MAX);
    // Cents are always two places, even where scaling would leave the 128-bit range.
    const std::string cents = Decimal::parse(std::string(45, '9')).toString(2);
    EXPECT_EQ(cents.substr(cents.size() - 3), ".00");
    EXPECT_EQ(Decimal::parse(cents).toString(2), cents);
}

}  // namespace
