#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Json.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"
#include "standin/DemoStore.h"
#include "standin/DemoUsers.h"
#include "standin/StubServer.h"

namespace {

namespace fs = std::filesystem;

// A moment of a trading day the market is held at, on both sides of a restart.
constexpr long long kNoon = 1797048000000LL;

struct DataFolder {
    demotest::TempFolder folder;
    DataFolder() { fs::create_directory(data()); }
    std::string data() const { return folder.path() + "/data"; }
};

// The demo service with its file in a folder of its own, whose disk can be
// made to refuse every write: the folder is put away and a file takes its
// name, so no temporary file can be made there (whoever runs the test, root
// included).
class DemoDurable : protected DataFolder, public demotest::DemoFixture {
protected:
    DemoDurable() : DemoFixture(data() + "/standin-users.json") { demo->setMarketTime(kNoon); }
    ~DemoDurable() override { demo.reset(); }
    std::string path() const { return data() + "/standin-users.json"; }

    void breakDisk() {
        fs::rename(data(), data() + "-away");
        std::ofstream(data()) << "not a folder";
    }
    void mendDisk() {
        fs::remove(data());
        fs::rename(data() + "-away", data());
    }
    void restart() {
        make(path());
        demo->setMarketTime(kNoon);
    }
    kit::Json ask(const std::string& method, const std::string& route, kit::Json params = kit::Json::object(),
                  const std::string& token = "token-1") {
        return http.ask(*server, method, route, std::move(params), token);
    }
    kit::Json buy() {
        return ask("POST", "entrust/createBuy",
                   {{"stockCode", "600000"}, {"entrustShares", "100"},
                    {"entrustPrice", standin::demoLimitDown("600000").toString(2)}, {"tradePassword", "135790"}});
    }
    // What the user reads of the account: its assets, today's orders, its nickname.
    kit::Json seen() {
        return {{"asset", ask("GET", "userIndex")["data"]["asset"]},
                {"orders", ask("GET", "entrustsToday")["data"]},
                {"nick", users().userWithToken("token-1")->nick}};
    }

    demotest::Loopback http;
};

// A change whose write failed is answered as a failure, in the service's own
// words, and is undone: the account reads as before, and after a restart from
// the file nothing of it is there. Once the disk takes writes again, the same
// change is answered as done and kept.
TEST_F(DemoDurable, AChangeWhoseWriteFailedIsRefusedAndUndone) {
    addUser(3);
    demo->change("token-1", [](standin::DemoService::Account& a) { a.availableMoney = "50000.00"; });
    users().flush();
    const kit::Json before = seen();
    ASSERT_EQ(before["asset"]["availableMoney"], "50000.00");

    struct Case {
        const char* name;
        std::function<kit::Json()> send;
    };
    const Case cases[] = {
        {"an order", [this] { return buy(); }},
        {"a nickname", [this] { return ask("POST", "user/set_nick", {{"nick", "阿明"}}); }},
        {"a new user", [this] {
             ask("POST", "user/start", {{"cell", "13800000009"}}, "");
             return ask("POST", "user/verify", {{"cell", "13800000009"}, {"userInput", "246810"}, {"bizCode", 1001}}, "");
         }},
    };
    breakDisk();
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::Json reply = c.send();
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], standin::DemoService::kCannotSave);
        EXPECT_EQ(seen(), before);
    }
    EXPECT_FALSE(users().user("13800000009"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);

    demo.reset();
    mendDisk();
    restart();
    EXPECT_EQ(seen(), before);
    EXPECT_FALSE(users().user("13800000009"));

    const kit::Json placed = buy();
    EXPECT_EQ(placed["success"], true);
    EXPECT_EQ(placed["message"], "委托已提交");
    restart();
    const kit::Json orders = seen()["orders"];
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0]["id"], placed["data"]["id"]);
}

// A file of `users` accounts, each with a day's worth of orders, as the
// service writes it: its load takes a while.
std::string largeFile(int users) {
    std::string out = "{\"counter\":0,\"users\":[";
    for (int i = 0; i < users; ++i) {
        kit::Json orders = kit::Json::array();
        for (int o = 0; o < 20; ++o)
            orders.push_back({{"id", std::to_string(5001 + o)}, {"stockCode", "600000"}, {"stockName", "浦发银行"},
                              {"entrustNo", "E" + std::to_string(5001 + o)}, {"entrustPrice", "9.00"},
                              {"type", "1"}, {"status", "5"}, {"entrustShares", "100"}, {"businessShares", "0"},
                              {"businessPrice", ""}, {"exchangeType", "上海A股"}, {"isForced", false},
                              {"createdAt", std::to_string(kNoon)}, {"updatedAt", std::to_string(kNoon)}});
        const kit::Json user = {{"cell", std::to_string(13800000000LL + i)},
                                {"token", "token-" + std::to_string(i)},
                                {"nick", "客户"},
                                {"money", {{"availableMoney", "5000.00"}, {"frozenMoney", "0.00"}}},
                                {"orders", std::move(orders)}};
        out += (i ? ",\n" : "\n") + user.dump();
    }
    return out + "\n],\"version\":3}\n";
}

// Requests that come while a large file loads are told the service is
// starting; none reaches a half-built service (none is told to sign in, none
// crashes it), and the first answers already follow the settings given.
TEST(DemoStart, RequestsDuringTheLoadWaitForTheWholeService) {
    demotest::TempFolder folder;
    const std::string file = folder.path() + "/standin-users.json";
    std::ofstream(file) << largeFile(150);
    standin::StubServer server;
    std::mutex mutex;
    std::vector<std::string> wrong;
    std::atomic<int> starting{0};
    auto client = [&](bool signIn) {
        httplib::Client http("127.0.0.1", server.port());
        int answered = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (answered < 3 && std::chrono::steady_clock::now() < end) {
            auto res = signIn ? http.Post("/user/start", httplib::Params{{"cell", "13900000001"}})
                              : http.Get("/userIndex", httplib::Headers{{"api_token", "token-7"}});
            if (!res) continue;
            const kit::Json reply = kit::Json::parse(res->body, nullptr, false);
            if (res->status == 404) continue;  // not a route yet: nothing served
            if (reply.value("message", "") == standin::DemoService::kStarting) {
                ++starting;
                continue;
            }
            const bool good = signIn ? reply.value("success", false)
                                     : reply.value("success", false) &&
                                           reply["data"]["asset"]["availableMoney"] == "5000.00";
            if (!good) {
                std::lock_guard lock(mutex);
                wrong.push_back(res->body);
            }
            ++answered;
        }
    };
    std::vector<std::thread> clients;
    for (const bool signIn : {false, true, false, true}) clients.emplace_back(client, signIn);
    {
        standin::DemoService demo(server, standin::DemoService::Settings{.stateFile = file, .smsCode = "135246"});
        for (auto& c : clients) c.join();
        EXPECT_EQ(demo.users().pendingCode("13900000001"), "135246");
    }
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    // The load is long enough for the clients to meet it (not a condition of soundness).
    RecordProperty("starting", starting.load());
}

}  // namespace
