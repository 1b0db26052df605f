/*
 * Sends each JSON route the screens use, with token-1, and the two mobile HTML pages, without a
 * token, through `kit::HttpClient` on a `RunLoop`. Every reply is checked and counted in a
 * callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DemoFixture.h"
#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"

namespace {

using demotest::DemoFixture;

class DemoRoutes : public DemoFixture {};

// Every request the account and wallet screens send reaches its handler with
// the method they send it by, over loopback.
TEST_F(DemoRoutes, TheScreensRequestsReachTheirHandlers) {
    addUser(5);
    kit::RunLoop loop(std::make_shared<kit::SystemClock>());
    kit::HttpClient client(loop);
    const std::pair<const char*, const char*> json[] = {
        {"GET", "trade/recharge"},           {"POST", "trade/recharge"},          {"POST", "trade/verify_recharge"},
        {"GET", "trade/query_order_status"}, {"GET", "walletRecords?page=1"},     {"GET", "index/bank_list"},
        {"POST", "user/set_real_name"},      {"POST", "user/bind_card"},          {"POST", "user/verify_bind"},
        {"POST", "user/set_password"},       {"POST", "user/update_password"},    {"POST", "user/verify_id_card"},
        {"POST", "user/update_password_sms"}, {"POST", "user/update_verify"},     {"GET", "user/can_update_password"},
        {"POST", "user/set_nick"},           {"GET", "userIndex"},
    };
    int answered = 0;
    for (const auto& [method, path] : json) {
        // `send` only queues the request; the callbacks run inside `runUntilIdle`, while the
        // `answered` counter they write is still alive.
        client.send({method, server->url(path), {{"api_token", "token-1"}}},
                    [&answered, path = std::string(path)](const kit::HttpResponse& r) {
                        SCOPED_TRACE(path);
                        EXPECT_EQ(r.status, 200);
                        EXPECT_TRUE(r.json.is_object() && r.json.contains("success")) << r.body;
                        ++answered;
                    });
    }
    for (const char* page : {"mobile/recharge_by_bank.html", "mobile/recharge_by_alipay.html"}) {
        client.send({"GET", server->url(page)}, [&answered, page = std::string(page)](const kit::HttpResponse& r) {
            EXPECT_EQ(r.status, 200) << page;
            EXPECT_NE(r.body.find("<title>"), std::string::npos) << page;
            ++answered;
        });
    }
    // `runUntilIdle` returns false if the loop did not go idle.
    EXPECT_TRUE(loop.runUntilIdle());
    // All the JSON routes plus the two pages: a request left without a reply leaves the count
    // short.
    EXPECT_EQ(answered, static_cast<int>(std::size(json)) + 2);
}

}  // namespace
