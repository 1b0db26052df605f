/*
 * Checks kit::matches against a set of input-format patterns. The checks cover anchoring,
 * character classes counted per code point rather than per byte, and inputs that must never match:
 * absent or non-text values, patterns that fail to compile (also on a cached second use), and
 * bytes that are not UTF-8.
 */
#include <gtest/gtest.h>

#include "kit/foundation/Regex.h"
#include "kit/foundation/Values.h"

namespace {

// Eleven digits: one of the listed three-digit prefixes, then eight more. A trailing newline must
// not slip past $.
const char* kMobile = "^(13[0-9]|14[57]|15[0-9]|18[0-9]|17[0678])[0-9]{8}$";
const char* kCode = "^\\d{6}$";
const char* kCard = "^[0-9]{16,19}$";
// From two to twenty characters, each in the range U+4E00 to U+9FA5.
const char* kName = "^[\\x{4E00}-\\x{9FA5}]{2,20}$";
// Fifteen or eighteen digits, or seventeen digits followed by X in either case.
const char* kIdentity = "^(\\d{15}|\\d{18}|\\d{17}[Xx])$";

TEST(Regex, InputChecks) {
    struct Case {
        const char* pattern;
        std::string text;
        bool match;
    };
    const Case cases[] = {
        {kMobile, "13812345678", true},
        {kMobile, "14512345678", true},
        {kMobile, "17012345678", true},
        {kMobile, "16612345678", false},
        {kMobile, "1381234567", false},
        {kMobile, "+8613812345678", false},
        {kMobile, "13812345678\n", false},
        {kCode, "123456", true},
        {kCode, "12345", false},
        {kCode, "1234567", false},
        {kCode, "12345a", false},
        {kCode, "１２３４５６", false},  // full-width digits are not \d
        {kCode, "١٢٣٤٥٦", false},        // nor are Arabic-Indic ones
        {kCard, "6222020200112233445", true},
        {kCard, "622202020011223", false},
        {kName, "张三", true},
        {kName, "欧阳娜娜", true},
        {kName, "张", false},
        {kName, "张a", false},
        {kName, "阿·木", false},
        {kIdentity, "110101199001011234", true},
        {kIdentity, "11010119900101123X", true},
        {kIdentity, "11010119900101123x", true},
        {kIdentity, "110101900101123", true},
        {kIdentity, "1101011990010112", false},
    };
    // Prints the pattern and text with any failure, so one bad case can be told from the rest.
    for (const auto& c : cases) EXPECT_EQ(kit::matches(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

TEST(Regex, NameLengthIsCountedInCharacters) {
    std::string twenty, twentyOne;
    // Twenty copies of the range's top character make 60 bytes. They still match, so the {2,20}
    // bound counts characters, not bytes, and the twenty-first character tips it over.
    for (int i = 0; i < 20; ++i) twenty += "龥";
    twentyOne = twenty + "一";
    EXPECT_TRUE(kit::matches(kName, twenty));
    EXPECT_FALSE(kit::matches(kName, twentyOne));
}

TEST(Regex, MissingTextBadPatternAndBadBytesNeverMatch) {
    EXPECT_FALSE(kit::matches(kCode, static_cast<const char*>(nullptr)));
    EXPECT_FALSE(kit::matches(kCode, kit::absentValue()));
    EXPECT_FALSE(kit::matches(kCode, kit::Json(nullptr)));
    EXPECT_FALSE(kit::matches(kCode, kit::Json(123456)));
    EXPECT_TRUE(kit::matches(kCode, kit::Json("123456")));
    // The unbalanced parenthesis does not compile, and the result is no match rather than an
    // error.
    EXPECT_FALSE(kit::matches("^([0-9]$", "1"));
    EXPECT_FALSE(kit::matches("^([0-9]$", "1")) << "a failed pattern stays failed from the cache";
    // Two bytes that a byte-wise . would take; as text that is not valid UTF-8 they do not match.
    EXPECT_FALSE(kit::matches("^.{2}$", "\xff\xfe"));
}

}  // namespace
