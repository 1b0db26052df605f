// How a number field reads a paste, and what a field of amounts keeps after an edit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/PastedNumber.h"
#include "kit/foundation/WholeNumber.h"

namespace {

// A paste gives the number it holds, or none when taking one out of it would
// make another number.
TEST(PastedNumberTest, APasteGivesTheOneNumberItHolds) {
    struct Case {
        const char* pasted;
        std::optional<std::string> number;
    };
    const Case cases[] = {
        {"1000", "1000"},
        {"1,000", "1000"},
        {"1,234,567.50", "1234567.50"},
        {"10 000", "10000"},
        {"1\u00a0000", "1000"},          // a no-break space
        {"1\u2009000.5", "1000.5"},      // a thin space
        {" 5000.00\n", "5000.00"},
        {"500股", "500"},
        {"¥1,234.50元", "1234.50"},
        {"买入 300 股", "300"},
        {"3000abc", "3000"},
        {"+300", "300"},
        {"5000.", "5000."},
        {".5", ".5"},
        {"¥.5", ".5"},
        {"No.5", "5"},
        {"007", "007"},
        // Not a grouping of thousands: a decimal comma, or none at all.
        {"1,5", std::nullopt},
        {"12,34", std::nullopt},
        {"1,000,00", std::nullopt},
        {"1000,000", std::nullopt},
        {"1.000,50", std::nullopt},
        {"1,000.000,5", std::nullopt},
        {"1,,000", std::nullopt},
        {"1 ,000", std::nullopt},
        {"12 34", std::nullopt},
        // Two numbers, or something inside the number.
        {"12\n12", std::nullopt},
        {"1-2", std::nullopt},
        {"500股（5手）", std::nullopt},
        {"1e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12abc34", std::nullopt},
        // Full-width digits, as an input method's full-width mode types them, are digits;
        // its point and comma are neither point nor grouping.
        {"\uff15\uff10", "50"},
        {"5\uff10", "50"},
        {"\uff11,\uff10\uff10\uff10\u80a1", "1000"},
        {"\uff11\uff12.\uff15", "12.5"},
        {"\uff11\uff12\uff0e\uff15", std::nullopt},
        {"\uff11\uff0c\uff10\uff10\uff10", std::nullopt},
        {"\uff15\u4e07", std::nullopt},
        // A negative, or nothing.
        {"-3000", std::nullopt},
        {"- 3000", std::nullopt},
        {"\u22123000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(kit::pastedNumber(c.pasted), c.number) << c.pasted;
}

// A long paste is read in one pass and gives nothing to cut: one megabyte of
// lines of "12" is no number.
TEST(PastedNumberTest, ALongPasteOfManyNumbersIsNone) {
    std::string lines;
    while (lines.size() + 3 <= (1u << 20)) lines += "12\n";
    EXPECT_EQ(kit::pastedNumber(lines), std::nullopt);
    EXPECT_EQ(kit::pastedNumber(std::string(1u << 20, '7')), std::string(1u << 20, '7'));
}

// Typed, an amount keeps at most two decimals, judged on the text the edit
// leaves: a selection is replaced, not kept.
TEST(DecimalNumberTest, TypedAmountsKeepAtMostTwoDecimals) {
    struct Case {
        const char* text;
        std::size_t from, count;
        const char* typed;
        bool allowed;
    };
    const Case cases[] = {
        {"12.34", 5, 0, "5", false}, {"12.3", 4, 0, "4", true},    {"12", 2, 0, ".", true},
        {"12.", 3, 0, "5", true},    {"12.5", 4, 0, ".", false},   {"", 0, 0, "0", true},
        {"", 0, 0, ".", true},       {"9", 1, 0, "a", false},      {"9", 1, 0, "-", false},
        {"1.23", 0, 0, "5", true},   {"1.23", 1, 0, "4", true},    {"12", 2, 0, "3.456", false},
        {"1", 1, 0, "2.34", true},
        // Over a selection: all of it, its decimals, its point, part of its whole digits.
        {"12.34", 0, 5, "35.5", true}, {"12.34", 3, 2, "567", false}, {"12.34", 3, 2, "5", true},
        {"12.34", 2, 1, ".", true},    {"12.34", 2, 3, ".9", true},   {"12.34", 0, 2, "7.1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " [" + std::to_string(c.from) + "," + std::to_string(c.count) + "] <- " +
                     c.typed);
        EXPECT_EQ(kit::decimalNumberEdit({.text = c.text, .from = c.from, .count = c.count, .replacement = c.typed}, 2)
                      .has_value(),
                  c.allowed);
    }
}

// The length bounds the digits before the point; a paste is read as a
// paste, and refused whole rather than cut.
TEST(DecimalNumberTest, TheLengthCountsTheWholeDigitsAndAPasteIsNeverCut) {
    struct Case {
        const char* text;
        const char* replacement;
        bool pasted;
        std::optional<std::string> kept;
    };
    const Case cases[] = {
        {"", "123456789", false, "123456789"},
        {"123456789", "0", false, std::nullopt},
        {"123456789", ".50", false, "123456789.50"},  // cents are no digits of the bound
        {"", "1,234,567.89", true, "1234567.89"},
        {"", "500股", true, "500"},
        {"", "1234567890", true, std::nullopt},       // never cut to 123456789
        {"", "12.345", true, std::nullopt},           // nor to 12.34
        {"", "1,5", true, std::nullopt},
        {"", "-5", true, std::nullopt},
        {"9.", "5", true, "9.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " <- " + c.replacement);
        const std::size_t at = std::string(c.text).size();
        const auto kept = kit::decimalNumberEdit(
            {.text = c.text, .from = at, .replacement = c.replacement, .finished = c.pasted, .maxLength = 9}, 2);
        EXPECT_EQ(kept ? std::optional<std::string>(kept->text) : std::nullopt, c.kept);
    }
}

// A unit after the number that makes it another (ten thousands, lots of a
// hundred shares, a percentage) is no unit to leave out: such a paste is
// none, and is told apart from a text that holds no number. A unit that
// names what the number counts stays out of it.
TEST(PastedNumberTest, AUnitThatMultipliesTheNumberMakesItNone) {
    struct Case {
        const char* pasted;
        std::optional<std::string> number;
        bool multiplied;
    };
    const Case cases[] = {
        {"5万", std::nullopt, true},        {"1.5万元", std::nullopt, true},   {"2亿", std::nullopt, true},
        {"100手", std::nullopt, true},      {"100 手", std::nullopt, true},    {"3千", std::nullopt, true},
        {"5k", std::nullopt, true},         {"5K", std::nullopt, true},        {"1.2M", std::nullopt, true},
        {"3 million", std::nullopt, true},  {"2 lots", std::nullopt, true},    {"50%", std::nullopt, true},
        {"50％", std::nullopt, true},   {"5角", std::nullopt, true},       {"8折", std::nullopt, true},
        {"¥5w", std::nullopt, true},
        // Units that only name what is counted.
        {"500股", "500", false},            {"3000元", "3000", false},         {"¥12.50", "12.50", false},
        {"12.50元/股", "12.50", false},     {"100 shares", "100", false},      {"3000abc", "3000", false},
        // No number at all, or two: none, and no unit to blame.
        {"万", std::nullopt, false},        {"1-2万", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(kit::pastedNumber(c.pasted), c.number);
        EXPECT_EQ(kit::multipliedNumber(c.pasted), c.multiplied);
    }
}

// The caret stands after what the edit put in, as the rule read it: a paste
// of "1,000" put in four digits, a unit none.
TEST(DecimalNumberTest, TheCaretStandsAfterWhatTheEditPutIn) {
    struct Case {
        const char* text;
        std::size_t from, count;
        const char* replacement;
        bool pasted;
        const char* kept;
        std::size_t caret;
    };
    const Case cases[] = {
        {"2", 0, 0, "1,000", true, "10002", 4},   {"12", 0, 0, "3元", true, "312", 1},
        {"12.5", 2, 0, "0", false, "120.5", 3},   {"2", 0, 1, "2", false, "2", 1},
        {"100.55", 0, 6, "¥1", true, "1", 1},     {"9", 1, 0, ".5", true, "9.5", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " <- " + c.replacement);
        const kit::TextEdit edit{
            .text = c.text, .from = c.from, .count = c.count, .replacement = c.replacement, .finished = c.pasted};
        const auto amount = kit::decimalNumberEdit(edit, 2);
        ASSERT_TRUE(amount);
        EXPECT_EQ(*amount, (kit::KeptText{c.kept, c.caret}));
        // A whole number reads the same, and a finished one loses only what follows its digits.
        const auto whole = kit::wholeNumberEdit(edit);
        if (std::string(c.kept).find('.') == std::string::npos) {
            ASSERT_TRUE(whole);
            EXPECT_EQ(*whole, (kit::KeptText{c.kept, c.caret}));
        }
    }
    // "5000.00" with "1,000" pasted before it: finished, the cents go and the caret stays after "1000".
    EXPECT_EQ(kit::wholeNumberEdit({.text = "5000.00", .replacement = "1,000", .finished = true}),
              (kit::KeptText{"10005000", 4}));
    // The point deleted takes its zeros; the caret stays where the point was.
    EXPECT_EQ(kit::wholeNumberEdit({.text = "5000.00", .from = 4, .count = 1, .replacement = ""}), (kit::KeptText{"5000", 4}));
}

}  // namespace
