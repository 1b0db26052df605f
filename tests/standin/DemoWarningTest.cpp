#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

using kit::Decimal;

Decimal amount(const kit::Json& v) { return Decimal::parse(v.get<std::string>()); }

// A showcase account asked over loopback: loans lending 89000 in all (one due
// in two days, one overdue), so a warning line of 62300 and a close-out line of
// 53400; the market held at one moment.
class DemoWarning : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    standin::StubServer server;
    standin::DemoService demo{server};

    void SetUp() override {
        demo.setShowcase(true);
        demo.setMarketTime(1797048000000LL);
    }
    void addAccount(const std::string& cell) {
        standin::DemoService::Account a;
        a.token = "tok";
        a.cell = cell;
        standin::DemoService::furnish(a, demo.marketTime());
        demo.addAccount(a);
    }
    kit::Json ask(const std::string& path) {
        kit::Json got;
        client.send({"GET", server.url(path), {{"api_token", "tok"}}, kit::Json::object()},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    }
};

// The standing follows from the funds (cash and shares at the price) against the lines.
TEST_F(DemoWarning, TheNumbersEndTellTheStanding) {
    struct Case {
        const char* cell;
        const char* status;
    };
    const Case cases[] = {{"13800000001", "1"}, {"13800000002", "2"}, {"13812345678", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        addAccount(c.cell);
        const kit::Json index = ask("userIndex")["data"];
        EXPECT_EQ(index["userAccountStatus"], c.status);
        const kit::Json warn = ask("warn")["data"];
        EXPECT_EQ(warn["warnLine"], "62300.00");
        EXPECT_EQ(warn["closeOutLine"], "53400.00");
        const Decimal funds = amount(index["asset"]["availableMoney"]) + amount(index["asset"]["stockValue"]);
        EXPECT_EQ(amount(warn["totalMoney"]), funds);
        const std::string standing = funds < Decimal(53400) ? "2" : funds < Decimal(62300) ? "1" : "0";
        EXPECT_EQ(standing, c.status);
    }
}

// Only lent loans due within a week are listed: those due in a few days and the overdue one.
TEST_F(DemoWarning, TheWarningListsLoansDueSoon) {
    addAccount("13800000001");
    const kit::Json loans = ask("warn")["data"]["loans"];
    ASSERT_EQ(loans.size(), 4u);
    std::string statuses;
    for (const auto& l : loans) {
        statuses += l["status"].get<std::string>();
        if (l["status"] != "8") {
            EXPECT_LE(std::stoi(l["leftRepaymentDays"].get<std::string>()), 7);
        }
    }
    EXPECT_EQ(statuses, "5826");
}

// Past the close-out line: the shortfall in whole yuan, its suspended holdings
// at 30 % of their value, the overdue loan as its repayment asks for it.
TEST_F(DemoWarning, TheMarginToAddSumsTheThreeReasons) {
    addAccount("13800000002");
    const kit::Json data = ask("safeMoney2Supplement")["data"];
    EXPECT_EQ(data["closeSafeMoney"], "53400.00");
    const kit::Json asset = ask("userIndex")["data"]["asset"];
    EXPECT_EQ(amount(data["asset"]), amount(asset["availableMoney"]) + amount(asset["stockValue"]));
    const Decimal shortfall = (Decimal(53400) - amount(data["asset"])).ceil(0);
    // The suspended stocks are those the positions hold, marked so.
    kit::Json suspended = kit::Json::array();
    const kit::Json fry = ask("fryPage");
    for (const auto& p : fry["data"]["stocks"])
        if (p["closeTrading"] == true) suspended.push_back({p["stockCode"], p["shares"], p["currentPrice"]});
    kit::Json listed = kit::Json::array();
    for (const auto& s : data["closeList"]) listed.push_back({s["stockCode"], s["shares"], s["price"]});
    EXPECT_EQ(listed, suspended);
    ASSERT_EQ(data["closeList"].size(), 2u);
    EXPECT_EQ(data["closeList"][0]["stockName"], "海通证券");
    EXPECT_EQ(data["closeList"][0]["shares"], "1000");
    EXPECT_EQ(data["closeList"][0]["planCashDeposit"], "3156.00");  // 1000 at 10.52
    EXPECT_EQ(data["closeList"][1]["stockName"], "京东方A");
    EXPECT_EQ(data["closeList"][1]["shares"], "1500");
    EXPECT_EQ(data["closeList"][1]["planCashDeposit"], "1737.00");  // 1500 at 3.86
    EXPECT_EQ(amount(data["planCashDeposit"]), shortfall + Decimal(4893));
    EXPECT_EQ(amount(data["totalSafeMoney"]), shortfall + Decimal(4893) + amount(data["debtMoney"]));
}

// One debt: the overdue loan (10000.00, three days late at 0.05 % a day) owes
// the same on the margin to add, on its repayment and on its detail.
TEST_F(DemoWarning, TheDebtIsWhatTheOverdueLoanOwesEverywhere) {
    addAccount("13800000002");
    std::string overdue;
    const kit::Json loans = ask("loans")["data"]["loans"];
    for (const auto& l : loans)
        if (l["status"] == "8") overdue = l["id"];
    ASSERT_FALSE(overdue.empty());
    EXPECT_EQ(ask("safeMoney2Supplement")["data"]["debtMoney"], "10015.00");
    EXPECT_EQ(ask("loans/" + overdue + "/repayment")["data"]["waitRepaymentMoney"], "10015.00");
    EXPECT_EQ(ask("loans/" + overdue)["data"]["shouldRepaymentMoney"], "10015.00");
}

TEST_F(DemoWarning, AnAccountAboveItsLinesOwesNothing) {
    addAccount("13812345678");
    const kit::Json data = ask("safeMoney2Supplement")["data"];
    EXPECT_EQ(data["closeList"].size(), 0u);
    EXPECT_EQ(data["planCashDeposit"], "0.00");
}

}  // namespace
