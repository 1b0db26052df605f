/*
 * Pins down how the value helpers turn loosely typed JSON into text, emptiness, integers, doubles
 * and booleans, and how the UTF-8 helpers count and cut strings by code point. Each test walks a
 * table of inputs and expected results. A failing row is reported with its value's dump. The
 * tables are the contract: a change to a helper that alters any row changes what every caller
 * sees.
 */
#include <gtest/gtest.h>

#include <climits>

#include "kit/foundation/Values.h"

using kit::Json;

namespace {

// Text rendering keeps an absent value, shown as (null), apart from an explicit JSON null, shown
// as <null>. Booleans become 1 and 0. Whole doubles print without a fraction or an exponent, so
// 2.0 gives 2 and 1e14 gives fifteen digits. Nested arrays and objects come out as compact JSON.
TEST(Values, TextOfValue) {
    const std::vector<std::pair<Json, std::string>> cases = {
        {kit::absentValue(), "(null)"},
        {Json(nullptr), "<null>"},
        {Json(12), "12"},
        {Json(-7), "-7"},
        {Json(18446744073709551615ull), "18446744073709551615"},
        {Json(1.5), "1.5"},
        {Json(0.29), "0.29"},
        {Json(2.0), "2"},
        {Json(1e14), "100000000000000"},  // a whole number in digits, never "1e+14"
        {Json(1.2345678901234568e29), "123456789012345677877719597056"},
        {Json(0.1 + 0.2), "0.30000000000000004"},
        {Json(true), "1"},
        {Json(false), "0"},
        {Json("浦发银行"), "浦发银行"},
        {Json(""), ""},
        {Json::array({1, "a", nullptr}), R"([1,"a",null])"},
        {Json{{"k", 1}}, R"({"k":1})"},
    };
    // Streaming v.dump() into the failure message names the row that broke, since the table rows
    // carry no labels.
    for (const auto& [v, text] : cases) EXPECT_EQ(kit::textOfValue(v), text) << v.dump();
}

// A key mapped to null must stay distinguishable from a missing key. Looking a key up in a
// non-object yields the absent value instead of failing.
TEST(Values, ValueForKeyTellsAbsentFromNull) {
    const Json d = {{"a", nullptr}, {"b", 5}};
    EXPECT_EQ(kit::textOfValue(kit::valueForKey(d, "a")), "<null>");
    EXPECT_EQ(kit::textOfValue(kit::valueForKey(d, "zz")), "(null)");
    EXPECT_EQ(kit::textOfValue(kit::valueForKey(Json::array(), "a")), "(null)");
    EXPECT_EQ(kit::integerValue(kit::valueForKey(d, "b")), 5);
}

// Emptiness covers absent, null, strings made only of spaces, tabs, ideographic spaces or no-break
// spaces, and the two literal null renderings. A newline makes a string non-empty, as do the word
// null, zero, false and an empty array.
TEST(Values, EmptyTest) {
    const std::vector<std::pair<Json, bool>> cases = {
        {kit::absentValue(), true}, {Json(nullptr), true},      {Json(""), true},
        {Json("   "), true},        {Json(" \t "), true},       {Json("\u3000\u00a0"), true},
        {Json("<null>"), true},     {Json("(null)"), true},     {Json("0"), false},
        {Json("\n"), false},        {Json(" \n "), false},      {Json("null"), false},
        {Json(0), false},           {Json(false), false},       {Json::array(), false},
        {Json(" a "), false},
    };
    for (const auto& [v, empty] : cases) EXPECT_EQ(kit::isEmptyValue(v), empty) << v.dump();
    // The std::string and raw C string overloads follow the same rules, and a null char pointer
    // counts as empty.
    EXPECT_TRUE(kit::isEmptyValue(std::string("  ")));
    EXPECT_TRUE(kit::isEmptyValue(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(kit::isEmptyValue("x"));
}

// Strings read as a leading integer: optional whitespace and sign, then digits up to the first
// non-digit, so 1,234.50 gives 1 and - 3 gives 0. Out-of-range text clamps to LLONG_MIN or
// LLONG_MAX, and so does 1e30. Null, absent and objects give 0, and -3.9 truncates toward zero to
// -3.
TEST(Values, IntegerValue) {
    const std::vector<std::pair<Json, long long>> cases = {
        {Json("3abc"), 3},   {Json(" 3"), 3},          {Json("5abc"), 5},       {Json("-1"), -1},
        {Json("+42"), 42},   {Json("abc"), 0},         {Json(""), 0},           {Json("1,234.50"), 1},
        {Json("12.9"), 12},  {Json("- 3"), 0},         {Json(12), 12},          {Json(-3.9), -3},
        {Json(true), 1},     {Json(nullptr), 0},       {kit::absentValue(), 0}, {Json::object(), 0},
        {Json("99999999999999999999"), LLONG_MAX},     {Json("-99999999999999999999"), LLONG_MIN},
        {Json("-9223372036854775808"), LLONG_MIN},     {Json(1e30), LLONG_MAX},
    };
    for (const auto& [v, n] : cases) EXPECT_EQ(kit::integerValue(v), n) << v.dump();
    // Leading zeros are plain decimal, not octal: 007 reads as 7.
    EXPECT_EQ(kit::integerValue("007"), 7);
}

// Only a plain decimal with an optional sign and fraction is read. The exponent in 1e5 is ignored,
// giving 1.0. Forms that strtod would accept, such as inf, nan and hex, give 0.0 here.
TEST(Values, DoubleValue) {
    const std::vector<std::pair<Json, double>> cases = {
        {Json("1.5"), 1.5},   {Json(" -0.125x"), -0.125}, {Json("1,234.50"), 1.0}, {Json("1e5"), 1.0},
        {Json(".5"), 0.5},    {Json("5."), 5.0},          {Json("+2"), 2.0},       {Json("inf"), 0.0},
        {Json("nan"), 0.0},   {Json("0x10"), 0.0},        {Json("."), 0.0},        {Json("-"), 0.0},
        {Json(0.29), 0.29},   {Json(3), 3.0},             {Json(nullptr), 0.0},    {Json(true), 1.0},
    };
    for (const auto& [v, d] : cases) EXPECT_DOUBLE_EQ(kit::doubleValue(v), d) << v.dump();
}

// Strings such as YES, true and T are true, and so is any string whose integer value is nonzero,
// such as 007 or -9. The strings 000, false, NO and the null renderings are false. A non-empty
// array is false, unlike a nonzero number.
TEST(Values, BoolValue) {
    const std::vector<std::pair<Json, bool>> cases = {
        {Json(true), true},    {Json(false), false},  {Json(1), true},        {Json(0), false},
        {Json(-2), true},      {Json(0.5), true},     {Json("YES"), true},    {Json("yes"), true},
        {Json("true"), true},  {Json("T"), true},     {Json("1"), true},      {Json("007"), true},
        {Json(" -9"), true},   {Json("0"), false},    {Json("000"), false},   {Json("false"), false},
        {Json("NO"), false},   {Json("(null)"), false}, {Json(""), false},    {Json(nullptr), false},
        {kit::absentValue(), false}, {Json::array({1}), false},
    };
    for (const auto& [v, b] : cases) EXPECT_EQ(kit::boolValue(v), b) << v.dump();
}

// The sample mixes a one-byte letter, two three-byte characters and a four-byte emoji, so every
// count and cut works in code points, not bytes. A prefix of 3 stops after the second wide
// character, and a count past the end returns the whole string.
TEST(Utf8, CountsCutsAndSubstringsByCodePoint) {
    const std::string s = "a浦发😀b";
    EXPECT_EQ(kit::utf8Length(s), 5u);
    EXPECT_EQ(kit::utf8Prefix(s, 3), "a浦发");
    EXPECT_EQ(kit::utf8Prefix(s, 10), s);
    EXPECT_EQ(kit::utf8Suffix(s, 2), "😀b");
    EXPECT_EQ(kit::utf8Substring(s, 3, 1), "😀");
    EXPECT_EQ(kit::utf8Substring(s, 1), "浦发😀b");
    // A start beyond the last code point yields an empty string instead of failing.
    EXPECT_EQ(kit::utf8Substring(s, 9, 2), "");
    EXPECT_EQ(kit::utf8Decode(s), std::u32string(U"a浦发😀b"));
    EXPECT_EQ(kit::utf8Encode(U"a浦发😀b"), s);
}

// Each malformed byte counts as one character of its own, so a truncated or overlong sequence is
// never merged with its neighbours.
TEST(Utf8, InvalidBytesCountAsOneCharacterEach) {
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"\xff", 1},             // never valid
        {"\xe6\xb5", 2},          // truncated sequence
        {"\xc0\xaf", 2},          // overlong
        {"\xed\xa0\x80", 3},      // surrogate
        {"a\xe6\xb5\xa6\x80", 3}, // stray continuation after a whole character
    };
    for (const auto& [bytes, n] : cases) {
        EXPECT_EQ(kit::utf8Length(bytes), n);
        EXPECT_EQ(kit::utf8Prefix(bytes, 1).size(), 1u);
        // For every cut point, the prefix plus the remainder must rebuild the original bytes, so
        // the cut helpers pass malformed input through unchanged.
        for (std::size_t k = 0; k <= n; ++k) EXPECT_EQ(kit::utf8Prefix(bytes, k) + kit::utf8Substring(bytes, k), bytes);
    }
    // Decoding and JSON text, unlike the cut helpers, replace a malformed byte with U+FFFD.
    EXPECT_EQ(kit::utf8Decode("\xff"), std::u32string(U"\uFFFD"));
    EXPECT_EQ(kit::textOfValue(Json::array({std::string("\xff")})), "[\"\xEF\xBF\xBD\"]");
}

}  // namespace
