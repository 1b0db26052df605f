/*
 * Table-driven checks of Service's stateless helpers: emptiness and format validators on JSON
 * input, multiple-of tests, masking and regrouping of phone, card and name text, and MD5 hex
 * digests. They also cover amount and time-stamp formatting, cleaning of nulls in nested JSON, and
 * hex colour parsing by ZTColor_hexValue. Each row pairs an input with its required result, so
 * every boundary of a rule sits beside its neighbours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Service.h"
#include "app/ZTColor_hexValue.h"
#include "kit/foundation/Values.h"

namespace {

// Runs a predicate over JSON inputs and traces each failure by its dumped input. Discarded JSON,
// which stands for an absent value, is labelled <absent> instead of being dumped.
template <class Fn>
void expectAll(Fn fn, const std::vector<std::pair<kit::Json, bool>>& cases) {
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(input.is_discarded() ? std::string("<absent>") : input.dump());
        EXPECT_EQ(fn(input), expected);
    }
}

TEST(ServiceChecks, EmptyTest) {
    // Blank means absent, null, only spaces, tabs or ideographic spaces, or exactly one of the two
    // null markers. A newline, the word null, the number 0 and a padded marker all count as
    // non-empty, so markers match only unpadded.
    expectAll(Service::whetherAnEmptyString, {
                                                 {kit::absentValue(), true},
                                                 {nullptr, true},
                                                 {"", true},
                                                 {"   ", true},
                                                 {"\t ", true},
                                                 {"\u3000", true},
                                                 {"<null>", true},
                                                 {"(null)", true},
                                                 {"0", false},
                                                 {"\n", false},
                                                 {"null", false},
                                                 {0, false},
                                                 {" <null> ", false},
                                             });
}

TEST(ServiceChecks, MobileNumber) {
    // Eleven ASCII digits are needed, and the prefix matters per these rows: 138, 145, 170 and 189
    // pass while 146 and 166 fail. Wrong length, a country prefix, full-width digits and a JSON
    // integer are all rejected.
    expectAll(Service::determineThePhoneNumberFormat, {
                                                          {"13812345678", true},
                                                          {"14512345678", true},
                                                          {"17012345678", true},
                                                          {"18912345678", true},
                                                          {"14612345678", false},
                                                          {"16612345678", false},
                                                          {"1381234567", false},
                                                          {"138123456789", false},
                                                          {"+8613812345678", false},
                                                          {"１３８12345678", false},
                                                          {nullptr, false},
                                                          {kit::absentValue(), false},
                                                          {13812345678LL, false},
                                                      });
}

TEST(ServiceChecks, SmsCodeBankCardIdentity) {
    // SMS codes are exactly six ASCII digits. Arabic-Indic digits fail, so this is not a Unicode
    // digit test.
    expectAll(Service::isRightFormatPhoneCaptcha,
              {{"123456", true}, {"12345", false}, {"1234567", false}, {"12345a", false}, {"١٢٣٤٥٦", false}});
    // Card numbers are 16 to 19 digits with no spaces. The spaced display form has to have its
    // spaces removed before this check.
    expectAll(Service::judgmentBankcardFormat, {{std::string(15, '1'), false},
                                                {std::string(16, '1'), true},
                                                {std::string(19, '1'), true},
                                                {std::string(20, '1'), false},
                                                {"6222 0212 3456 7890", false}});
    // Identity numbers are 15 digits, or 18 where the last may be X in either case. Sixteen or
    // seventeen digits, or any other final letter, fail.
    expectAll(Service::determineIdentityFormat, {{std::string(15, '1'), true},
                                                 {std::string(18, '1'), true},
                                                 {std::string(17, '1') + "X", true},
                                                 {std::string(17, '1') + "x", true},
                                                 {std::string(16, '1'), false},
                                                 {std::string(17, '1'), false},
                                                 {std::string(17, '1') + "Y", false}});
}

TEST(ServiceChecks, NamesAndBranches) {
    std::string twenty, twentyOne;
    for (int i = 0; i < 20; ++i) twenty += "张";
    twentyOne = twenty + "张";
    // Names and branch names share one rule: 2 to 20 characters, counted as characters and not
    // UTF-8 bytes, all ideographs. Twenty of the three-byte character is 60 bytes yet passes.
    // Latin letters, the middle dot and U+3007 fail, while U+9FA5 passes.
    for (auto fn : {Service::determineNameFormat, Service::judgmentBankBranchFormat}) {
        expectAll(fn, {{"张", false},
                       {"张三", true},
                       {twenty, true},
                       {twentyOne, false},
                       {"张a", false},
                       {"阿·买", false},
                       {"龥龥", true},
                       {"〇〇", false}});
    }
}

TEST(ServiceChecks, Multiples) {
    // Zero and negative amounts count as neither multiple, so both checks need a positive amount.
    // 1200 is a multiple of one hundred but not of one thousand.
    for (auto [n, hundred, thousand] : std::vector<std::tuple<long long, bool, bool>>{
             {0, false, false}, {50, false, false}, {100, true, false}, {150, false, false},
             {500, true, false}, {1000, true, true}, {1200, true, false}, {-100, false, false}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Service::isMultipleOfOneHundred(n), hundred);
        EXPECT_EQ(Service::isMultipleOfOneThousand(n), thousand);
    }
}

TEST(ServiceText, Masking) {
    struct Case {
        std::string (*fn)(const std::string&);
        std::string in, out;
    };
    // Phones keep the first three digits, then four stars, then the rest: 13812 gives 138 and four
    // stars though only two digits were hidden, and three digits come back unchanged. Cards keep
    // the last four and put one star per hidden digit. Names of two or three characters keep the
    // first; four keep the first two. Existing spaces are dropped before digits are regrouped in
    // fours, so 1234 56789 becomes 1234 5678 9.
    const std::vector<Case> cases = {
        {Service::encryptionPhoneNumber, "13812345678", "138****5678"},
        {Service::encryptionPhoneNumber, "13812", "138****"},
        {Service::encryptionPhoneNumber, "138", "138"},
        {Service::encryptionPhoneNumber, "", ""},
        {Service::encryptionBankcard, "6222021234567890", "************7890"},
        {Service::encryptionBankcard, "12345", "*2345"},
        {Service::encryptionBankcard, "1234", "1234"},
        {Service::encryptionName, "甲乙", "甲*"},
        {Service::encryptionName, "甲乙丙", "甲**"},
        {Service::encryptionName, "甲乙丙丁", "甲乙**"},
        {Service::encryptionName, "甲", "甲"},
        {Service::getBankcardStingByNormalString, "12345", "1234 5"},
        {Service::getBankcardStingByNormalString, "1234 56789", "1234 5678 9"},
        {Service::getBankcardStingByNormalString, "1234", "1234"},
        {Service::getBankcardStingByNormalString, "123456", "123456"},
        {Service::removeSpacesFromString, " 1 2 3 ", "123"},
        {Service::getMd5_32Bit_String, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {Service::getMd5_32Bit_String, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.fn(c.in), c.out);
    }
}

TEST(ServiceFormat, AmountsStampsAndCounts) {
    // Amounts get thousands separators and two decimals, from a number or numeric text;
    // non-numeric text gives 0.00. Halves are not simply rounded up: 0.125 is exact in binary and
    // goes to 0.12, while 0.135 is stored slightly above and goes to 0.14.
    const std::vector<std::pair<kit::Json, std::string>> amounts = {
        {1234.5, "1,234.50"}, {"1234.5", "1,234.50"},       {0.125, "0.12"},  {0.135, "0.14"},
        {1234567.89, "1,234,567.89"}, {"abc", "0.00"}, {-1234.5, "-1,234.50"}, {0, "0.00"},
    };
    for (const auto& [in, out] : amounts) {
        SCOPED_TRACE(in.dump());
        EXPECT_EQ(Service::formatAmountNumber(in), out);
    }
    // The process runs in Asia/Shanghai.
    EXPECT_EQ(Service::formatTimeStamp(0), "08:00:00");
    EXPECT_EQ(Service::formatDateStamp(0), "1970-01-01 08:00");
    EXPECT_EQ(Service::formatDayStamp(0), "1970-01-01");
    // String stamps are milliseconds: 1500000000000 ms is 1500000000 s, which shows as 10:40 in
    // UTC+8. Empty text gives empty text.
    EXPECT_EQ(Service::formatDateStamp("1500000000000"), "2017-07-14 10:40");
    EXPECT_EQ(Service::formatDayStamp(""), "");

    // Above 10000 the count is shown in whole 万 units, truncated, so 19999 gives 1万. Exactly 10000
    // and anything below it stays as plain digits.
    for (auto [n, text] : std::vector<std::pair<long long, std::string>>{
             {10000, "10000"}, {10001, "1万"}, {19999, "1万"}, {25000, "2万"}, {500, "500"}}) {
        EXPECT_EQ(Service::formatTenThousandAmout(n), text);
    }
    // Per these rows, the result is the count of digits before the unit: 12 gives 2 and 3 gives 1,
    // with or without the unit. Empty text gives 1 and the unit alone gives 0.
    for (auto [in, n] : std::vector<std::pair<std::string, long long>>{
             {"12个月", 2}, {"3个月", 1}, {"", 1}, {"12", 2}, {"个月", 0}}) {
        SCOPED_TRACE(in);
        EXPECT_EQ(Service::monthLengthForString(in), n);
    }
}

TEST(ServiceCleaning, NullsUnderKeysBecomeEmptyText) {
    // Only values held under object keys are cleaned: null and <null> become empty text. Nested
    // objects are searched, including objects inside arrays, but nulls and markers sitting
    // directly in an array are kept. The (null) marker is left alone here, unlike in the emptiness
    // check.
    const kit::Json in = {{"a", nullptr},
                          {"b", "<null>"},
                          {"c", {{"d", nullptr}, {"e", 5}}},
                          {"f", {nullptr, "<null>", {{"x", nullptr}}, {nullptr}}},
                          {"g", true},
                          {"h", "(null)"}};
    const kit::Json out = {{"a", ""},
                           {"b", ""},
                           {"c", {{"d", ""}, {"e", 5}}},
                           {"f", {nullptr, "<null>", {{"x", ""}}, {nullptr}}},
                           {"g", true},
                           {"h", "(null)"}};
    EXPECT_EQ(Service::processDictionaryIsNSNull(in), out);
    // A top-level array, a string and null come back unchanged because no key holds them.
    EXPECT_EQ(Service::processDictionaryIsNSNull(kit::Json::array({nullptr})), kit::Json::array({nullptr}));
    EXPECT_EQ(Service::processDictionaryIsNSNull("<null>"), "<null>");
    EXPECT_TRUE(Service::processDictionaryIsNSNull(nullptr).is_null());
}

TEST(ZTColor, HexTexts) {
    // Six hex digits parse with or without #, 0x or 0X, in any case and with surrounding
    // whitespace. Three-digit shorthand, other lengths, empty text and # combined with 0X give a
    // clear colour.
    const kit::Color ff4747 = kit::Color::rgb(0xFF, 0x47, 0x47);
    for (const char* text : {"#ff4747", "0XFF4747", "  FF4747\n", "ff4747", "0xff4747"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ZTColor_hexValue::colorWithHexString(text), ff4747);
    }
    for (const char* text : {"#FFF", "FFF", "1234567", "", "#12345", "#0XFF4747"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ZTColor_hexValue::colorWithHexString(text).isClear());
    }
    // A bad digit does not reject the text: the middle byte 4G parses as only its first digit,
    // giving 0x04.
    EXPECT_EQ(ZTColor_hexValue::colorWithHexString("FF4G47"), kit::Color::rgb(0xFF, 0x4, 0x47));
    // The optional second argument sets the alpha of the parsed colour.
    EXPECT_EQ(ZTColor_hexValue::colorWithHexString("313030", 0.5), kit::Color::rgb(0x31, 0x30, 0x30, 0.5));
}

}  // namespace
