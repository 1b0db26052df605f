/*
 * Covers the form and URL helpers: percent encoding that keeps only unreserved characters, form
 * bodies built from a JSON object, query appending and decoding, and content types chosen by file
 * name. formEncode sorts keys, escapes keys and values alike, and writes booleans as 1 and 0.
 */
#include <gtest/gtest.h>

#include "kit/net/FormEncoding.h"

namespace {

using kit::Json;

// A space becomes %20, never +, and each byte of a multibyte character is escaped separately in
// upper-case hex.
TEST(PercentEncode, KeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a&b=c", "a%26b%3Dc"},
        {"+/?#%", "%2B%2F%3F%23%25"},
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::percentEncode(c.in), c.out) << c.in;
}

// Output follows sorted key order, not insertion order. A key with a space is escaped just like a
// value.
TEST(FormEncode, SortsKeysAndWritesValuesAsText) {
    const Json params = {{"zeta", "末尾"}, {"b", true}, {"a", 12}, {"c", 1.5}, {"d", false}, {"e a", "x=y&z"}};
    EXPECT_EQ(kit::formEncode(params), "a=12&b=1&c=1.5&d=0&e%20a=x%3Dy%26z&zeta=%E6%9C%AB%E5%B0%BE");
}

TEST(FormEncode, NestedValuesGoAsTheirText) {
    const Json params = {{"list", Json::array({1, 2})}};
    EXPECT_EQ(kit::formEncode(params), "list=" + kit::percentEncode(kit::formText(Json::array({1, 2}))));
    EXPECT_NE(kit::formText(Json::array({1, 2})), "");
}

// Anything that is not an object, including null and arrays, encodes to nothing.
TEST(FormEncode, NothingForNoParameters) {
    EXPECT_EQ(kit::formEncode(Json::object()), "");
    EXPECT_EQ(kit::formEncode(nullptr), "");
    EXPECT_EQ(kit::formEncode(Json::array({1})), "");
}

TEST(AppendQuery, JoinsWithAmpersandWhenTheUrlHoldsAQuery) {
    const Json p = {{"page", 2}};
    EXPECT_EQ(kit::appendQuery("http://h/loans?status=0,1,3", p), "http://h/loans?status=0,1,3&page=2");
    EXPECT_EQ(kit::appendQuery("http://h/loans", p), "http://h/loans?page=2");
    // With no parameters the URL comes back unchanged, with no trailing ? or &.
    EXPECT_EQ(kit::appendQuery("http://h/loans?status=4,9&page=1", Json::object()),
              "http://h/loans?status=4,9&page=1");
}

TEST(PercentDecode, UndoesEncodingAndLeavesMalformedEscapes) {
    EXPECT_EQ(kit::percentDecode(kit::percentEncode("中 &=~+")), "中 &=~+");
    // A plus decodes to a space by default, and a truncated escape is kept literally. Passing
    // false turns the plus rule off.
    EXPECT_EQ(kit::percentDecode("a+b%2"), "a b%2");
    EXPECT_EQ(kit::percentDecode("a+b", false), "a+b");
    EXPECT_EQ(kit::percentDecode("%zz%4"), "%zz%4");
}

TEST(ContentTypeForFileName, ByExtensionElseOctetStream) {
    EXPECT_EQ(kit::contentTypeForFileName("photo.JPG"), "image/jpeg");
    EXPECT_EQ(kit::contentTypeForFileName("a.png"), "image/png");
    EXPECT_EQ(kit::contentTypeForFileName("README"), "application/octet-stream");
    // Only a dot in the last path segment counts as an extension, and matching ignores case, as
    // JPG shows.
    EXPECT_EQ(kit::contentTypeForFileName("dir.d/file"), "application/octet-stream");
    EXPECT_EQ(kit::contentTypeForFileName("x.unknownext"), "application/octet-stream");
}

}  // namespace
