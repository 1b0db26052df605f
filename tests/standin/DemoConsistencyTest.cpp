#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"

namespace {

using kit::Decimal;

Decimal amount(const kit::Json& v) { return Decimal::fromJson(v); }

// A new showcase user with a complete account, asked over loopback for what
// the screens read, with the market held at a moment the test moves.
class DemoConsistency : public demotest::DemoFixture {
protected:
    static constexpr long long kNoon = 1797048000000LL;
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    long long at = kNoon;

    void SetUp() override {
        demo->setMarketTime(at);
        demo->setShowcase(true);
        addUser(5, "13812345678");
    }
    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        kit::Json got;
        client.send({method, server->url(path), {{"api_token", "token-1"}}, std::move(params)},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        EXPECT_EQ(got["success"], true) << method << " " << path << ": " << got.dump();
        return got;
    }
    Decimal bookPrice(const std::string& code, const char* side) {
        return amount(ask("GET", "timelyInfo/timelyOrderForm?stockCode=" + code)["data"][side][0]["price"]);
    }
    void order(bool buying, const std::string& code, const Decimal& price, const char* shares) {
        ask("POST", buying ? "entrust/createBuy" : "entrust/createSell",
            {{"stockCode", code}, {"entrustShares", shares}, {"entrustPrice", price.toString(2)}, {"tradePassword", "135790"}});
    }

    // What my account and home (userIndex), the trading screen (fryPage), my
    // financing (loans), the withdrawal and the recharge form read.
    struct Screens {
        kit::Json asset, status, fry, loans, withdraw, recharge;
    };
    Screens look() {
        Screens s;
        const kit::Json index = ask("GET", "userIndex")["data"];
        s.asset = index["asset"];
        s.status = index["userAccountStatus"];
        s.fry = ask("GET", "fryPage")["data"];
        s.loans = ask("GET", "loans?status=0,1,3,5,6,7,8")["data"];
        s.withdraw = ask("GET", "trade/show_withdraw")["data"];
        s.recharge = ask("GET", "trade/recharge")["data"];
        return s;
    }

    // Every figure two screens show alike, and every total against its parts.
    void expectOneAccount(const Screens& s) {
        Decimal positionsValue, positionsProfit, positionsCost, lent;
        for (const auto& p : s.fry["stocks"]) {
            const Decimal value = amount(p["totalValue"]);
            EXPECT_EQ(amount(p["currentPrice"]) * amount(p["shares"]), value) << p.dump();
            positionsValue += value;
            positionsProfit += amount(p["accumulatedProfitMoney"]);
            positionsCost += value - amount(p["profitMoney"]);
            // One price everywhere: the position at the market's price, within the day's band.
            const std::string code = p["stockCode"];
            const Decimal match = demo->price(code);
            EXPECT_EQ(amount(p["currentPrice"]), match) << code;
            EXPECT_LE(match, standin::demoLimitUp(code)) << code;
            EXPECT_GE(match, standin::demoLimitDown(code)) << code;
        }
        for (const auto& l : s.loans["loans"])
            if (l["status"] != "0") lent += amount(l["borrowMoney"]);
        Decimal usedQuota;
        const auto user = users().userWithToken("token-1");
        for (const auto& w : user->withdrawals)
            if (w.confirmStatus <= 2) usedQuota += Decimal::parse(w.freePart);
        const Decimal quota = std::max(Decimal(), amount(s.loans["totalMargin"]) * Decimal(2) - usedQuota);
        const Decimal funds = amount(s.asset["availableMoney"]) + amount(s.asset["stockValue"]);
        const Decimal borrowed = amount(s.loans["totalBorrowMoney"]);
        const std::string standing = funds < (borrowed * Decimal::parse("0.6")).floor(2)   ? "2"
                                     : funds < (borrowed * Decimal::parse("0.7")).floor(2) ? "1"
                                                                                          : "0";
        struct Row {
            const char* figure;
            Decimal shown, agrees;
        };
        const Row rows[] = {
            {"my account 可用余额 / trading available", amount(s.asset["availableMoney"]), amount(s.fry["availableMoney"])},
            {"my account 冻结资金 / trading frozen", amount(s.asset["frozenMoney"]), amount(s.fry["frozenMoney"])},
            {"my account 持仓市值 / trading stock value", amount(s.asset["stockValue"]), amount(s.fry["stockValue"])},
            {"trading stock value / its positions", amount(s.fry["stockValue"]), positionsValue},
            {"trading 浮盈 / its positions", amount(s.fry["profit"]), positionsProfit},
            {"home 浮盈 / trading 浮盈", amount(s.asset["profitMoney"]), amount(s.fry["profit"])},
            {"home rate / profit over cost", amount(s.asset["profitRate"]),
             positionsCost.isZero() ? Decimal() : positionsProfit.divide(positionsCost, 4)},
            {"home 总资产 / available + frozen + stock value", amount(s.asset["totalAsset"]),
             amount(s.asset["availableMoney"]) + amount(s.asset["frozenMoney"]) + amount(s.asset["stockValue"])},
            {"my account 借款总额 / my financing 配资总额", amount(s.asset["borrowMoney"]), borrowed},
            {"my financing 配资总额 / its loans lent", borrowed, lent},
            {"withdrawal available / my account 可用余额", amount(s.withdraw["availableMoney"]),
             amount(s.asset["availableMoney"])},
            {"withdrawal fee-free quota / twice the margin, less what was used", amount(s.withdraw["freeWithdrawMoney"]),
             quota},
            {"recharge form balance / my account 可用余额", amount(s.recharge["amount"]), amount(s.asset["availableMoney"])},
        };
        for (const auto& row : rows) EXPECT_EQ(row.shown, row.agrees) << row.figure;
        EXPECT_EQ(s.status, standing) << "home standing / funds against the lines";
        EXPECT_EQ(kit::integerValue(s.loans["totalLoanCount"]), static_cast<long long>(s.loans["loans"].size()));
        EXPECT_FALSE(amount(s.asset["availableMoney"]).isNegative());
    }
};

TEST_F(DemoConsistency, EveryScreenShowsTheSameAccountWhateverTheUserDoes) {
    std::string smartLoan;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a new showcase user", [] {}},
        {"the market an hour on", [&] { demo->setMarketTime(at += 3600 * 1000LL); }},
        {"a buy dealt at the ask", [&] { order(true, "600036", bookPrice("600036", "sellPankou"), "100"); }},
        {"a buy waiting under the bid", [&] { order(true, "601398", bookPrice("601398", "buyPankou"), "500"); }},
        {"a sell dealt at the bid", [&] { order(false, "600000", bookPrice("600000", "buyPankou"), "500"); }},
        {"a sell waiting over the ask", [&] { order(false, "601318", bookPrice("601318", "sellPankou"), "100"); }},
        {"a withdrawal in review", [&] { ask("POST", "trade/withdraw", {{"amount", "1000"}, {"tradePass", "135790"}}); }},
        {"the withdrawal reviewed and paid",
         [&] {
             for (int i = 0; i < 3; ++i) ask("GET", "walletRecords", {{"page", 1}});
         }},
        {"a smart loan lent",
         [&] {
             smartLoan = ask("POST", "loans/smart_loan", {{"borrowMoney", "5000"}, {"deadline", "1"}})["data"]["loan"]["id"];
         }},
        {"the smart loan repaid", [&] { ask("PUT", "loans/" + smartLoan + "/repayment"); }},
        {"the market a day's session on", [&] { demo->setMarketTime(at += 4 * 3600 * 1000LL); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        expectOneAccount(look());
    }
    // The withdrawal paid the fee of the fee help: none within twice the margin.
    const auto u = users().userWithToken("token-1");
    ASSERT_EQ(u->withdrawals.size(), 1u);
    EXPECT_EQ(u->withdrawals[0].fee, "0.00");
    EXPECT_EQ(u->withdrawals[0].confirmStatus, 2);
}

// The standings of the window's numbers ending in 0001 and 0002 follow from their figures too.
TEST_F(DemoConsistency, AnAccountUnderItsLinesAddsUpAsWell) {
    for (const char* cell : {"13800000001", "13800000002"}) {
        SCOPED_TRACE(cell);
        standin::DemoUsers::User u;
        u.cell = cell;
        u.token = "token-1";
        make({});
        demo->setMarketTime(at);
        demo->setShowcase(true);
        users().addUser(u);
        const Screens s = look();
        expectOneAccount(s);
        EXPECT_EQ(s.status, std::string(cell).back() == '1' ? "1" : "2");
    }
}

// Believable A-share prices: mostly between 3 and 100 yuan, a lot of 100 of
// nearly every stock within a showcase wallet's cash, and the day's orders
// placed within the band of the stocks they name.
TEST_F(DemoConsistency, PricesAreThoseOfAnAShareMarket) {
    const kit::Json stocks = demo->stockList();
    ASSERT_GT(stocks.size(), 300u);
    std::size_t usual = 0, affordable = 0;
    for (const auto& row : stocks) {
        const std::string code = row["c"];
        for (long long moment : {kNoon, kNoon + 3 * 3600 * 1000LL}) {
            const Decimal price = standin::demoPrice(code, moment);
            ASSERT_LE(price, standin::demoLimitUp(code)) << code;
            ASSERT_GE(price, standin::demoLimitDown(code)) << code;
        }
        const Decimal close = standin::demoPreviousClose(code);
        if (close >= Decimal(3) && close <= Decimal(100)) ++usual;
        if (close * Decimal(100) <= Decimal::parse("12860.50")) ++affordable;
    }
    EXPECT_GE(usual * 10, stocks.size() * 9);
    EXPECT_GE(affordable * 10, stocks.size() * 9);
    for (const auto& o : standin::demoTodayOrders()) {
        const std::string code = o["stockCode"];
        const Decimal price = amount(o["entrustPrice"]);
        EXPECT_LE(price, standin::demoLimitUp(code)) << code;
        EXPECT_GE(price, standin::demoLimitDown(code)) << code;
    }
}

}  // namespace
