#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "DemoFixture.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"
#include "standin/StubServer.h"

namespace {

// A moment of a trading day the market is held at, on both sides of the restart.
constexpr long long kNoon = 1797048000000LL;
const char* const kStock = "600036";

// What the service answered as done, per account.
struct Acknowledged {
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> orders, cancels, loans;  // by token

    void add(std::map<std::string, std::set<std::string>>& what, const std::string& token, const std::string& id) {
        std::lock_guard lock(mutex);
        what[token].insert(id);
    }
};

// The demo service with its file, quit while clients keep changing the
// accounts, then started again from the file as a relaunch does.
class DemoQuit : public ::testing::Test {
protected:
    demotest::TempFolder folder;
    std::unique_ptr<standin::StubServer> server;
    std::unique_ptr<standin::DemoService> demo;
    static constexpr int kAccounts = 3;

    std::string path() const { return folder.path() + "/standin-users.json"; }
    static std::string token(int i) { return "token-" + std::to_string(i); }

    void start() {
        server = std::make_unique<standin::StubServer>();
        demo = std::make_unique<standin::DemoService>(*server, path());
        demo->setMarketTime(kNoon);
    }
    // As the window's end does it: the service, then its server.
    void quit() {
        demo.reset();
        server.reset();
    }

    void SetUp() override {
        start();
        for (int i = 0; i < kAccounts; ++i) {
            standin::DemoUsers::User u;
            u.cell = "1380000000" + std::to_string(i);
            u.token = token(i);
            u.nick = "客户" + std::to_string(i);
            demo->users().addUser(u);
            auto a = demo->account(u.token);
            a.availableMoney = "100000000.00";
            demo->addAccount(a);
        }
    }
    void TearDown() override { quit(); }

    // One client changing one account until the service stops answering: it
    // places waiting buys, cancels every third and takes added financing
    // every fifth, and notes what was answered as done.
    static void client(int port, const std::string& token, Acknowledged& acked, std::atomic<int>& answered) {
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_read_timeout(60, 0);
        const httplib::Headers headers = {{"api_token", token}};
        const std::string price = standin::demoLimitDown(kStock).toString(2);
        auto post = [&](const char* path, const httplib::Params& params) -> kit::Json {
            auto res = http.Post(path, headers, params);
            if (!res || res->status != 200) return nullptr;
            ++answered;
            kit::Json reply = kit::Json::parse(res->body, nullptr, false);
            return reply.is_object() && reply.value("success", false) ? reply : kit::Json();
        };
        for (int i = 1;; ++i) {
            const kit::Json order = post("/entrust/createBuy", {{"stockCode", kStock},
                                                                  {"entrustShares", "100"},
                                                                  {"entrustPrice", price},
                                                                  {"tradePassword", "135790"}});
            if (order.is_null()) return;
            const std::string id = order["data"]["id"];
            acked.add(acked.orders, token, id);
            if (i % 3 == 0) {
                if (post("/entrust/createCancel", {{"tradeEntrustNo", "E" + id}}).is_null()) return;
                acked.add(acked.cancels, token, id);
            }
            if (i % 5 == 0) {
                const kit::Json loan = post("/loans/smart_loan", {{"borrowMoney", "2000"}, {"deadline", "1"}});
                if (loan.is_null()) return;
                acked.add(acked.loans, token, loan["data"]["loan"]["id"]);
            }
        }
    }
};

// Two clients on each account; the service ends a little after they start.
// Everything it answered as done is in the file the next start reads, and a
// number it gave is never given again.
TEST_F(DemoQuit, WhatWasAnsweredSurvivesAQuitAmidRequests) {
    for (const int quitAfterMs : {0, 40, 150, 400}) {
        SCOPED_TRACE(quitAfterMs);
        Acknowledged acked;
        std::atomic<int> answered{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < 2 * kAccounts; ++i)
            clients.emplace_back(client, server->port(), token(i % kAccounts), std::ref(acked), std::ref(answered));
        // Real time here: the race with the clients is what is tried.
        while (answered < 2 * kAccounts) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(quitAfterMs));
        quit();
        for (auto& c : clients) c.join();

        EXPECT_FALSE(std::filesystem::exists(path() + ".corrupt"));
        start();
        for (int i = 0; i < kAccounts; ++i) {
            SCOPED_TRACE(token(i));
            const auto a = demo->account(token(i));
            std::map<std::string, std::string> status;
            for (const auto& o : a.orders) {
                const std::string id = o.value("id", "");
                EXPECT_TRUE(status.emplace(id, o.value("status", "")).second) << "order " << id << " given twice";
            }
            for (const auto& id : acked.orders[token(i)]) EXPECT_EQ(status.count(id), 1u) << "order " << id << " lost";
            for (const auto& id : acked.cancels[token(i)])
                EXPECT_NE(status[id], "2") << "the cancel of " << id << " lost";
            std::set<std::string> loans;
            for (const auto& l : a.loans) EXPECT_TRUE(loans.insert(l.id).second) << "loan " << l.id << " given twice";
            for (const auto& id : acked.loans[token(i)]) EXPECT_EQ(loans.count(id), 1u) << "loan " << id << " lost";
        }
    }
}

}  // namespace
