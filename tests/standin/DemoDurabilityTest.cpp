#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Json.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"
#include "standin/DemoStore.h"
#include "standin/DemoUsers.h"
#include "standin/DemoWallet.h"
#include "standin/StubServer.h"

namespace {

namespace fs = std::filesystem;

// A moment of a trading day the market is held at, on both sides of a restart.
constexpr long long kNoon = 1797048000000LL;

// The disk under the service's file: it counts the writes, and can be made to
// fail every third one from now on (a disk that fails now and then), or every
// one after the next, or to hold the next one until it is let go and then fail it.
struct Disk {
    enum class Fails { Never, EveryThird, AfterTheNext };
    std::atomic<int> writes{0};
    void make(Fails f) {
        since = writes.load();
        fails = f;
    }
    void holdAndFailTheNext(std::shared_future<void> letGo) {
        std::lock_guard lock(mutex);
        held = std::move(letGo);
    }
    bool write(const std::string& path, const std::string& bytes) {
        std::shared_future<void> hold;
        {
            std::lock_guard lock(mutex);
            hold = std::exchange(held, {});
        }
        if (hold.valid()) {
            hold.wait();
            ++writes;
            return false;
        }
        const int n = ++writes - since;
        if ((fails == Fails::EveryThird && n % 3 == 0) || (fails == Fails::AfterTheNext && n > 1)) return false;
        return standin::writeStateFile(path, bytes);
    }

private:
    std::atomic<Fails> fails{Fails::Never};
    std::atomic<int> since{0};
    std::mutex mutex;
    std::shared_future<void> held;
};

struct DataFolder {
    demotest::TempFolder folder;
    Disk disk;
    DataFolder() { fs::create_directory(data()); }
    std::string data() const { return folder.path() + "/data"; }
    std::string path() const { return data() + "/standin-users.json"; }
    standin::DemoService::Settings settings() {
        return {.stateFile = path(), .writeFile = [this](const std::string& to, const std::string& bytes) {
                    return disk.write(to, bytes);
                }};
    }
};

// The demo service with its file in a folder of its own, on a disk that can be
// made to fail now and then, or to refuse every write: the folder is put away
// and a file takes its name, so no temporary file can be made there (whoever
// runs the test, root included).
class DemoDurable : protected DataFolder, public demotest::DemoFixture {
protected:
    DemoDurable() : DemoFixture(settings()) { demo->setMarketTime(kNoon); }
    ~DemoDurable() override { demo.reset(); }

    void breakDisk() {
        fs::rename(data(), data() + "-away");
        std::ofstream(data()) << "not a folder";
    }
    void mendDisk() {
        fs::remove(data());
        fs::rename(data() + "-away", data());
    }
    void restart() {
        makeWith(settings());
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

// A step of two changes (a withdrawal's cash, then its record) wakes the
// writer with its first; the write that holds both answers for both, and when
// the next write fails the step is not refused: it is in the file.
TEST_F(DemoDurable, AWriteAnswersForTheWholeStepItHolds) {
    addUser(3);
    users().flush();
    disk.make(Disk::Fails::AfterTheNext);
    standin::DemoUsers::Unwritten step;
    {
        std::lock_guard lock(demo->stateLock());
        demo->change("token-1", [](standin::DemoService::Account& a) { a.frozenMoney = "100.00"; });
        // The writer has begun its snapshot, which waits for the step's end.
        while (standin::StateWriter::writesUnderWay() == 0) std::this_thread::yield();
        users().update("token-1", [](standin::DemoUsers::User& u) {
            u.withdrawals.emplace_back();
            u.withdrawals.back().amount = "100.00";
        });
        step = users().unwritten();
    }
    EXPECT_TRUE(users().awaitWritten(step));
    testing::internal::CaptureStderr();
    const kit::Json next = ask("POST", "user/set_nick", {{"nick", "阿明"}});
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(next["message"], standin::DemoService::kCannotSave);
    EXPECT_TRUE(users().awaitWritten(step));
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");
    EXPECT_EQ(users().userWithToken("token-1")->withdrawals.size(), 1u);
    EXPECT_EQ(demo->account("token-1").frozenMoney, "100.00");
    demo.reset();
    const kit::Json kept = kit::Json::parse(standin::readStateFile(path()).value_or("{}"))["users"][0];
    EXPECT_EQ(kept["money"]["frozenMoney"], "100.00");
    EXPECT_EQ(kept["withdrawals"].size(), 1u);
    EXPECT_EQ(kept["nick"], "阿强");
}

// Four clients withdraw distinct sums, each with a read and a nickname change
// between, while every third write fails. A withdrawal answered as made is in
// the account and in the file; one answered "服务暂时无法保存" is in neither, and
// its money is where it was.
TEST_F(DemoDurable, OnlyAChangeInNoFileIsRefused) {
    constexpr int kClients = 4, kRounds = 8;
    auto tokenOf = [](int client) { return "token-" + std::to_string(client); };
    for (int c = 0; c < kClients; ++c) {
        standin::DemoUsers::User u;
        u.cell = "1380000000" + std::to_string(c);
        u.token = tokenOf(c);
        u.name = "张三";
        u.tradePassword = standin::SecretHash::of("135790");
        u.bankCode = "CMB";
        u.cardTail = "5678";
        users().addUser(u);
        demo->change(u.token, [](standin::DemoService::Account& a) { a.availableMoney = "1000000.00"; });
    }
    users().flush();
    disk.make(Disk::Fails::EveryThird);

    std::mutex mutex;
    std::map<std::string, bool> answered;  // by sum: made, or refused
    std::vector<std::string> wrong;
    auto client = [&](int c) {
        httplib::Client http("127.0.0.1", server->port());
        const httplib::Headers signedIn{{"api_token", tokenOf(c)}};
        for (int round = 0; round < kRounds; ++round) {
            const std::string sum = std::to_string(100 + round * kClients + c) + ".00";
            const auto res = http.Post("/trade/withdraw", signedIn, httplib::Params{{"amount", sum}, {"tradePass", "135790"}});
            const kit::Json reply = kit::Json::parse(res ? res->body : "", nullptr, false);
            const std::string message = reply.is_object() ? reply.value("message", "") : "no reply";
            std::lock_guard lock(mutex);
            if (message == "提现申请已提交" || message == standin::DemoService::kCannotSave)
                answered[sum] = reply.value("success", false);
            else
                wrong.push_back(sum + ": " + message);
            http.Get("/userIndex", signedIn);
            http.Post("/user/set_nick", signedIn, httplib::Params{{"nick", "客户" + std::to_string(round)}});
        }
    };
    testing::internal::CaptureStderr();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) clients.emplace_back(client, c);
    for (auto& t : clients) t.join();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_TRUE(wrong.empty()) << wrong.front();

    // The sums kept, and what the cash and the frozen money say of them: each
    // account's money, with what its withdrawals kept took, is what it had.
    auto kept = [&](const kit::Json& state) {
        std::map<std::string, int> sums;
        for (const auto& u : state["users"]) {
            kit::Decimal total = kit::Decimal::parse(u["money"]["availableMoney"].get<std::string>()) +
                                 kit::Decimal::parse(u["money"]["frozenMoney"].get<std::string>());
            for (const auto& w : u["withdrawals"]) {
                ++sums[w["amount"].get<std::string>()];
                total += kit::Decimal::parse(w["fee"].get<std::string>());
            }
            EXPECT_EQ(total.toString(2), "1000000.00") << u["token"];
        }
        return sums;
    };
    kit::Json live = {{"users", kit::Json::array()}};
    for (int c = 0; c < kClients; ++c) {
        const auto u = users().userWithToken(tokenOf(c));
        const auto a = demo->account(tokenOf(c));
        kit::Json withdrawals = kit::Json::array();
        for (const auto& w : u->withdrawals) withdrawals.push_back({{"amount", w.amount}, {"fee", w.fee}});
        live["users"].push_back({{"token", tokenOf(c)},
                                 {"money", {{"availableMoney", a.availableMoney}, {"frozenMoney", a.frozenMoney}}},
                                 {"withdrawals", std::move(withdrawals)}});
    }
    disk.make(Disk::Fails::Never);
    demo.reset();
    const auto inMemory = kept(live);
    const auto inFile = kept(kit::Json::parse(standin::readStateFile(path()).value_or("{}")));
    int made = 0, refused = 0;
    for (const auto& [sum, done] : answered) {
        SCOPED_TRACE(sum + (done ? " made" : " refused"));
        ++(done ? made : refused);
        EXPECT_EQ(inMemory.count(sum) ? inMemory.at(sum) : 0, done ? 1 : 0);
        EXPECT_EQ(inFile.count(sum) ? inFile.at(sum) : 0, done ? 1 : 0);
    }
    EXPECT_EQ(inFile, inMemory);
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
}

// A request that changes nothing writes nothing: reads, a sign-in of a known
// user, a nickname set to the one it has, a settled recharge asked about again.
TEST_F(DemoDurable, ARequestThatChangesNothingWritesNothing) {
    addUser(5);
    const kit::Json placed = call("POST", "trade/recharge", {{"amount", "500"}});
    const std::string order = placed["data"]["order_id"];
    call("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", order}});
    for (int i = 0; i < 3; ++i) call("GET", "trade/query_order_status", {{"orderId", order}});
    standin::addDemoWithdrawal(*demo, "token-1", "300.00", 2, 1);
    ask("POST", "user/start", {{"cell", "13800000001"}}, "");
    users().flush();
    struct Case {
        const char* method;
        const char* route;
        kit::Json params = kit::Json::object();
    };
    const Case cases[] = {
        {"GET", "userIndex"},
        {"GET", "walletRecords", {{"page", 1}}},
        {"GET", "trade/show_withdraw"},
        {"GET", "trade/recharge"},
        {"GET", "trade/query_order_status", {{"orderId", order}}},
        {"GET", "entrustsToday"},
        {"GET", "holding"},
        {"GET", "fryPage"},
        {"GET", "detailsToday"},
        {"GET", "buyPage"},
        {"GET", "callBackPage"},
        {"GET", "loans"},
        {"GET", "loans/olds"},
        {"GET", "loans/smart_loan"},
        {"GET", "warnInfo"},
        {"GET", "loanOverview"},
        {"GET", "recentLoans"},
        {"GET", "commissions", {{"page", 1}}},
        {"GET", "msg/count"},
        {"GET", "user/can_update_password"},
        {"POST", "user/verify", {{"cell", "13800000001"}, {"userInput", "246810"}, {"bizCode", 1002}}},
        {"POST", "user/set_nick", {{"nick", "阿强"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        const int before = disk.writes;
        EXPECT_EQ(ask(c.method, c.route, c.params)["success"], true);
        users().flush();
        EXPECT_EQ(disk.writes, before);
    }
}

// An account the file cannot hold (a nickname that is not UTF-8, put there
// past the routes, which refuse it) costs its own changes alone: it is put
// back as the last good write left it and its changes are refused, while
// another user's changes in the same writes are all answered as done and kept.
TEST_F(DemoDurable, AnAccountTheFileCannotHoldCostsItsOwnChangesAlone) {
    addUser(3);
    standin::DemoUsers::User other;
    other.cell = "13800000002";
    other.token = "token-2";
    other.name = "李四";
    other.tradePassword = standin::SecretHash::of("135790");
    other.bankCode = "CMB";
    other.cardTail = "5678";
    users().addUser(other);
    demo->change("token-2", [](standin::DemoService::Account& a) { a.availableMoney = "100000.00"; });
    users().flush();
    const std::string bad = "阿\xFF";

    // One write holds both steps: the one that changed the account it cannot
    // hold fails, the other's is written.
    testing::internal::CaptureStderr();
    standin::DemoUsers::Unwritten mine, theirs;
    {
        std::lock_guard lock(demo->stateLock());
        users().beginStep("token-1");
        users().update("token-1", [&](standin::DemoUsers::User& u) { u.nick = bad; });
        mine = users().unwritten();
        users().beginStep("token-2");
        demo->change("token-2", [](standin::DemoService::Account& a) { a.frozenMoney = "1.00"; });
        theirs = users().unwritten();
    }
    EXPECT_FALSE(users().awaitWritten(mine));
    EXPECT_TRUE(users().awaitWritten(theirs));
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");
    EXPECT_EQ(demo->account("token-1").nick, "阿强");
    EXPECT_EQ(demo->account("token-2").frozenMoney, "1.00");

    // The other user withdraws 30 times while the bad nickname is put back
    // again and again, and sent over the wire too.
    constexpr int kWithdrawals = 30;
    std::vector<std::string> answers;
    std::thread withdrawing([&] {
        httplib::Client http("127.0.0.1", server->port());
        for (int i = 0; i < kWithdrawals; ++i) {
            const auto res = http.Post("/trade/withdraw", httplib::Headers{{"api_token", "token-2"}},
                                       httplib::Params{{"amount", std::to_string(100 + i)}, {"tradePass", "135790"}});
            answers.push_back(res ? kit::Json::parse(res->body, nullptr, false).value("message", res->body) : "none");
        }
    });
    httplib::Client http("127.0.0.1", server->port());
    std::vector<std::string> nickAnswers;
    for (int i = 0; i < 10; ++i) {
        users().update("token-1", [&](standin::DemoUsers::User& u) { u.nick = bad; });
        const auto res = http.Post("/user/set_nick", httplib::Headers{{"api_token", "token-1"}}, "nick=%E9%98%BF%FF",
                                   "application/x-www-form-urlencoded");
        nickAnswers.push_back(res ? kit::Json::parse(res->body, nullptr, false).value("message", "") : "none");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    withdrawing.join();
    users().flush();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answers, std::vector<std::string>(kWithdrawals, "提现申请已提交"));
    EXPECT_EQ(nickAnswers, std::vector<std::string>(10, standin::DemoService::kNotText));
    EXPECT_NE(said.find("the account of 138****0001 cannot be written"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write"), std::string::npos) << said;
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");

    restart();
    EXPECT_EQ(users().userWithToken("token-1")->nick, "阿强");
    EXPECT_EQ(users().userWithToken("token-2")->withdrawals.size(), static_cast<std::size_t>(kWithdrawals));
}

// A change refused because it could not be written is undone whole, the SMS
// code it used up included: the retry the refusal invites goes through with
// the same code, for a sign-up and for a recharge's confirmation alike.
TEST_F(DemoDurable, ARefusedChangeGivesBackTheCodeItUsed) {
    addUser(5);
    const std::string order = call("POST", "trade/recharge", {{"amount", "500"}})["data"]["order_id"];
    ask("POST", "user/start", {{"cell", "13800000009"}}, "");
    const struct {
        const char* what;
        std::function<kit::Json()> confirm;
        const char* done;
    } cases[] = {
        {"a sign-up",
         [&] { return ask("POST", "user/verify", {{"cell", "13800000009"}, {"userInput", "246810"}, {"bizCode", 1001}}, ""); },
         "注册成功"},
        {"a recharge's confirmation",
         [&] { return ask("POST", "trade/verify_recharge", {{"code", "246810"}, {"orderId", order}}); },
         "支付已提交"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        breakDisk();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.confirm()["message"], standin::DemoService::kCannotSave);
        testing::internal::GetCapturedStderr();
        mendDisk();
        const kit::Json retried = c.confirm();
        EXPECT_EQ(retried["success"], true);
        EXPECT_EQ(retried["message"], c.done);
        // Used up once it is kept.
        EXPECT_EQ(c.confirm()["success"], false);
    }
}

// A step that changes nothing but saw another user's change, whose write then
// failed, is refused with it and undone whole: the SMS code it used up is good
// again, and what it allowed goes. The retry goes through with the same code,
// which is then used up. Each step is sent on a thread of its own, as a client
// would, while the other user's write is held.
TEST_F(DemoDurable, AStepRefusedForAChangeItSawGivesBackItsCode) {
    addUser(3);
    addBareUser("13800000002", "token-2");
    users().flush();
    const auto post = [this](const std::string& route, const httplib::Params& form, const std::string& token) {
        httplib::Client client("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("api_token", token);
        const auto res = client.Post("/" + route, headers, form);
        return res ? kit::Json::parse(res->body, nullptr, false) : kit::Json();
    };
    const struct {
        const char* what;
        std::function<void()> send;  // the code
        std::function<std::string()> code;
        std::function<kit::Json()> step;
        std::string done;
        std::function<kit::Json()> allowed;  // what the step allows, or nothing
    } cases[] = {
        {"a sign-in", [&] { post("user/start", {{"cell", "13800000001"}}, ""); },
         [&] { return users().pendingCode("13800000001"); },
         [&] { return post("user/verify", {{"cell", "13800000001"}, {"userInput", "246810"}, {"bizCode", "1002"}}, ""); },
         "登录成功", nullptr},
        {"a password reset's phone check", [&] { post("user/update_password_sms", {}, "token-1"); },
         [&] { return users().resetCode("13800000001"); },
         [&] { return post("user/update_verify", {{"userInput", "246810"}, {"bizCode", "2001"}}, "token-1"); }, "",
         [&] { return post("user/update_password", {{"password", "246802"}}, "token-1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.send();
        ASSERT_EQ(c.code(), "246810");
        std::promise<void> letGo;
        disk.holdAndFailTheNext(letGo.get_future().share());
        users().update("token-2", [](standin::DemoUsers::User& u) { u.nick = "另一位"; });
        testing::internal::CaptureStderr();
        auto refused = std::async(std::launch::async, c.step);
        // The step has run once it has taken its code; it waits for the other user's write.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             !c.code().empty() && std::chrono::steady_clock::now() < until;)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        letGo.set_value();
        const kit::Json reply = refused.get();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(reply["message"], standin::DemoService::kCannotSave);
        EXPECT_EQ(users().userWithToken("token-2")->nick, "");
        EXPECT_EQ(c.code(), "246810");
        if (c.allowed) {
            EXPECT_EQ(c.allowed()["message"], "请先验证手机号");
        }

        const kit::Json retried = c.step();
        EXPECT_EQ(retried["success"], true);
        EXPECT_EQ(retried["message"], c.done);
        if (c.allowed) {
            EXPECT_EQ(c.allowed()["success"], true);
        }
        // Used up once it is kept.
        EXPECT_EQ(c.step()["success"], false);
    }
}

// A file of `users` accounts, each with a day's worth of orders, as the
// service writes it: its load takes a while.
std::string largeFile(int users) {
    std::string out = "{\"counter\":0,\"users\":[";
    for (int i = 0; i < users; ++i) {
        kit::Json orders = kit::Json::array();
        for (int o = 0; o < 20; ++o)
            orders.push_back({{"id", std::to_string(5001 + o)}, {"stockCode", "600000"}, {"stockName", "浦发银行"},
                              {"entrustNo", std::string("E").append(std::to_string(5001 + o))}, {"entrustPrice", "9.00"},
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
