// The cancel desk of the demo market: pending orders, cancels confirmed after
// a few status queries, one never confirmed, forced orders refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

// Each test gets its own stub server and demo service, with one account "tok" holding 50000.00,
// and reaches them over loopback. Members are built in declaration order, so server exists before
// demo, which is made from it, and demo is destroyed first.
class DemoOrders : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    standin::StubServer server;
    standin::DemoService demo{server};

    void SetUp() override {
        standin::DemoService::Account a;
        a.token = "tok";
        a.availableMoney = "50000.00";
        demo.addAccount(a);
    }
    // Sends one request, then runs the loop until idle so the reply callback has filled got before
    // it returns; with no reply, got stays null.
    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object(),
                  const std::string& token = "tok") {
        kit::Json got;
        client.send({method, server.url(path), {{"api_token", token}}, std::move(params)},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    }
    // Finds a pending order by its entrustNo in the cancel list. It returns null when the order is
    // absent, which is how a confirmed cancel is detected.
    kit::Json orderNumbered(const std::string& no) {
        const kit::Json list = ask("GET", "callBackPage");
        for (const auto& o : list["data"])
            if (o["entrustNo"] == no) return o;
        return nullptr;
    }
    // Each call counts as one status query, and confirmation depends on how many queries follow
    // the cancel, so tests call this a set number of times.
    kit::Json status(const kit::Json& id) { return ask("POST", "entrust/queryWithDrawStatus", {{"id", id}}); }
};

TEST_F(DemoOrders, PendingOrdersCarryWhatTheCancelListShows) {
    const kit::Json list = ask("GET", "callBackPage");
    ASSERT_EQ(list["success"], true);
    ASSERT_GE(list["data"].size(), 3u);
    for (const auto& o : list["data"]) {
        for (const char* key : {"id", "entrustNo", "stockName", "entrustPrice", "entrustShares", "type"})
            EXPECT_FALSE(o[key].get<std::string>().empty()) << key;
    }
    // An unknown token gets success false, not the list.
    EXPECT_EQ(ask("GET", "callBackPage", {}, "nobody")["success"], false);
}

TEST_F(DemoOrders, ACancelIsConfirmedAfterAFewQueriesAndLeavesTheList) {
    const kit::Json order = orderNumbered("E9001");
    ASSERT_TRUE(order.is_object());
    EXPECT_EQ(status(order["id"])["data"], false);  // nothing asked yet
    ASSERT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E9001"}})["success"], true);
    // The first query after the cancel still answers false; the second confirms it, and later
    // queries stay true.
    EXPECT_EQ(status(order["id"])["data"], false);
    EXPECT_EQ(status(order["id"])["data"], true);
    EXPECT_EQ(status(order["id"])["data"], true);
    EXPECT_TRUE(orderNumbered("E9001").is_null());
    // Once confirmed, the order is off the list, so cancelling it again is refused.
    EXPECT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E9001"}})["success"], false);
}

TEST_F(DemoOrders, OneCancelIsNeverConfirmed) {
    const kit::Json order = orderNumbered("E9004");
    ASSERT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E9004"}})["success"], true);
    // E9004 answers false to every one of 25 queries after its cancel was accepted.
    for (int i = 0; i < 25; ++i) ASSERT_EQ(status(order["id"])["data"], false);
}

TEST_F(DemoOrders, RefusedCancels) {
    const struct {
        const char* no;
        const char* message;
    } cases[] = {{"E9003", "强制平仓委托不能撤单"}, {"E0000", "委托不存在"}, {"", "委托不存在"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        const kit::Json reply = ask("POST", "entrust/createCancel", {{"tradeEntrustNo", c.no}});
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], c.message);
    }
}

}  // namespace
