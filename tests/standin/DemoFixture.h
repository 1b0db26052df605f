#pragma once
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"
#include "standin/StubServer.h"

namespace demotest {

// An 18-character identity number from its first 17 digits, with the right check character.
inline std::string identityNumber(const std::string& first17) {
    static const int weights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i) sum += (first17[static_cast<std::size_t>(i)] - '0') * weights[i];
    return first17 + "10X98765432"[sum % 11];
}

// A card number passing the Luhn check, from all digits but the last.
inline std::string cardNumber(const std::string& body) {
    int sum = 0;
    bool twice = true;
    for (auto it = body.rbegin(); it != body.rend(); ++it, twice = !twice) {
        int d = *it - '0';
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
    }
    return body + static_cast<char>('0' + (10 - sum % 10) % 10);
}

inline const std::string kIdentity = identityNumber("11010519900307123");
inline const std::string kCard = cardNumber("622202100112345678");

// A fresh folder of its own, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/marvolt-standin-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) throw std::runtime_error("no temporary folder");
        path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A demo service whose handlers are called directly, as the server would.
class DemoFixture : public ::testing::Test {
protected:
    explicit DemoFixture(std::string stateFile = {}) { make(std::move(stateFile)); }
    explicit DemoFixture(standin::DemoService::Settings settings) { makeWith(std::move(settings)); }

    void make(std::string stateFile) { makeWith({.stateFile = std::move(stateFile)}); }
    void makeWith(standin::DemoService::Settings settings) {
        demo.reset();
        server = std::make_unique<standin::StubServer>();
        demo = std::make_unique<standin::DemoService>(*server, std::move(settings));
        users().setSmsCode("246810");
        users().setCodeSink({});
    }
    standin::DemoUsers& users() { return demo->users(); }

    // The handler of method and path with these parameters, as form fields (POST) or the query (GET).
    kit::Json call(const std::string& method, const std::string& path, const kit::Json& params = kit::Json::object(),
                   const std::string& token = "token-1") {
        standin::LoggedRequest r;
        r.method = method;
        r.path = "/" + path;
        for (auto it = params.begin(); it != params.end(); ++it)
            (method == "GET" ? r.query : r.form).emplace_back(it.key(), kit::textOfValue(*it));
        if (!token.empty()) r.headers.emplace_back("api_token", token);
        using H = standin::StubReply (standin::DemoUsers::*)(const standin::LoggedRequest&);
        static const std::pair<std::string, H> routes[] = {
            {"POST user/start", &standin::DemoUsers::start},
            {"POST user/verify", &standin::DemoUsers::verify},
            {"POST user/set_nick", &standin::DemoUsers::setNick},
            {"POST user/set_real_name", &standin::DemoUsers::setRealName},
            {"POST user/bind_card", &standin::DemoUsers::bindCard},
            {"POST user/verify_bind", &standin::DemoUsers::verifyBind},
            {"GET index/bank_list", &standin::DemoUsers::bankList},
            {"POST user/set_password", &standin::DemoUsers::setPassword},
            {"POST user/update_password_sms", &standin::DemoUsers::updatePasswordSms},
            {"POST user/update_verify", &standin::DemoUsers::updateVerify},
            {"POST user/verify_id_card", &standin::DemoUsers::verifyIdCard},
            {"GET user/can_update_password", &standin::DemoUsers::canUpdatePassword},
            {"GET trade/recharge", &standin::DemoUsers::rechargeInfo},
            {"POST trade/recharge", &standin::DemoUsers::rechargeOrder},
            {"POST trade/verify_recharge", &standin::DemoUsers::verifyRecharge},
            {"GET trade/query_order_status", &standin::DemoUsers::orderStatus},
        };
        for (const auto& [name, handler] : routes) {
            if (name != method + " " + path) continue;
            const kit::Json reply = kit::Json::parse((users().*handler)(r).body);
            // As the server answers: once what the request changed is written.
            users().flush();
            return reply;
        }
        // The desks' routes (the wallet records): over loopback, as the client reaches them.
        if (method != "GET" && method != "POST") {
            ADD_FAILURE() << "no handler for " << method << " " << path;
            return {};
        }
        httplib::Client http("127.0.0.1", server->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("api_token", token);
        httplib::Params fields;
        for (auto it = params.begin(); it != params.end(); ++it) fields.emplace(it.key(), kit::textOfValue(*it));
        const auto res = method == "GET" ? http.Get("/" + path, fields, headers) : http.Post("/" + path, headers, fields);
        if (!res || res->status == 404) {
            ADD_FAILURE() << "no route for " << method << " " << path;
            return {};
        }
        return kit::Json::parse(res->body);
    }

    // A signed-in user with token-1, as far along the chain as asked.
    // A user who has only signed up.
    void addBareUser(const std::string& cell, const std::string& token) {
        standin::DemoUsers::User u;
        u.cell = cell;
        u.token = token;
        users().addUser(u);
    }
    void addUser(int completeUpTo, const std::string& cell = "13800000001") {
        addBareUser(cell, "token-1");
        if (completeUpTo >= 2) call("POST", "user/set_nick", {{"nick", "阿强"}});
        if (completeUpTo >= 3) call("POST", "user/set_password", {{"password", "135790"}});
        if (completeUpTo >= 4) call("POST", "user/set_real_name", {{"realName", "张三"}, {"idCard", kIdentity}});
        if (completeUpTo >= 5) bindCard("CMB");
    }
    kit::Json bindCard(const std::string& bank) {
        kit::Json sent = call("POST", "user/bind_card",
                                    {{"province", "浙江省"}, {"city", "杭州市"}, {"cardNo", kCard},
                                     {"cell", "13900000009"}, {"channelCode", bank}});
        return call("POST", "user/verify_bind",
                    {{"orderId", sent["data"]["order_id"]}, {"code", "246810"}, {"cell", "13900000009"}});
    }
    long long nextStep() { return kit::integerValue(call("GET", "trade/recharge")["next_step"]); }

    std::unique_ptr<standin::StubServer> server;
    std::unique_ptr<standin::DemoService> demo;
};

// The service over loopback, as the client reaches it, for the routes the
// direct calls do not have.
struct Loopback {
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};

    kit::Json ask(const standin::StubServer& server, const std::string& method, const std::string& path,
                  kit::Json params = kit::Json::object(), const std::string& token = "token-1") {
        kit::Json got;
        client.send({method, server.url(path), {{"api_token", token}}, std::move(params)},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    }
};

struct FolderBase {
    TempFolder folder;
};

// A demo service whose users live in a file of a fresh folder (unless not
// `kept`); restart() makes the service again from that file, as a relaunch does.
class DemoFileFixture : protected FolderBase, public DemoFixture {
protected:
    explicit DemoFileFixture(bool kept = true)
        : DemoFixture(kept ? folder.path() + "/standin-users.json" : std::string()) {}
    ~DemoFileFixture() override { demo.reset(); }
    std::string path() const { return folder.path() + "/standin-users.json"; }
    void restart() { make(path()); }
};

}  // namespace demotest
