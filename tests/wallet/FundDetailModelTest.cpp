/*
 * Checks the fund-record model against its service dictionary: the keys it reads, that every value
 * arrives as text, how money becomes an exact decimal, and what bad input leaves. Records are
 * built with fromDict, turned back with toDict and read through moneyAmount, so a round trip must
 * give back the same eight keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wallet/MVFundDetailModel.h"

namespace {

TEST(FundDetailModel, FieldsAreTheEightServiceKeys) {
    std::vector<std::string> keys;
    // The vector is compared in order, so reordering modelFields fails even when the keys are the
    // same.
    for (const auto& f : MVFundDetailModel::modelFields()) keys.emplace_back(f.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"tradeType", "tradeStatus", "confirmStatus", "money", "createdAt",
                                              "bankName", "bankCardTailNumber", "failReason"}));
}

TEST(FundDetailModel, ARecordReadsEveryValueAsTextAndDropsOtherKeys) {
    // "id" is not a model key and must vanish from toDict; null reads as empty text and true reads
    // as "1".
    const auto r = MVFundDetailModel::fromDict({{"tradeType", 1},
                                                {"tradeStatus", "4"},
                                                {"confirmStatus", nullptr},
                                                {"money", 1234.5},
                                                {"createdAt", 1765700000000LL},
                                                {"bankName", "招商银行"},
                                                {"bankCardTailNumber", "6789"},
                                                {"failReason", true},
                                                {"id", 99}});
    EXPECT_EQ(r.tradeType, "1");
    EXPECT_EQ(r.tradeStatus, "4");
    EXPECT_EQ(r.confirmStatus, "");
    EXPECT_EQ(r.money, "1234.5");
    EXPECT_EQ(r.createdAt, "1765700000000");
    EXPECT_EQ(r.failReason, "1");
    const kit::Json back = r.toDict();
    EXPECT_EQ(back.size(), 8u);
    EXPECT_FALSE(back.contains("id"));
    EXPECT_EQ(MVFundDetailModel::fromDict(back).toDict(), back);
}

TEST(FundDetailModel, MoneyIsAnExactAmount) {
    struct Case {
        kit::Json money;
        const char* amount;
    };
    // Leading blanks are skipped and parsing stops at the first non-numeric character, so " 12.30"
    // gives 12.3 and "12abc" gives 12; text with no leading number, null, arrays and objects give
    // 0.
    const Case cases[] = {
        {"1234.56", "1234.56"}, {0.1, "0.1"},       {"100000000.01", "100000000.01"}, {"-5.5", "-5.5"},
        {" 12.30", "12.3"},     {"12abc", "12"},    {"abc", "0"},                    {nullptr, "0"},
        {kit::Json::array({1}), "0"},               {{{"v", 1}}, "0"},               {true, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.money.dump());
        const auto r = MVFundDetailModel::fromDict({{"money", c.money}});
        EXPECT_EQ(r.moneyAmount().toString(), c.amount);
    }
    // Exact decimals: 0.1 + 0.2 prints as 0.30 at two places, with no binary-float drift.
    EXPECT_EQ((MVFundDetailModel::fromDict({{"money", "0.1"}}).moneyAmount() +
               MVFundDetailModel::fromDict({{"money", "0.2"}}).moneyAmount())
                  .toString(2),
              "0.30");
}

TEST(FundDetailModel, ANonDictionaryOrAWithdrawalLeavesTheRestEmpty) {
    for (const kit::Json& odd : {kit::Json(), kit::Json("x"), kit::Json::array({1, 2}), kit::Json(5)}) {
        const auto r = MVFundDetailModel::fromDict(odd);
        EXPECT_EQ(r.toDict(), MVFundDetailModel().toDict()) << odd.dump();
    }
    // A hand-filled withdrawal leaves its unset fields empty and still formats "500" as "500.00".
    MVFundDetailModel withdrawal;
    withdrawal.money = "500";
    withdrawal.bankName = "中国银行";
    withdrawal.bankCardTailNumber = "1234";
    EXPECT_EQ(withdrawal.tradeType, "");
    EXPECT_EQ(withdrawal.createdAt, "");
    EXPECT_EQ(withdrawal.moneyAmount().toString(2), "500.00");
}

}  // namespace
