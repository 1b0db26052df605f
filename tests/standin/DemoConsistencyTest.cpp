#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Decimal.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"

namespace {

using kit::Decimal;

// Figures are parsed into Decimal so that sums and products compare exactly, with no string or
// floating-point rounding.
Decimal amount(const kit::Json& v) { return Decimal::fromJson(v); }
long long count(const kit::Json& v) { return kit::integerValue(v); }

// 3,600,000 ms; steps add multiples of it to `at`.
constexpr long long kHourMs = 3600 * 1000LL;

// Orders that hold their money or shares: waiting (0 to 2, 7 dealt in part) or being cancelled (3, 4).
bool holds(const kit::Json& o) {
    const long long s = count(o["status"]);
    // Statuses 5, 6, 8, 9 and any negative value hold nothing, so they add to neither the frozen
    // money nor the shares on sale.
    return (s >= 0 && s <= 4) || s == 7;
}
// A subset of `holds` that leaves out 3 and 4; only these orders are expected on the cancel list.
bool waits(const kit::Json& o) {
    const long long s = count(o["status"]);
    return (s >= 0 && s <= 2) || s == 7;
}
// Shares not yet dealt: an order of 500 with 200 dealt leaves 300, which is what a waiting buy
// still freezes money for and a waiting sell keeps out of the available shares.
long long rest(const kit::Json& o) { return count(o["entrustShares"]) - count(o["businessShares"]); }

// A new showcase user with a complete account, asked over loopback for what
// the screens read, with the market held at a moment the test moves.
class DemoConsistency : public demotest::DemoFileFixture {
protected:
    // `DemoRestart` passes true; every other test here uses the default.
    explicit DemoConsistency(bool kept = false) : DemoFileFixture(kept) {}

    // `EachStandingHoldsAllDay` derives its midnight from this moment through `dayStart`.
    static constexpr long long kNoon = 1797048000000LL;
    demotest::Loopback http;
    // Steps advance this with `+=`, so later steps, `relaunch` and the order-form reads all see
    // the latest moment.
    long long at = kNoon;
    // `relaunch` replays only `n % 4` of each stock's reads, not all of them.
    std::map<std::string, int> looks;  // at each stock's book, which moves its price

    void SetUp() override {
        // Market time and showcase mode are set before the user is added, so the user arrives with
        // both already in place.
        demo->setMarketTime(at);
        demo->setShowcase(true);
        addUser(5, "13812345678");
    }
    // The reply, which must be a success unless `mayFail`.
    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object(),
                  bool mayFail = false) {
        // A failed reply is an EXPECT, not an ASSERT: the test carries on, and the reply is
        // returned for the caller to inspect either way.
        const kit::Json got = http.ask(*server, method, path, std::move(params));
        if (!mayFail) {
            EXPECT_EQ(got["success"], true) << method << " " << path << ": " << got.dump();
        }
        return got;
    }
    Decimal bookPrice(const std::string& code, const char* side) {
        // The read is counted before it is made, so `looks` matches the number of order-form
        // requests even if the reply is bad.
        ++looks[code];
        // Takes the first level of the named side; the steps use "sellPankou" as the ask and
        // "buyPankou" as the bid.
        return amount(ask("GET", "timelyInfo/timelyOrderForm?stockCode=" + code)["data"][side][0]["price"]);
    }
    void order(bool buying, const std::string& code, const Decimal& price, const char* shares) {
        // The price is sent with two decimals, the shares as text, and a six-digit trade password
        // every time.
        ask("POST", buying ? "entrust/createBuy" : "entrust/createSell",
            {{"stockCode", code}, {"entrustShares", shares}, {"entrustPrice", price.toString(2)}, {"tradePassword", "135790"}});
    }
    // The relaunch: the service made again from its file, the market at the
    // same moment and its books looked at as often as before.
    void relaunch() {
        // The service is rebuilt from its file first; the market moment is then reset to `at`, and
        // the book reads are replayed after that.
        restart();
        demo->setMarketTime(at);
        for (const auto& [code, n] : looks)
            for (int i = 0; i < n % 4; ++i) demo->look(code);
    }
    void recharge(const std::string& money, const std::string& loanId = {}) {
        kit::Json params = {{"amount", money}};
        if (!loanId.empty()) params["loanId"] = loanId;
        // Uses `call`, not `ask`, and checks success itself with ASSERT, which ends only this
        // helper on failure, not the test.
        const kit::Json placed = call("POST", "trade/recharge", params);
        ASSERT_EQ(placed["success"], true) << placed.dump();
        const kit::Json id = placed["data"]["order_id"];
        ASSERT_EQ(call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", id}})["success"], true);
        // The three status replies are not checked; only the requests are made.
        for (int i = 0; i < 3; ++i) call("GET", "trade/query_order_status", {{"orderId", id}});
    }
    std::string loanIn(const char* status) {
        const kit::Json list = ask("GET", "loans?status=0,1,3,5,6,7,8");
        for (const auto& l : list["data"]["loans"])
            if (l["status"] == status) return l["id"];
        // On no match a failure is recorded and an empty id is returned, so the test continues
        // with that id.
        ADD_FAILURE() << "no loan in status " << status;
        return {};
    }

    // What every screen reads: my account and home (userIndex), the trading
    // screen (fryPage), the sell list (holding), today's orders and deals, the
    // cancel list, my financing and its history, the warning and add-margin
    // screens, the withdrawal and the recharge form.
    struct Screens {
        kit::Json asset, status, fry, holding, orders, deals, cancels, loans, olds, warn, margin, withdraw, recharge;
    };
    // Each request must succeed; userIndex is asked once and split into the asset block and the
    // standing.
    Screens look() {
        Screens s;
        const kit::Json index = ask("GET", "userIndex")["data"];
        s.asset = index["asset"];
        s.status = index["userAccountStatus"];
        s.fry = ask("GET", "fryPage")["data"];
        s.holding = ask("GET", "holding")["data"];
        s.orders = ask("GET", "entrustsToday", {{"page", 0}})["data"];
        s.deals = ask("GET", "detailsToday", {{"page", 0}})["data"];
        s.cancels = ask("GET", "callBackPage")["data"];
        s.loans = ask("GET", "loans?status=0,1,3,5,6,7,8")["data"];
        s.olds = ask("GET", "loans/olds?status=4,9&page=1")["data"];
        s.warn = ask("GET", "warn")["data"];
        s.margin = ask("GET", "safeMoney2Supplement")["data"];
        s.withdraw = ask("GET", "trade/show_withdraw")["data"];
        s.recharge = ask("GET", "trade/recharge")["data"];
        return s;
    }
    // Packs every screen under its own key, so a single EXPECT_EQ compares them all and its dump
    // shows which screen differs.
    static kit::Json asJson(const Screens& s) {
        return {{"asset", s.asset},     {"status", s.status}, {"fry", s.fry},         {"holding", s.holding},
                {"orders", s.orders},   {"deals", s.deals},   {"cancels", s.cancels}, {"loans", s.loans},
                {"olds", s.olds},       {"warn", s.warn},     {"margin", s.margin},   {"withdraw", s.withdraw},
                {"recharge", s.recharge}};
    }

    // Every figure two screens show alike, and every total against its parts.
    void expectOneAccount(const Screens& s) {
        Decimal positionsValue, positionsProfit, positionsCost, lent;
        for (const auto& p : s.fry["stocks"]) {
            const Decimal value = amount(p["totalValue"]);
            // Exact product, for example 10.05 x 100 = 1005.00.
            EXPECT_EQ(amount(p["currentPrice"]) * amount(p["shares"]), value) << p.dump();
            positionsValue += value;
            positionsProfit += amount(p["accumulatedProfitMoney"]);
            // A position's cost is its value less its `profitMoney`, while the profit total sums
            // `accumulatedProfitMoney`; the home rate below divides one by the other.
            positionsCost += value - amount(p["profitMoney"]);
            // One price everywhere: the position at the market's price, within the day's band.
            const std::string code = p["stockCode"];
            const Decimal match = demo->price(code);
            EXPECT_EQ(amount(p["currentPrice"]), match) << code;
            EXPECT_LE(match, standin::demoLimitUp(code)) << code;
            EXPECT_GE(match, standin::demoLimitDown(code)) << code;
            EXPECT_EQ(p["closeTrading"], standin::demoSuspended(code)) << code;
        }
        // The sell list must equal the trading screen's positions field for field and in the same
        // order.
        EXPECT_EQ(s.holding, s.fry["stocks"]) << "the sell list / the trading screen's positions";
        for (const auto& l : s.loans["loans"])
            if (l["status"] != "0") lent += amount(l["borrowMoney"]);
        Decimal usedQuota, inReview;
        const auto user = users().userWithToken("token-1");
        for (const auto& w : user->withdrawals) {
            // Withdrawals at confirm status 2 or below use up fee-free quota; those at 1 or below
            // are still in review and freeze their arrival amount.
            if (w.confirmStatus <= 2) usedQuota += Decimal::parse(w.freePart);
            if (w.confirmStatus <= 1) inReview += Decimal::parse(w.arrival);
        }
        const Decimal margin = amount(s.loans["totalMargin"]);
        // A margin of 2000 with 1000 used gives 3000; the result never goes below zero.
        const Decimal quota = std::max(Decimal(), margin * Decimal(2) - usedQuota);
        const Decimal available = amount(s.asset["availableMoney"]);
        const Decimal funds = available + amount(s.asset["stockValue"]);
        const Decimal borrowed = amount(s.loans["totalBorrowMoney"]);
        // Available 10000, stock 5000, borrowed 8000, margin 2000 gives 15000 − 10000 = 5000,
        // capped at the available 10000, so 5000.
        const Decimal withdrawable = std::min(available, std::max(Decimal(), funds - borrowed - margin));
        // Borrowing 10000 gives lines of 6000 and 7000; funds of 6500 are "1", and 5999 are "2".
        // With nothing borrowed both lines are zero, so the standing is "0".
        const std::string standing = funds < (borrowed * Decimal::parse("0.6")).floor(2)   ? "2"
                                     : funds < (borrowed * Decimal::parse("0.7")).floor(2) ? "1"
                                                                                          : "0";
        Decimal waitingBuys;
        for (const auto& o : s.orders)
            if (holds(o) && o["type"] == "1") waitingBuys += amount(o["entrustPrice"]) * Decimal(rest(o));
        struct Row {
            const char* figure;
            Decimal shown, agrees;
        };
        // Each row pairs what one screen shows with what must agree with it, and the loop below
        // reports a mismatch by its label.
        const Row rows[] = {
            {"my account 可用余额 / trading available", available, amount(s.fry["availableMoney"])},
            {"my account 冻结资金 / trading frozen", amount(s.asset["frozenMoney"]), amount(s.fry["frozenMoney"])},
            {"冻结资金 / withdrawals in review + what waiting buys hold", amount(s.asset["frozenMoney"]),
             inReview + waitingBuys},
            {"my account 持仓市值 / trading stock value", amount(s.asset["stockValue"]), amount(s.fry["stockValue"])},
            {"trading stock value / its positions", amount(s.fry["stockValue"]), positionsValue},
            {"trading 浮盈 / its positions", amount(s.fry["profit"]), positionsProfit},
            {"home 浮盈 / trading 浮盈", amount(s.asset["profitMoney"]), amount(s.fry["profit"])},
            {"home rate / profit over cost", amount(s.asset["profitRate"]),
             positionsCost.isZero() ? Decimal() : positionsProfit.divide(positionsCost, 4)},
            {"home 总资产 / available + frozen + stock value", amount(s.asset["totalAsset"]),
             available + amount(s.asset["frozenMoney"]) + amount(s.asset["stockValue"])},
            {"my account 借款总额 / my financing 配资总额", amount(s.asset["borrowMoney"]), borrowed},
            {"my financing 配资总额 / its loans lent", borrowed, lent},
            {"warning funds / available + stock value", amount(s.warn["totalMoney"]), funds},
            {"add-margin funds / available + stock value", amount(s.margin["asset"]), funds},
            {"withdrawal available / my account 可用余额", amount(s.withdraw["availableMoney"]), available},
            {"可提现金额 / available beyond the loans and their margin", amount(s.withdraw["canWithdraw"]),
             withdrawable},
            {"withdrawal fee-free quota / twice the margin, less what was used", amount(s.withdraw["freeWithdrawMoney"]),
             quota},
            {"recharge form balance / my account 可用余额", amount(s.recharge["amount"]), available},
        };
        for (const auto& row : rows) EXPECT_EQ(row.shown, row.agrees) << row.figure;
        EXPECT_EQ(s.status, standing) << "home standing / funds against the lines";
        // The count arrives as text and is read as an integer before it is compared with the list
        // length.
        EXPECT_EQ(kit::integerValue(s.loans["totalLoanCount"]), static_cast<long long>(s.loans["loans"].size()));
        EXPECT_FALSE(available.isNegative());
        expectTheDayAdds(s, standing);
    }

    // The day's lists are the account's: a sell holds shares held before
    // today, a deal is in the positions, a waiting order's price has not been
    // reached, the cancel list is the waiting orders, a forced close-out only
    // under the close-out line.
    void expectTheDayAdds(const Screens& s, const std::string& standing) {
        std::map<std::string, kit::Json> positions;
        // Keyed by stock code; a second row for the same code would replace the first.
        for (const auto& p : s.fry["stocks"]) positions[p["stockCode"]] = p;
        std::map<std::string, long long> onSale, boughtToday;
        for (const auto& o : s.orders)
            if (holds(o) && o["type"] == "2") onSale[o["stockCode"]] += rest(o);
        for (const auto& d : s.deals) {
            const std::string code = d["stockCode"];
            // Every deal's money must be its price times its shares exactly.
            EXPECT_EQ(amount(d["businessPrice"]) * amount(d["businessShares"]), amount(d["businessMoney"])) << d.dump();
            if (d["type"] == "1") {
                boughtToday[code] += count(d["businessShares"]);
                EXPECT_TRUE(positions.count(code)) << "a deal no position shows: " << d.dump();
            }
        }
        for (const auto& [code, p] : positions) {
            const long long held = count(p["shares"]);
            // Today's buys cannot be sold today, so shares on sale plus shares bought today must
            // fit in the holding.
            EXPECT_LE(onSale[code] + boughtToday[code], held) << code << ": sells beyond what was held before today";
            // Holding 1400, bought 500 today, 100 on sale: 800 available.
            EXPECT_EQ(count(p["availableShares"]), std::max(0LL, held - onSale[code] - boughtToday[code]))
                << code << " 可用";
        }
        std::vector<std::string> cancellable, listed;
        for (const auto& o : s.orders) {
            const std::string code = o["stockCode"];
            if (o["type"] == "2" && holds(o)) {
                EXPECT_TRUE(positions.count(code)) << "a sell of shares not held: " << o.dump();
            }
            // A forced close-out may appear only in standing "2", and only for a stock still held.
            if (kit::boolValue(o["isForced"])) {
                EXPECT_EQ(standing, "2") << "a forced close-out above the close-out line";
                EXPECT_TRUE(positions.count(code)) << o.dump();
            }
            // Orders being cancelled (3, 4) are not on the cancel list; the expected list keeps
            // the order of today's orders.
            if (!waits(o)) continue;
            cancellable.push_back(o["id"]);
            // A suspended stock's price does not move, so its waiting orders are not checked
            // against it.
            if (standin::demoSuspended(code)) continue;
            const Decimal limit = amount(o["entrustPrice"]), price = demo->price(code);
            if (o["type"] == "1") {
                // The ask is taken as price + 0.01: at a price of 10.00, a buy at 10.01 or more
                // would already have dealt.
                EXPECT_LT(limit, price + Decimal::parse("0.01")) << "a buy the ask has reached: " << o.dump();
            } else {
                EXPECT_GT(limit, price - Decimal::parse("0.01")) << "a sell the bid has reached: " << o.dump();
            }
        }
        for (const auto& o : s.cancels) listed.push_back(o["id"]);
        // The same ids in the same order, not only the same set.
        EXPECT_EQ(listed, cancellable) << "the cancel list / the waiting orders";
    }
};

TEST_F(DemoConsistency, EveryScreenShowsTheSameAccountWhateverTheUserDoes) {
    // Filled by later steps and read by the ones after them, so the steps must run in their listed
    // order.
    std::string smartLoan, depositLoan;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"a new showcase user", [] {}},
        {"the market an hour on", [&] { demo->setMarketTime(at += kHourMs); }},
        {"a buy dealt at the ask", [&] { order(true, "600036", bookPrice("600036", "sellPankou"), "100"); }},
        {"a buy waiting under the bid", [&] { order(true, "601398", bookPrice("601398", "buyPankou"), "500"); }},
        {"a sell dealt at the bid", [&] { order(false, "600000", bookPrice("600000", "buyPankou"), "500"); }},
        {"a sell waiting over the ask", [&] { order(false, "601318", bookPrice("601318", "sellPankou"), "100"); }},
        {"a waiting order of the morning cancelled",
         [&] {
             // Cancels the showcase order E4001, then queries its status twice.
             ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E4001"}});
             for (int i = 0; i < 2; ++i) ask("POST", "entrust/queryWithDrawStatus", {{"id", "4001"}});
         }},
        {"a withdrawal in review", [&] { ask("POST", "trade/withdraw", {{"amount", "1000"}, {"tradePass", "135790"}}); }},
        {"the withdrawal reviewed and paid",
         [&] {
             // The final checks expect the one withdrawal at confirm status 2 after these reads.
             for (int i = 0; i < 3; ++i) ask("GET", "walletRecords", {{"page", 1}});
         }},
        {"a smart loan lent",
         [&] {
             smartLoan = ask("POST", "loans/smart_loan", {{"borrowMoney", "5000"}, {"deadline", "1"}})["data"]["loan"]["id"];
         }},
        {"the smart loan repaid", [&] { ask("PUT", "loans/" + smartLoan + "/repayment"); }},
        {"a loan on a deposit, waiting",
         [&] {
             depositLoan = ask("POST", "loans/recharge_loan", {{"principal", "3000"}, {"lever", "2"}, {"deadline", "2"}})
                               ["data"]["loan"]["id"];
         }},
        {"its margin and interest recharged", [&] { recharge("3100", depositLoan); }},
        {"a trading loan renewed", [&] { ask("POST", "loans/" + loanIn("3") + "/renew_loan", {{"deadline", "1"}}); }},
        {"a trading loan repaid early", [&] { ask("PUT", "loans/" + loanIn("6") + "/repayment"); }},
        {"the market a day's session on", [&] { demo->setMarketTime(at += 3 * kHourMs); }},
        {"the next day", [&] { demo->setMarketTime(at += 21 * kHourMs); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Every step is followed by a full cross-check of all the screens; SCOPED_TRACE names the
        // step in any failure.
        step.act();
        expectOneAccount(look());
    }
    // The withdrawal paid the fee of the fee help: none within twice the margin.
    const auto u = users().userWithToken("token-1");
    // Only the one withdrawal exists; none of the loans or recharges added a withdrawal.
    ASSERT_EQ(u->withdrawals.size(), 1u);
    EXPECT_EQ(u->withdrawals[0].fee, "0.00");
    EXPECT_EQ(u->withdrawals[0].confirmStatus, 2);
}

// The same, its users kept in a file.
class DemoRestart : public DemoConsistency {
protected:
    DemoRestart() : DemoConsistency(true) {}
};

// Quit and relaunch in the middle of a day: every screen reads as it did,
// and what was done is not done again.
TEST_F(DemoRestart, ARestartInTheMiddleOfTheDayChangesNoFigure) {
    // Before the relaunch the account has deals, waiting orders, a cancel, several loans, a
    // recharge and a withdrawal, so every screen has something to carry across.
    demo->setMarketTime(at += kHourMs);
    order(true, "600036", bookPrice("600036", "sellPankou"), "100");
    order(true, "601398", bookPrice("601398", "buyPankou"), "500");
    order(false, "601318", bookPrice("601318", "sellPankou"), "100");
    ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E4001"}});
    for (int i = 0; i < 2; ++i) ask("POST", "entrust/queryWithDrawStatus", {{"id", "4001"}});
    const std::string deposit =
        ask("POST", "loans/recharge_loan", {{"principal", "3000"}, {"lever", "4"}, {"deadline", "1"}})["data"]["loan"]["id"];
    recharge("3000", deposit);
    ask("POST", "loans/smart_loan", {{"borrowMoney", "8000"}, {"deadline", "1"}});
    const std::string renewed = loanIn("3"), repaid = loanIn("6");
    ask("POST", "loans/" + renewed + "/renew_loan", {{"deadline", "1"}});
    ask("PUT", "loans/" + repaid + "/repayment");
    recharge("140");
    ask("POST", "trade/withdraw", {{"amount", "800"}, {"tradePass", "135790"}});
    // The figures are checked before the relaunch too, so a mismatch after it comes from the
    // relaunch and not from the steps.
    const Screens before = look();
    expectOneAccount(before);
    const auto userBefore = users().userWithToken("token-1");

    relaunch();
    const Screens after = look();
    EXPECT_EQ(asJson(after), asJson(before));
    expectOneAccount(after);
    const auto userAfter = users().userWithToken("token-1");
    ASSERT_TRUE(userAfter);
    // Equal counts show that no recharge or withdrawal was replayed by the relaunch.
    EXPECT_EQ(userAfter->recharges.size(), userBefore->recharges.size());
    EXPECT_EQ(userAfter->withdrawals.size(), userBefore->withdrawals.size());
    // What was done stays done: the repaid loan is not repaid again, the
    // cancelled order stays cancelled, the renewed loan keeps its new date.
    EXPECT_EQ(ask("PUT", "loans/" + repaid + "/repayment", kit::Json::object(), true)["success"], false);
    // The refused repayment moved no money.
    EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"], before.asset);
    EXPECT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E4001"}}, true)["success"], false);
    for (const auto& o : after.orders) {
        if (o["id"] == "4001") {
            // Status "5" is cancelled, and a second cancel is refused.
            EXPECT_EQ(o["status"], "5");
        }
    }
    // The renewed loan reads status "5" after the relaunch.
    EXPECT_EQ(ask("GET", "loans/" + renewed)["data"]["status"], "5");
    // The next order is numbered after those kept.
    order(true, "601398", bookPrice("601398", "buyPankou"), "100");
    std::set<std::string> ids;
    const kit::Json orders = ask("GET", "entrustsToday", {{"page", 0}});
    // `insert` returns false on a repeated id, so a new order that reused a kept number fails
    // here.
    for (const auto& o : orders["data"]) EXPECT_TRUE(ids.insert(o["id"]).second) << o.dump();
}

// A waiting order the price reached is dealt and kept, whichever screen's
// figures saw it first.
TEST_F(DemoRestart, ADealThePriceMadeIsKept) {
    const Decimal bid = bookPrice("601398", "buyPankou");
    order(true, "601398", bid, "500");
    // Steps the market until the ask (price + 0.01) falls to the bid or six hours pass; nothing
    // here asserts that the price actually came down.
    while (at < kNoon + 6 * kHourMs && demo->price("601398") + Decimal::parse("0.01") > bid)
        demo->setMarketTime(at += standin::kDemoPriceStepMs);
    const kit::Json before = ask("GET", "userIndex")["data"];
    relaunch();
    // The home figures after the relaunch must equal those read before it, with the deal already
    // included.
    EXPECT_EQ(ask("GET", "userIndex")["data"], before);
    std::string status;
    for (const auto& o : demo->account("token-1").orders)
        if (o["entrustPrice"] == bid.toString(2) && o["stockCode"] == "601398") status = o["status"];
    // "8" is dealt; if no such order is found the status stays empty and the check fails.
    EXPECT_EQ(status, "8");
}

// The standings of the window's numbers follow from their figures too, and
// hold all day as the prices wander, whenever the account was made: 0001 under
// its warning line, 0002 under its close-out line, any other well above with
// money to withdraw.
TEST_F(DemoConsistency, EachStandingHoldsAllDay) {
    struct Case {
        const char* cell;
        const char* status;
    };
    const long long midnight = standin::DemoService::dayStart(kNoon);
    for (const Case& c : {Case{"13800000001", "1"}, Case{"13800000002", "2"}, Case{"13812345678", "0"}}) {
        // Each number is made once early and once late in the day, and its standing must not
        // depend on when it was made.
        for (const long long made : {midnight + 3 * kHourMs, midnight + 20 * kHourMs}) {
            SCOPED_TRACE(std::string(c.cell) + " made at " + std::to_string(made));
            standin::DemoUsers::User u;
            u.cell = c.cell;
            u.token = "token-1";
            make({});
            // As in SetUp, the market moment and showcase mode are set before the user is added.
            demo->setMarketTime(made);
            demo->setShowcase(true);
            users().addUser(u);
            // Steps of 31 minutes sample 47 moments, 0 to 1426 minutes after midnight, so the
            // samples drift across the half hours.
            for (long long moment = midnight; moment < midnight + 24 * kHourMs; moment += 31 * 60 * 1000LL) {
                demo->setMarketTime(moment);
                const auto f = demo->figures("token-1");
                ASSERT_EQ(f.status, c.status) << moment;
                if (c.status == std::string("0")) {
                    ASSERT_GT(f.withdrawable, Decimal(1000)) << moment;
                } else {
                    ASSERT_TRUE(f.withdrawable.isZero()) << moment;
                }
            }
            // Only the early-made account has its screens checked.
            if (made != midnight + 3 * kHourMs) continue;  // the screens once a standing
            demo->setMarketTime(made);
            const Screens s = look();
            expectOneAccount(s);
            // One order in each status the lists show, the forced close-out only under the close-out line.
            std::set<std::string> statuses;
            bool forced = false;
            for (const auto& o : s.orders) {
                statuses.insert(o["status"]);
                forced = forced || kit::boolValue(o["isForced"]);
                // Every showcase order was created between midnight and the moment the account was
                // made.
                EXPECT_LE(count(o["createdAt"]), made) << o.dump();
                EXPECT_GE(count(o["createdAt"]), midnight) << o.dump();
            }
            // Exactly the ten statuses 0 to 9; a missing or extra status fails.
            EXPECT_EQ(statuses, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
            // A forced close-out appears exactly when the standing is "2".
            EXPECT_EQ(forced, c.status == std::string("2"));
        }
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
        for (long long moment : {kNoon, kNoon + 3 * kHourMs}) {
            // The price stays within the day's band both at noon and three hours later.
            const Decimal price = standin::demoPrice(code, moment);
            ASSERT_LE(price, standin::demoLimitUp(code)) << code;
            ASSERT_GE(price, standin::demoLimitDown(code)) << code;
        }
        const Decimal close = standin::demoPreviousClose(code);
        if (close >= Decimal(3) && close <= Decimal(100)) ++usual;
        // `close * 100` is the cost of a lot of 100 shares.
        if (close * Decimal(100) <= Decimal::parse("12860.50")) ++affordable;
    }
    // At least 90% is checked by cross-multiplying to avoid division: 400 stocks need 360.
    EXPECT_GE(usual * 10, stocks.size() * 9);
    EXPECT_GE(affordable * 10, stocks.size() * 9);
    // The showcase orders of "token-1" must also be priced within their own stock's band.
    for (const auto& o : demo->account("token-1").orders) {
        const std::string code = o["stockCode"];
        const Decimal price = amount(o["entrustPrice"]);
        EXPECT_LE(price, standin::demoLimitUp(code)) << code;
        EXPECT_GE(price, standin::demoLimitDown(code)) << code;
    }
}

}  // namespace
