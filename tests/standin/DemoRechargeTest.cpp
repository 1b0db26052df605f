#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Decimal.h"

namespace {

using demotest::DemoFixture;

class DemoRecharge : public DemoFixture {
protected:
    void SetUp() override { addUser(5); }

    kit::Json order(const std::string& amount) { return call("POST", "trade/recharge", {{"amount", amount}}); }
    // Ordered and confirmed; the order id.
    std::string recharge(const std::string& amount, const std::string& password = {}) {
        // `EXPECT` rather than `ASSERT`, so a refused order still goes on to the confirmation and
        // its failure is reported there too.
        kit::Json placed = order(amount);
        EXPECT_EQ(placed["success"], true) << placed.dump();
        kit::Json params = {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}};
        // `tradePassword` is sent only when given, so the orders below the password threshold
        // confirm with the code alone.
        if (!password.empty()) params["tradePassword"] = password;
        const kit::Json confirmed = call("POST", "trade/verify_recharge", params);
        EXPECT_EQ(confirmed["success"], true) << confirmed.dump();
        return placed["data"]["order_id"].get<std::string>();
    }
    // Each query is one step of the order, so `n` decides how far it gets: 2 leaves it pending, 3
    // or more reach its settled status.
    std::vector<long long> polls(const std::string& orderId, int n) {
        std::vector<long long> statuses;
        for (int i = 0; i < n; ++i)
            statuses.push_back(kit::integerValue(
                call("GET", "trade/query_order_status", {{"orderId", orderId}})["data"]["trade_status"]));
        return statuses;
    }
    std::string balance() { return call("GET", "trade/recharge")["data"]["amount"].get<std::string>(); }
};

// The last two digits of the whole yuan choose the outcome, so a number pad reaches every one.
TEST_F(DemoRecharge, AnOrderIsPendingTwiceThenSettlesByItsLastYuan) {
    struct Case {
        const char* amount;
        std::vector<long long> statuses;
        const char* balance;
    };
    // The balance runs on across the cases: 100 settles; 244 fails and adds nothing; 340 arrives
    // in part, 170, making 270.00; 200.44 makes 470.44; 1234.5 makes 1704.94.
    const Case cases[] = {
        {"100", {3, 3, 1, 1}, "100.00"},
        {"244", {3, 3, 2, 2}, "100.00"},      // fails: nothing arrives
        {"340", {3, 3, 4, 4}, "270.00"},      // partly: half arrives
        {"200.44", {3, 3, 1, 1}, "470.44"},   // the cents choose nothing
        {"1234.5", {3, 3, 1, 1}, "1704.94"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(polls(recharge(c.amount), 4), c.statuses);
        EXPECT_EQ(balance(), c.balance);
    }
}

// The result, the balance and the record say what arrived: half of an order
// that went through in part; only such an order's result names the money. A
// failed order's record names the amount asked for.
TEST_F(DemoRecharge, ResultBalanceAndRecordSayWhatArrived) {
    struct Case {
        const char* amount;
        kit::Json result;  // the settled status's money
        const char* recorded;
        const char* risen;
    };
    const Case cases[] = {{"340", "170.00", "170.00", "170.00"},
                          {"1040.5", "520.25", "520.25", "520.25"},
                          {"300", kit::Json(), "300.00", "300.00"},
                          {"344", kit::Json(), "344.00", "0.00"},
                          {"300.40", kit::Json(), "300.40", "300.40"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const kit::Decimal before = kit::Decimal::parse(balance());
        const std::string id = recharge(c.amount);
        // Two queries leave the order pending, so the next query is the first that returns its
        // settled status.
        polls(id, 2);
        const kit::Json settled = call("GET", "trade/query_order_status", {{"orderId", id}})["data"];
        // `money` is absent on a full success and on a failure, so a missing key compares as null.
        EXPECT_EQ(settled.contains("money") ? settled["money"] : kit::Json(), c.result);
        EXPECT_EQ(call("GET", "walletRecords", {{"page", 1}})["data"]["data"][0]["money"], c.recorded);
        EXPECT_EQ((kit::Decimal::parse(balance()) - before).toString(2), c.risen);
    }
}

TEST_F(DemoRecharge, TheCodeConfirmsAnOrderOnceAndAnUnconfirmedOrderStaysWaiting) {
    const kit::Json placed = order("100");
    ASSERT_EQ(placed["success"], true);
    const std::string id = placed["data"]["order_id"];
    EXPECT_EQ(placed["data"]["needVerifyPassword"], false);
    // The code the fixture sends is the one the users store holds for this order.
    EXPECT_EQ(users().rechargeCode(id), "246810");
    // Without a confirmation the status stays 0, however often it is queried.
    EXPECT_EQ(polls(id, 3), (std::vector<long long>{0, 0, 0}));

    EXPECT_EQ(call("POST", "trade/verify_recharge", {{"code", "000000"}, {"orderId", id}})["message"],
              "验证码错误，请重新输入");
    EXPECT_EQ(call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", "R0"}})["message"], "订单不存在");
    const kit::Json ok = call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", id}});
    EXPECT_EQ(ok["success"], true);
    EXPECT_EQ(ok["data"]["order_id"], id);
    // A confirmed order cannot be confirmed a second time with the same code.
    EXPECT_EQ(call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", id}})["success"], false);
    // Another user's order is not found.
    addBareUser("13800000002", "token-2");
    EXPECT_EQ(call("GET", "trade/query_order_status", {{"orderId", id}}, "token-2")["message"], "订单不存在");
}

TEST_F(DemoRecharge, LargeOrdersAskForTheTradePassword) {
    const kit::Json placed = order("5000");
    EXPECT_EQ(placed["data"]["needVerifyPassword"], true);
    const std::string id = placed["data"]["order_id"];
    // Code 12000 asks for the password; the order stays open, so the same code can be tried again.
    const kit::Json asked = call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", id}});
    EXPECT_EQ(asked["success"], false);
    EXPECT_EQ(asked["code"], 12000);
    const kit::Json wrong =
        call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", id}, {"tradePassword", "000000"}});
    EXPECT_EQ(wrong["code"], 12002);
    // The same code goes through with the right password.
    EXPECT_EQ(call("POST", "trade/verify_recharge",
                   {{"code", "246810"}, {"orderId", id}, {"tradePassword", "135790"}})["success"],
              true);
    // The password threshold is 5000: one cent below it needs none.
    EXPECT_EQ(order("4999.99")["data"]["needVerifyPassword"], false);
}

TEST_F(DemoRecharge, OrdersOutsideTheLimitsOrMalformedAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "请输入正确的金额"},      {"abc", "请输入正确的金额"}, {"0", "请输入正确的金额"},
        {"-100", "请输入正确的金额"},  {"100.123", "请输入正确的金额"}, {"12abc", "请输入正确的金额"},
        {"100.", "请输入正确的金额"},  {"99.99", "单笔充值不少于100元"}, {"50000.01", "单笔充值不多于50000元"},
    };
    for (const auto& [amount, message] : cases) EXPECT_EQ(order(amount)["message"], message) << amount;
    // The bank's daily ceiling counts what was paid today, failures aside.
    recharge("30000", "135790");
    polls(recharge("19944", "135790"), 3);
    recharge("20000", "135790");
    // The per-order minimum is reported before the daily ceiling is checked.
    EXPECT_EQ(order("0.01")["message"], "单笔充值不少于100元");
    EXPECT_EQ(order("100")["message"], "超出单日充值上限50000元");
}

TEST_F(DemoRecharge, AnIncompleteAccountCannotOrder) {
    // A user holding only a cell and a token has none of the account details an order needs.
    standin::DemoUsers::User fresh;
    fresh.cell = "13800000003";
    fresh.token = "token-3";
    users().addUser(fresh);
    EXPECT_EQ(call("POST", "trade/recharge", {{"amount", "100"}}, "token-3")["message"], "请先完善账户信息");
}

TEST_F(DemoRecharge, WalletRecordsPageTheConfirmedRechargesNewestFirst) {
    std::vector<std::string> ids;
    // Amounts 100 to 111; none is queried except the last, so the other eleven stay pending
    // (status 3).
    for (int i = 0; i < 12; ++i) ids.push_back(recharge(std::to_string(100 + i)));
    order("999");  // never confirmed: no record
    // The newest order (111) is queried three times, which settles it at status 1.
    polls(ids[11], 3);

    const kit::Json first = call("GET", "walletRecords", {{"page", 1}});
    EXPECT_EQ(first["success"], true);
    // Ten records a page: twelve confirmed recharges leave a second page, and the unconfirmed 999
    // adds no record.
    EXPECT_EQ(first["data"]["hasNext"], true);
    EXPECT_EQ(first["data"]["page"], 1);
    ASSERT_EQ(first["data"]["data"].size(), 10u);
    const kit::Json newest = first["data"]["data"][0];
    EXPECT_EQ(newest["tradeType"], 1);
    EXPECT_EQ(newest["tradeStatus"], 1);
    EXPECT_EQ(newest["money"], "111.00");
    EXPECT_EQ(newest["bankName"], "招商银行");
    EXPECT_EQ(newest["bankCardTailNumber"].get<std::string>().size(), 4u);
    EXPECT_TRUE(newest["createdAt"].is_number());
    EXPECT_EQ(first["data"]["data"][1]["tradeStatus"], 3);

    const kit::Json second = call("GET", "walletRecords", {{"page", 2}});
    EXPECT_EQ(second["data"]["hasNext"], false);
    ASSERT_EQ(second["data"]["data"].size(), 2u);
    EXPECT_EQ(second["data"]["data"][1]["money"], "100.00");
    EXPECT_TRUE(call("GET", "walletRecords", {{"page", 3}})["data"]["data"].empty());
    // A page that is not a number is read as page 1.
    EXPECT_EQ(call("GET", "walletRecords", {{"page", "x"}})["data"]["page"], 1);
}

}  // namespace
