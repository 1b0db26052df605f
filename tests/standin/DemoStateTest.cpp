#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "DemoFixture.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"

namespace {

using demotest::DemoFixture;
using demotest::kCard;
using demotest::kIdentity;

// A service whose users live in a file of a fresh folder.
class DemoState : public DemoFixture {
protected:
    DemoState() : DemoFixture(makeFolder() + "/standin-users.json") {
        dir_ = std::filesystem::path(users().stateFile()).parent_path();
    }
    ~DemoState() override {
        demo.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string path() const { return dir_ + "/standin-users.json"; }
    void restart() { make(path()); }
    std::string fileText() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static std::string makeFolder() {
        char pattern[] = "/tmp/marvolt-standin-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("no temporary folder");
        return made;
    }
    std::string dir_;
};

TEST_F(DemoState, ASignedUpUserIsStillKnownAfterARestart) {
    const kit::Json started = call("POST", "user/start", {{"cell", "13800000005"}}, "");
    const kit::Json signedUp = call("POST", "user/verify",
                                    {{"cell", "13800000005"}, {"bizCode", started["bizCode"]}, {"userInput", "246810"}},
                                    "");
    const std::string token = signedUp["data"]["api_token"];
    call("POST", "user/set_nick", {{"nick", "阿强"}}, token);
    call("POST", "user/set_password", {{"password", "135790"}}, token);
    call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}}, token);
    const kit::Json sent = call("POST", "user/bind_card", {{"province", "浙江省"}, {"city", "杭州市"}, {"cardNo", kCard},
                                                           {"cell", "13900000009"}, {"channelCode", "BOC"}},
                                token);
    call("POST", "user/verify_bind", {{"orderId", sent["data"]["order_id"]}, {"code", "246810"}}, token);
    const kit::Json placed = call("POST", "trade/recharge", {{"amount", "500"}}, token);
    call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}}, token);
    for (int i = 0; i < 3; ++i)
        call("GET", "trade/query_order_status", {{"orderId", placed["data"]["order_id"]}}, token);

    restart();
    const auto u = users().userWithToken(token);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->cell, "13800000005");
    EXPECT_EQ(u->nick, "阿强");
    EXPECT_EQ(u->name, "张三");
    EXPECT_TRUE(u->tradePassword.matches("135790"));
    EXPECT_TRUE(demo->hasAccount(token));
    // The token works as before, and the number signs in as a known one.
    const kit::Json entry = call("GET", "trade/recharge", {}, token);
    EXPECT_EQ(entry["next_step"], 6);
    EXPECT_EQ(entry["data"]["amount"], "500.00");
    EXPECT_EQ(entry["data"]["bankName"], "中国银行");
    EXPECT_EQ(call("GET", "walletRecords", {{"page", 1}}, token)["data"]["data"].size(), 1u);
    EXPECT_EQ(call("POST", "user/start", {{"cell", "13800000005"}}, "")["bizCode"], 1002);
    const kit::Json again = call("POST", "user/verify", {{"cell", "13800000005"}, {"bizCode", 1002}, {"userInput", "246810"}}, "");
    EXPECT_EQ(again["data"]["api_token"], token);
    // A reset still checks the identity number on record.
    const kit::Json sms = call("POST", "user/update_password_sms", {}, token);
    call("POST", "user/update_verify", {{"bizCode", sms["bizCode"]}, {"userInput", "246810"}}, token);
    EXPECT_EQ(call("POST", "user/verify_id_card", {{"idCard", kIdentity}}, token)["success"], true);
}

TEST_F(DemoState, TheFileIsTheOwnersAloneAndHoldsNoSecretInClear) {
    addUser(5);
    const kit::Json placed = call("POST", "trade/recharge", {{"amount", "5000"}});
    call("POST", "trade/verify_recharge",
         {{"code", "246810"}, {"orderId", placed["data"]["order_id"]}, {"tradePassword", "135790"}});
    struct stat st{};
    ASSERT_EQ(::stat(path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = fileText();
    EXPECT_NE(text.find("13800000001"), std::string::npos);
    for (const std::string& secret : {std::string("135790"), kIdentity, kCard, std::string("246810")})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Written whole each time: no temporary file is left beside it.
    std::size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path())) {
        ++files;
        EXPECT_EQ(e.path().filename(), "standin-users.json");
    }
    EXPECT_EQ(files, 1u);
}

TEST_F(DemoState, ACorruptFileStartsEmptyAndIsKeptAside) {
    addUser(2);
    for (const std::string& junk : {std::string("{\"users\": [ {\"cell\""), std::string("[1, 2]"),
                                    std::string("\xff\xfe"), std::string("{\"users\": \"none\"}")}) {
        SCOPED_TRACE(junk);
        demo.reset();
        std::ofstream(path()) << junk;
        restart();
        EXPECT_FALSE(users().userWithToken("token-1"));
        EXPECT_TRUE(std::filesystem::exists(path() + ".corrupt"));
        EXPECT_EQ(call("GET", "trade/recharge")["success"], false);
    }
    // The next change writes a good file again.
    addUser(2);
    restart();
    EXPECT_TRUE(users().userWithToken("token-1"));
}

TEST_F(DemoState, OddEntriesOfAGoodFileAreSkipped) {
    demo.reset();
    std::ofstream(path()) << R"({"version": 1, "users": [
        {"cell": "13800000001", "token": "token-1", "nick": "阿强", "money": {"availableMoney": "12.50"}},
        {"cell": "13800000001", "token": "token-9"},
        {"cell": "bad", "token": "token-2"},
        {"cell": "13800000003"},
        42
    ]})";
    restart();
    EXPECT_TRUE(users().userWithToken("token-1"));
    for (const char* gone : {"token-9", "token-2"}) EXPECT_FALSE(users().userWithToken(gone)) << gone;
    EXPECT_FALSE(users().user("13800000003"));
    const kit::Json entry = call("GET", "trade/recharge");
    EXPECT_EQ(entry["next_step"], 3);
    EXPECT_EQ(entry["data"]["amount"], "12.50");
}

// What the user did with the money is the user's: the holdings, the day's
// orders and the withdrawals come back after a restart with the figures they make.
TEST_F(DemoState, HoldingsOrdersAndWithdrawalsAreKeptWithTheUser) {
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    auto ask = [&](const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        kit::Json got;
        client.send({method, server->url(path), {{"api_token", "token-1"}}, std::move(params)},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    };
    const long long noon = 1797048000000LL;
    addUser(5);
    auto a = demo->account("token-1");
    a.availableMoney = "20000.00";
    demo->addAccount(a);
    demo->setMarketTime(noon);
    const kit::Json book = ask("GET", "timelyInfo/timelyOrderForm?stockCode=600036")["data"];
    const std::string askPrice = book["sellPankou"][0]["price"];
    const std::string bidPrice = book["buyPankou"][0]["price"];
    ASSERT_EQ(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "200"},
                                                 {"entrustPrice", askPrice}, {"tradePassword", "135790"}})["success"],
              true);
    ASSERT_EQ(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "100"}, {"entrustPrice", bidPrice}})
                  ["success"],
              true);
    ASSERT_EQ(ask("POST", "trade/withdraw", {{"amount", "1000"}, {"tradePass", "135790"}})["success"], true);
    const kit::Json before = ask("GET", "userIndex")["data"]["asset"];
    const kit::Json ordersBefore = ask("GET", "entrustsToday")["data"];

    restart();
    demo->setMarketTime(noon);
    ask("GET", "timelyInfo/timelyOrderForm?stockCode=600036");  // the one look taken before
    EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"], before);
    EXPECT_EQ(ask("GET", "entrustsToday")["data"], ordersBefore);
    EXPECT_EQ(ask("GET", "holding")["data"][0]["shares"], "200");
    const kit::Json records = ask("GET", "walletRecords", {{"page", 1}})["data"]["data"];
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["money"], "1000.00");
    EXPECT_EQ(records[0]["tradeType"], 2);
    // The next day the waiting order has lapsed and holds nothing.
    demo->setMarketTime(noon + 24 * 3600 * 1000LL);
    const kit::Json nextDay = ask("GET", "userIndex")["data"]["asset"];
    EXPECT_EQ(nextDay["frozenMoney"], "1000.00");  // the withdrawal alone
    EXPECT_EQ(ask("GET", "holding")["data"][0]["shares"], "200");
}

// A file of the first version kept a showcase wallet's stock value without
// its shares: the wallet comes back with the showcase's shares.
TEST_F(DemoState, AShowcaseWalletOfTheFirstVersionGetsItsShares) {
    demo.reset();
    std::ofstream(path()) << R"({"version": 1, "users": [
        {"cell": "13800000005", "token": "token-1", "money": {"availableMoney": "12860.50", "stockValue": "68342.17",
                                                              "borrowMoney": "60000.00", "profitMoney": "3421.36"}},
        {"cell": "13800000006", "token": "token-2", "money": {"availableMoney": "100.00", "stockValue": "0.00"}}
    ]})";
    restart();
    EXPECT_EQ(demo->account("token-1").holdings.size(), 4u);
    EXPECT_EQ(demo->account("token-1").availableMoney, "12860.50");
    EXPECT_EQ(demo->account("token-1").borrowMoney, "0.00");
    EXPECT_TRUE(demo->account("token-2").holdings.empty());
}

}  // namespace
