#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"

namespace {

// A signed-in user whose account is complete, asking the loans desk over
// loopback and the recharge road directly.
class DemoLoanRecharge : public demotest::DemoFixture {
protected:
    demotest::Loopback http;

    void SetUp() override { addUser(5); }

    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        return http.ask(*server, method, path, std::move(params));
    }
    std::string newLoan(const char* margin = "2000", const char* lever = "3", const char* months = "1") {
        const kit::Json made =
            ask("POST", "loans/recharge_loan", {{"principal", margin}, {"lever", lever}, {"deadline", months}});
        EXPECT_EQ(made["success"], true) << made.dump();
        return made["data"]["loan"]["id"].get<std::string>();
    }
    // Ordered for the loan (none: for the wallet), confirmed, and polled until settled.
    void recharge(const std::string& amount, const std::string& loanId) {
        const kit::Json placed = call("POST", "trade/recharge", {{"amount", amount}, {"loanId", loanId}});
        ASSERT_EQ(placed["success"], true) << placed.dump();
        const kit::Json orderId = placed["data"]["order_id"];
        ASSERT_EQ(call("POST", "trade/verify_recharge",
                       {{"code", "246810"}, {"orderId", orderId}, {"tradePassword", "135790"}})["success"],
                  true);
        for (int i = 0; i < 3; ++i) call("GET", "trade/query_order_status", {{"orderId", orderId}});
    }
    std::string status(const std::string& id) { return ask("GET", "loans/" + id)["data"]["status"]; }
    kit::Json loan(const std::string& id) { return ask("GET", "loans/" + id)["data"]; }
    kit::Json asset() { return ask("GET", "userIndex")["data"]["asset"]; }
    kit::Decimal money(const kit::Json& text) { return kit::Decimal::parse(text.get<std::string>()); }
    std::string lastRecordStatus() {
        return kit::textOfValue(call("GET", "walletRecords", {{"page", 1}})["data"]["data"][0]["tradeStatus"]);
    }
};

// 2000 at 1:3 for a month: 6000 lent at 1.7 %, the first month free, 2000 owed.
TEST_F(DemoLoanRecharge, ALoanRunsOnceItsOwnRechargeBroughtMarginAndInterest) {
    struct Case {
        const char* what;
        const char* amount;
        bool forThisLoan;
        const char* status;
    };
    const Case cases[] = {
        {"the sum owed, arrived", "2000", true, "1"},
        {"more than owed", "2200", true, "1"},
        {"less than owed", "1999", true, "0"},
        {"failed at the bank", "2044", true, "0"},
        {"in part", "2040", true, "0"},
        {"another loan's recharge", "2000", false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = newLoan();
        EXPECT_EQ(status(id), "0");
        recharge(c.amount, c.forThisLoan ? id : std::string("9999"));
        EXPECT_EQ(status(id), c.status);
    }
}

TEST_F(DemoLoanRecharge, AFundedLoanLendsItsMoneyAndTakesItsInterest) {
    const std::string id = newLoan();
    EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"]["borrowMoney"], "0.00");  // nothing lent yet
    recharge("2000", id);
    const kit::Json list = ask("GET", "loans?status=0,1,3,5,6,7,8");
    EXPECT_EQ(list["data"]["loans"][0]["status"], "1");
    // The 2000 recharged, no interest in the first month, 6000 lent.
    EXPECT_EQ(demo->account("token-1").availableMoney, "8000.00");
    const kit::Json asset = ask("GET", "userIndex")["data"]["asset"];
    EXPECT_EQ(asset["borrowMoney"], "6000.00");
    EXPECT_EQ(asset["borrowMoney"], list["data"]["totalBorrowMoney"]);
    // Running, it is no longer cancelled.
    EXPECT_EQ(ask("PUT", "loans/" + id)["success"], false);
}

// A recharge paid for and left on its progress screen settles by itself a
// minute on, as a bank's does: the loan it was for gets its money, the balance
// and the record say it arrived. Before that minute, and for a recharge never
// paid for, nothing moves.
TEST_F(DemoLoanRecharge, APaidRechargeSettlesByItselfAMinuteOn) {
    struct Case {
        const char* what;
        bool paid;
        long long agoMs;  // since the payment
        const char* loan;
        const char* record;  // tradeStatus
    };
    const Case cases[] = {
        {"paid a minute ago", true, 61'000, "1", "1"},
        {"paid just now", true, 1'000, "0", "3"},
        {"never paid for", false, 61'000, "0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string id = newLoan();
        const kit::Json placed = call("POST", "trade/recharge", {{"amount", "2000"}, {"loanId", id}});
        const kit::Json orderId = placed["data"]["order_id"];
        if (c.paid) {
            ASSERT_EQ(call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", orderId}})["success"],
                      true);
        }
        ASSERT_TRUE(users().update("token-1", [&](standin::DemoUsers::User& u) {
            auto& r = u.recharges.back();
            if (r.confirmedAt) r.confirmedAt -= c.agoMs;
            r.createdAt -= c.agoMs;
        }));
        const std::string before = ask("GET", "userIndex")["data"]["asset"]["availableMoney"].dump();
        EXPECT_EQ(status(id), c.loan);
        const kit::Json rows = call("GET", "walletRecords", {{"page", 1}})["data"]["data"];
        if (*c.record) {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(kit::textOfValue(rows[0]["tradeStatus"]), c.record);
        }
        // Looked at again, nothing moves twice.
        EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"]["availableMoney"].dump(), before);
        if (std::string(c.loan) == "0") ask("PUT", "loans/" + id);
    }
}

// A loan on a deposit waits for one recharge of its margin and interest, so
// none is made that one recharge of the user's card cannot bring: the terms'
// largest margin is what the card funds at every multiple and period, the
// largest loan made is funded by the recharge road, and the next thousand is
// refused with what it would need.
TEST_F(DemoLoanRecharge, NoLoanIsMadeThatOneRechargeCannotFund) {
    struct Loan {
        const char* margin;
        const char* lever;
        const char* months;
        const char* funding;  // margin and interest, whole yuan
    };
    const struct {
        const char* bank;
        const char* largest;
        Loan made;
        Loan refused;
        const char* cap;
    } cases[] = {
        {"CMB", "44000", {"44000", "4", "3", "49632"}, {"45000", "4", "3", "50760"}, "50000"},
        {"CITIC", "8000", {"8000", "4", "3", "9088"}, {"9000", "4", "3", "10224"}, "10000"},
        {"PSBC", "4000", {"4000", "4", "2", "4272"}, {"5000", "1", "2", "5070"}, "5000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank);
        make({});  // a fresh day of recharges
        addUser(5);
        ASSERT_TRUE(users().update("token-1", [&](standin::DemoUsers::User& u) { u.bankCode = c.bank; }));
        EXPECT_EQ(ask("GET", "loans/recharge_loan")["data"]["maxRechargeLoanBorrowMoney"], c.largest);

        const kit::Json refused = ask("POST", "loans/recharge_loan",
                                      {{"principal", c.refused.margin}, {"lever", c.refused.lever}, {"deadline", c.refused.months}});
        EXPECT_EQ(refused["success"], false);
        EXPECT_EQ(refused["message"], std::string("本次配资需充值") + c.refused.funding + "元，超出银行卡单笔充值上限" +
                                          c.cap + "元，请调低保证金");
        EXPECT_EQ(ask("GET", "loans")["data"]["totalLoanCount"], "0");

        const kit::Json made = ask("POST", "loans/recharge_loan",
                                   {{"principal", c.made.margin}, {"lever", c.made.lever}, {"deadline", c.made.months}});
        ASSERT_EQ(made["success"], true) << made.dump();
        const std::string id = made["data"]["loan"]["id"];
        const kit::Json placed = call("POST", "trade/recharge", {{"amount", c.made.funding}, {"loanId", id}});
        ASSERT_EQ(placed["success"], true) << placed.dump();
        const kit::Json orderId = placed["data"]["order_id"];
        ASSERT_EQ(call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", orderId}, {"tradePassword", "135790"}})
                      ["success"],
                  true);
        for (int i = 0; i < 3; ++i) call("GET", "trade/query_order_status", {{"orderId", orderId}});
        EXPECT_EQ(status(id), "1");
    }
}

// The window's loan: 5000 at 1:4 for two months, 20,000 lent at 1.7 %, the
// first month free: 5,340.00 to pay. Half of a recharge of it arrives; that
// half counts toward the loan and is held for it (冻结: not spent, withdrawn
// or lent on); the loan asks for the rest, and a recharge of the rest lends it.
TEST_F(DemoLoanRecharge, WhatArrivesForALoanCountsTowardItAndTheRestLendsIt) {
    const std::string id = newLoan("5000", "4", "2");
    EXPECT_EQ(loan(id)["totalFee"], "340.00");
    EXPECT_EQ(loan(id)["arrivedMoney"], "0.00");
    const kit::Decimal cash = money(asset()["availableMoney"]);
    const kit::Json offer = ask("GET", "loans/smart_loan")["data"]["maxSmartLoanMoney"];

    recharge("5340", id);
    EXPECT_EQ(lastRecordStatus(), "4");  // 部分成功
    EXPECT_EQ(status(id), "0");
    EXPECT_EQ(loan(id)["arrivedMoney"], "2670.00");
    EXPECT_EQ(money(asset()["availableMoney"]), cash);
    EXPECT_EQ(asset()["frozenMoney"], "2670.00");
    EXPECT_EQ(ask("GET", "loans/smart_loan")["data"]["maxSmartLoanMoney"], offer);

    recharge("2670", id);
    EXPECT_EQ(status(id), "1");
    EXPECT_FALSE(loan(id).contains("arrivedMoney"));
    EXPECT_EQ(asset()["frozenMoney"], "0.00");
    // Margin and interest arrived, the interest taken, the sum lent.
    EXPECT_EQ(money(asset()["availableMoney"]), cash + kit::Decimal(5340 - 340 + 20000));
    EXPECT_EQ(asset()["borrowMoney"], "20000.00");
}

// The outcome of a recharge follows its amount, but a loan's recharge asks for
// a fixed sum, which would fail for ever: a loan's recharge fails once at most.
// The wallet's own recharges keep the rule.
TEST_F(DemoLoanRecharge, ALoansRechargeFailsAtTheBankOnceAtMost) {
    const std::string id = newLoan("2044", "1", "1");  // the first month is free: 2,044.00 to pay
    recharge("2044", id);
    EXPECT_EQ(lastRecordStatus(), "2");
    EXPECT_EQ(status(id), "0");
    EXPECT_EQ(loan(id)["arrivedMoney"], "0.00");
    recharge("2044", id);
    EXPECT_EQ(lastRecordStatus(), "1");
    EXPECT_EQ(status(id), "1");

    for (int i = 0; i < 2; ++i) {
        recharge("144", "");
        EXPECT_EQ(lastRecordStatus(), "2");
    }
}

// A loan given up before its money came gives back what arrived for it.
TEST_F(DemoLoanRecharge, GivingUpALoanGivesBackWhatArrivedForIt) {
    const std::string id = newLoan("2040", "1", "1");
    const kit::Decimal cash = money(asset()["availableMoney"]);
    recharge("2040", id);
    EXPECT_EQ(loan(id)["arrivedMoney"], "1020.00");
    EXPECT_EQ(asset()["frozenMoney"], "1020.00");
    ASSERT_EQ(ask("PUT", "loans/" + id)["success"], true);
    EXPECT_EQ(asset()["frozenMoney"], "0.00");
    EXPECT_EQ(money(asset()["availableMoney"]), cash + kit::Decimal(1020));
    // A recharge that arrives for it afterwards is cash like any other.
    recharge("2040", id);
    EXPECT_EQ(asset()["frozenMoney"], "0.00");
    EXPECT_EQ(money(asset()["availableMoney"]), cash + kit::Decimal(2040));
}

// The day's ceiling counts the money that moved: on a card whose daily ceiling
// is one recharge (邮储银行, 5,000), the rest of a loan that arrived in part is
// paid the same day.
TEST_F(DemoLoanRecharge, TheRestOfALoanIsPaidTheSameDay) {
    make({});
    addUser(4);
    bindCard("PSBC");
    const std::string id = newLoan("4940", "1", "1");
    recharge("4940", id);
    EXPECT_EQ(loan(id)["arrivedMoney"], "2470.00");
    recharge("2470", id);
    EXPECT_EQ(status(id), "1");
    // What is left of the day: 5,000 less the 4,940 that arrived.
    const kit::Json refused = call("POST", "trade/recharge", {{"amount", "100"}});
    EXPECT_EQ(refused["success"], false);
    EXPECT_EQ(refused["message"], "超出单日充值上限5000元");
}

}  // namespace
