/*
 * Checks the financing record types without any screen: how fromDict and arrayFromDicts turn JSON
 * of any shape into text fields, which fields a record keeps when written back, how leverage
 * offers are picked from tiered terms, and the decimal arithmetic behind warning and closing
 * lines, sums owed and recharge amounts. Each test builds records directly or from inline JSON and
 * compares exact strings, so every expected value fixes both the number and the way it is printed.
 */
#include <gtest/gtest.h>

#include "financing/MVLoanInfoModel.h"
#include "financing/MVLoanInterestModel.h"
#include "financing/MVLoanResultModel.h"
#include "financing/MVLoansModel.h"
#include "financing/MVNewRechargeLoanModel.h"
#include "financing/MVNewSmartLoanModel.h"
#include "financing/MVRealTradingHeadModel.h"
#include "financing/MVSafeMoneySupplementAssetModel.h"

namespace {

using kit::Decimal;
// Parses case literals into the Decimal type the models take, so expected results never pass
// through binary floating point.
Decimal d(const char* text) { return Decimal::parse(text); }

TEST(FinancingRecordsTest, LoanMappingReadsEveryValueAsText) {
    struct Case {
        const char* name;
        kit::Json value;
        const char* text;
    };
    // Each JSON kind becomes text: numbers keep their short written form (0.015 stays 0.015), true
    // and false become 1 and 0, and null reads as empty, the same as empty text.
    const std::vector<Case> cases = {{"number", 5, "5"},     {"fraction", 0.015, "0.015"}, {"text", "5", "5"},
                                     {"null", nullptr, ""},  {"true", true, "1"},          {"false", false, "0"},
                                     {"empty text", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The unknown key is ignored and does not disturb the known one.
        const auto loan = MVLoansModel::fromDict({{"leftRepaymentDays", c.value}, {"unknown", "x"}});
        EXPECT_EQ(loan.leftRepaymentDays, c.text);
        EXPECT_EQ(loan.borrowAt, "");  // missing
    }
    // Input that is not an object still yields a record, with an empty id, rather than failing.
    EXPECT_EQ(MVLoansModel::fromDict("not a dictionary").id, "");
    // Elements that are not objects still take a slot: the 7 becomes a blank record, so indexes
    // stay aligned with the input array.
    const auto loans = MVLoansModel::arrayFromDicts(kit::Json::parse(R"([{"id": 1}, 7, {"id": "3"}])"));
    ASSERT_EQ(loans.size(), 3u);
    EXPECT_EQ(loans[0].id, "1");
    EXPECT_EQ(loans[1].id, "");
    EXPECT_EQ(loans[2].id, "3");
    // Null input gives an empty array, not a blank record.
    EXPECT_TRUE(MVLoansModel::arrayFromDicts(nullptr).empty());
}

TEST(FinancingRecordsTest, RecordsKeepOnlyTheirFields) {
    const kit::Json terms = {{"warnLimit", "0.7"}, {"levers", {{"10000", {}}}}, {"months", "1,2,3"}};
    // Writing a record back emits only its declared fields: levers, present in the input, is
    // dropped while months survives unchanged.
    const kit::Json written = MVNewRechargeLoanModel::fromDict(terms).toDict();
    EXPECT_FALSE(written.contains("levers"));
    EXPECT_EQ(written["months"], "1,2,3");
    EXPECT_EQ(MVRealTradingHeadModel::fromDict({{"totalLoanCount", 2}}).totalLoanCount, "2");
    // toDict writes 24 fields for a loan info record even when the input held one, so this count
    // pins the record's field set.
    EXPECT_EQ(MVLoanInfoModel::fromDict({{"leftRepaymentDays", 3}}).toDict().size(), 24u);
    const auto assets = MVSafeMoneySupplementAssetModel::arrayFromDicts({{{"stockName", "平安银行"}, {"x", 1}}});
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_EQ(assets[0].stockName, "平安银行");
}

TEST(FinancingRecordsTest, LeverageOffersComeFromTheTierAboveTheTotal) {
    // Builds one tier of four multiples at a single rate with multiple 2 marked hot, so the rate
    // of an offer tells which tier it came from.
    auto tier = [](const char* rate) {
        kit::Json t = kit::Json::object();
        for (int k = 1; k <= 4; ++k)
            t[std::to_string(k)] = {{"lever", std::to_string(k)}, {"rate", rate}, {"isHot", k == 2}};
        return t;
    };
    // Bounds sort as numbers: 20000 comes after 5000.
    const kit::Json levers = {{"20000", tier("0.016")}, {"5000", tier("0.018")}, {"100000", tier("0.015")}};
    struct Case {
        const char* margin;
        std::vector<std::string> rates;  // multiples 1 to 4
    };
    // A multiple uses the first tier whose bound is strictly above margin × (multiple + 1): margin
    // 2000 at multiple 1 totals 4000, below 5000, so 0.018; at multiple 2 it totals 6000, past
    // 5000, so the 20000 tier's 0.016.
    const std::vector<Case> cases = {
        {"1000", {"0.018", "0.018", "0.018", "0.016"}},   // totals 2000 3000 4000 5000: equal takes the next tier
        {"2000", {"0.018", "0.016", "0.016", "0.016"}},   // 4000 6000 8000 10000
        {"9000", {"0.016", "0.015", "0.015", "0.015"}},   // 18000 27000 36000 45000
        {"10000", {"0.015", "0.015", "0.015", "0.015"}},  // 20000 is not above 20000
        {"200000", {"0.015", "0.015", "0.015", "0.015"}}, // above every bound: the highest tier
        {"250000000", {}},                                // not even below 500000000
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        const auto offers = MVNewRechargeLoanModel::offersFor(levers, d(c.margin));
        std::vector<std::string> rates;
        for (const auto& o : offers) rates.push_back(o.rate);
        EXPECT_EQ(rates, c.rates);
    }
    // isHot, a JSON boolean in the terms, comes out as the text 1, as in the mapping test.
    EXPECT_EQ(MVNewRechargeLoanModel::offersFor(levers, d("2000"))[1].isHot, "1");
    // Levers that are null or an empty object give no offers at all.
    EXPECT_TRUE(MVNewRechargeLoanModel::offersFor(nullptr, d("2000")).empty());
    EXPECT_TRUE(MVNewRechargeLoanModel::offersFor(kit::Json::object(), d("2000")).empty());
    // A tier listing only multiples 1 and 3 yields two offers: missing multiples are skipped, not
    // filled in.
    const kit::Json partial = {{"50000", {{"1", {{"rate", "0.02"}}}, {"3", {{"rate", "0.03"}}}}}};
    EXPECT_EQ(MVNewRechargeLoanModel::offersFor(partial, d("2000")).size(), 2u);
}

TEST(FinancingRecordsTest, LinesAreCutToWholeCentsExactly) {
    MVNewRechargeLoanModel terms;
    terms.warnLimit = "0.7";
    terms.closeLimit = "0.6";
    struct Case {
        const char* total;
        const char* margin;
        int multiple;
        const char* warn;
        const char* close;
        const char* borrowed;
    };
    // Each line is (total + margin × multiple) × limit, cut to cents: the second case gives (10000
    // + 6000) × 0.7 = 11200 and × 0.6 = 9600, and the amount borrowed is margin × multiple, 2000 ×
    // 3 = 6000.
    const std::vector<Case> cases = {
        {"0", "5500", 4, "15400.00", "13200.00", "22000.00"},     // binary doubles give 15399.99
        {"10000", "2000", 3, "11200.00", "9600.00", "6000.00"},
        {"0.01", "2000.33", 1, "1400.23", "1200.20", "2000.33"},  // 1400.238, 1200.204: cut, never rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.margin);
        const auto lines = terms.linesFor(d(c.total), d(c.margin), c.multiple);
        EXPECT_EQ(lines.warnLine.toString(2), c.warn);
        EXPECT_EQ(lines.closeLine.toString(2), c.close);
        EXPECT_EQ(MVNewRechargeLoanModel::borrowed(d(c.margin), c.multiple).toString(2), c.borrowed);
    }
    // The smart terms add one amount to the total, (20000 + 2000) × 0.7 = 15400, and a limit that
    // does not parse gives a zero line instead of an error.
    MVNewSmartLoanModel smart;
    smart.warnLimit = "0.7";
    smart.closeLimit = "junk";
    const auto lines = smart.linesFor(d("20000"), d("2000"));
    EXPECT_EQ(lines.warnLine.toString(2), "15400.00");
    EXPECT_EQ(lines.closeLine.toString(2), "0.00");
}

TEST(FinancingRecordsTest, SumsOwedAreRechargedInWholeYuanUpwards) {
    struct Case {
        const char* amount;
        const char* interest;
        const char* total;
        const char* recharge;
    };
    // Empty interest counts as zero; 0.001 prints as 2000.00 at two places yet still forces the
    // recharge up to 2001, so the rounding up works on the full value, not the printed one.
    const std::vector<Case> cases = {{"2000", "48.18", "2048.18", "2049"},
                                     {"2000", "33.33", "2033.33", "2034"},
                                     {"2000", "", "2000.00", "2000"},
                                     {"2000", "0.001", "2000.00", "2001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interest);
        MVLoanInterestModel quote;
        quote.interest = c.interest;
        // totalToPay is amount plus interest, and amountToRecharge is that sum rounded up to whole
        // yuan: 2000 + 48.18 = 2048.18 becomes 2049.
        EXPECT_EQ(quote.totalToPay(d(c.amount)).toString(2), c.total);
        EXPECT_EQ(quote.amountToRecharge(d(c.amount)).toString(), c.recharge);
    }
    // A loan's own recharge is margin plus total fee rounded up: 2000 + 35.50 = 2035.50 becomes
    // 2036.
    MVLoansModel loan;
    loan.margin = "2000";
    loan.totalFee = "35.50";
    EXPECT_EQ(loan.amountToRecharge().toString(), "2036");
}

TEST(FinancingRecordsTest, WaivedInterestShowsOnlyWhenNotZero) {
    for (const auto& [fee, shown] : std::vector<std::pair<const char*, bool>>{
             {"", false}, {"0", false}, {"0.00", false}, {"(null)", false}, {"12.5", true}}) {
        SCOPED_TRACE(fee);
        MVLoanInterestModel quote;
        quote.freeTotalFee = fee;
        EXPECT_EQ(quote.hasFreeTotalFee(), shown);
    }
}

TEST(FinancingRecordsTest, SmartPresetRoundsTheMinimumUp) {
    // The preset is the minimum rounded up to whole yuan, 2000.5 to 2001, and an empty minimum
    // gives 0.
    for (const auto& [min, preset] : std::vector<std::pair<const char*, const char*>>{
             {"2000", "2000"}, {"2000.5", "2001"}, {"", "0"}}) {
        MVNewSmartLoanModel terms;
        terms.minSmartLoanMoney = min;
        EXPECT_EQ(terms.presetAmount().toString(), preset);
    }
}

TEST(FinancingRecordsTest, ResultsOfTheFourRoads) {
    // A mapped result takes a numeric id as text and is never marked as a renewal.
    const auto mapped = MVLoanResultModel::fromDict({{"id", 12}, {"loanMoney", "6000"}});
    EXPECT_EQ(mapped.id, "12");
    EXPECT_FALSE(mapped.fromRenewLoan);

    // forRechargeLoan takes the id as JSON and sets the amount lent to margin × multiple, 2000.5 ×
    // 3 = 6001.5, written with six decimals.
    const auto recharge = MVLoanResultModel::forRechargeLoan(12, d("2000.5"), 3);
    EXPECT_EQ(recharge.id, "12");
    EXPECT_EQ(recharge.loanMoney, "6001.500000");
    EXPECT_FALSE(recharge.fromRenewLoan);
    // A null id gives an empty id rather than failing.
    EXPECT_EQ(MVLoanResultModel::forRechargeLoan(nullptr, d("1"), 1).id, "");

    const auto smart = MVLoanResultModel::forSmartLoan("13", "5000");
    EXPECT_EQ(smart.loanMoney, "5000");
    EXPECT_FALSE(smart.fromRenewLoan);

    // A renewal keeps only the text entries of its tips, dropping the number between them, and
    // marks the result as coming from a renewal; null tips give none.
    const auto renewal = MVLoanResultModel::forRenewal("7", "6000.00", {"续借成功", 3, "下次还款日 2027-01-14"});
    EXPECT_TRUE(renewal.fromRenewLoan);
    EXPECT_EQ(renewal.tips, (std::vector<std::string>{"续借成功", "下次还款日 2027-01-14"}));
    EXPECT_TRUE(MVLoanResultModel::forRenewal("7", "1", nullptr).tips.empty());
}

}  // namespace
