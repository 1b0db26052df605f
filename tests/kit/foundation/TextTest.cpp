/*
 * Checks the text helpers on UTF-8 strings. The tests cover which blanks each trim removes,
 * splitting and joining, searching by code point, ASCII-only case handling, ordering of number
 * texts by value, and MD5 hex digests.
 */
#include <gtest/gtest.h>

#include "kit/foundation/Text.h"

namespace {

TEST(Text, Trimming) {
    // Spaces and tabs go only from the ends, and the inner space stays.
    EXPECT_EQ(kit::trimBlanks(" \t 12 34 \t"), "12 34");
    // The ideographic space U+3000 and the no-break space U+00A0 count as blanks.
    EXPECT_EQ(kit::trimBlanks("\u3000张三\u00a0"), "张三");
    // trimBlanks leaves newlines alone, and the spaces between them stay with them.
    EXPECT_EQ(kit::trimBlanks("\n a \n"), "\n a \n");
    EXPECT_EQ(kit::trimBlanksAndNewlines("\r\n #ff0000 \n"), "#ff0000");
    EXPECT_EQ(kit::trimBlanksAndNewlines(" \n "), "");
    // A byte that is not UTF-8 is kept as it is, while the space after it is trimmed.
    EXPECT_EQ(kit::trimBlanks("\xff "), "\xff");
}

TEST(Text, SpacesAndWraps) {
    // Spaces, tabs and newlines are removed everywhere, not just at the ends.
    EXPECT_EQ(kit::clearSpaceAndWrap(" 12 3\n45 6\n"), "123456");
    EXPECT_EQ(kit::clearSpaceAndWrap("\t1 2\t"), "12");
    // removeSpaces takes only the ASCII space, so U+3000 stays.
    EXPECT_EQ(kit::removeSpaces(" 6222 0202\u3000"), "62220202\u3000");
}

TEST(Text, Split) {
    using V = std::vector<std::string>;
    // Empty fields between separators are kept.
    EXPECT_EQ(kit::split("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(kit::split("1~3", "~"), (V{"1", "3"}));
    // A separator of several characters splits as one unit.
    EXPECT_EQ(kit::split("http://h//x", "//"), (V{"http:", "h", "x"}));
    // An empty text gives one empty field, and an empty separator gives the text back whole.
    EXPECT_EQ(kit::split("", ","), (V{""}));
    EXPECT_EQ(kit::split("abc", ""), (V{"abc"}));
    EXPECT_EQ(kit::join({"a", "b"}, "_"), "a_b");
    EXPECT_EQ(kit::replaceAll("a.b.c", ".", "::"), "a::b::c");
}

TEST(Text, FindByCodePoint) {
    EXPECT_EQ(kit::findText("12个月", "个月"), 2u);
    // The index counts code points: two characters before the match, where a byte offset would be
    // 6.
    EXPECT_EQ(kit::findText("十二个月", "个月"), 2u);
    EXPECT_EQ(kit::findText("浦发银行", "银行"), 2u);
    EXPECT_EQ(kit::findText("abc", "d"), std::string::npos);
    EXPECT_EQ(kit::findText("abc", ""), std::string::npos);
    // The needle is the tail bytes of one encoded character, and a match may not start inside a
    // character.
    EXPECT_EQ(kit::findText("\xe4\xb8\xaa", "\xb8\xaa"), std::string::npos) << "never inside a character";
}

TEST(Text, PrefixSuffixAndCase) {
    EXPECT_TRUE(kit::hasPrefix("callobjc://copy", "callobjc"));
    EXPECT_FALSE(kit::hasPrefix("call", "callobjc"));
    EXPECT_TRUE(kit::hasSuffix("平仓预警", "预警"));
    EXPECT_TRUE(kit::containsIgnoringCase("https://ITUNES.apple.com/x", "itunes.APPLE.com"));
    // An empty needle never counts as found.
    EXPECT_FALSE(kit::containsIgnoringCase("abc", ""));
    EXPECT_FALSE(kit::containsIgnoringCase("ab", "abc"));
    // Only ASCII letters change case.
    EXPECT_EQ(kit::toUpperAscii("ab1x张"), "AB1X张");
    EXPECT_EQ(kit::toLowerAscii("AB"), "ab");
}

TEST(Text, NumericOrderOfNumberTexts) {
    // Compared as numbers, so 9 is less than 10 although it sorts after it as text.
    EXPECT_EQ(kit::compareNumericTexts("9", "10"), -1);
    // Trailing zeros after the point make no difference.
    EXPECT_EQ(kit::compareNumericTexts("10.50", "10.5"), 0);
    EXPECT_EQ(kit::compareNumericTexts("-1", "-2"), 1);
    // Text that is not a number compares equal to "0".
    EXPECT_EQ(kit::compareNumericTexts("abc", "0"), 0);
    EXPECT_EQ(kit::compareNumericTexts("100000", "99999.99"), 1);
}

TEST(Text, Md5) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& [in, hex] : cases) EXPECT_EQ(kit::md5Hex(in), hex) << in.size();
}

}  // namespace
