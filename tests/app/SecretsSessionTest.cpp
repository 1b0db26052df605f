#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "financing/MVLoansTool.h"
#include "home/MVHomeViewController.h"
#include "home/MVMessageTool.h"
#include "standin/DemoUsers.h"
#include "standin/SelfSignedCertificate.h"
#include "support/AppWorld.h"
#include "support/RoadCalls.h"
#include "trading/MVTradeTool.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

constexpr const char* kCell = "13812345678";
constexpr const char* kTradePassword = "864213";
constexpr const char* kIdentity = "11010519491231002X";
constexpr const char* kCard = "6225880112345678";

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An empty secret never counts as found. The negative checks therefore pass on it, and the
// positive checks at the end fail on it instead of matching every text.
bool contains(const std::string& text, const std::string& secret) {
    return !secret.empty() && text.find(secret) != std::string::npos;
}

// One user's session over the roads, everything it printed, stored and sent captured.
class SecretsSessionTest : public apptest::AppTest {
protected:
    SecretsSessionTest() : AppTest({.demoService = true}) {}

    // What the session made is all given back once the world goes.
    void TearDown() override {
        // The world is reset first so everything it owns is freed before the recoverable
        // LeakSanitizer check runs in ASan builds. A nonzero result means the session leaked.
        world.reset();
#ifdef __SANITIZE_ADDRESS__
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
    }

    // A call through a road, answered before the next.
    template <class Send>
    void step(Send send) {
        // Each call gets fresh callbacks, and settle lets the reply be handled before the next
        // step. hideAlertView clears any notice the reply raised, so one step's notice does not
        // carry into the next.
        RoadCalls calls;
        send(calls.success(), calls.failure());
        settle();
        Service::hideAlertView();
    }
};

TEST_F(SecretsSessionTest, SecretsGoOnlyToTheStoreAndTheServiceBodies) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();

    world->addDemoUser(kCell, "老李");
    world->show(std::make_shared<MVHomeViewController>());
    settle(0);
    world->driver().tap("首次五千元免息");
    settle();
    world->driver().tap("#phoneField");
    world->driver().type(kCell);
    world->driver().tap("#nextStep");
    settle();
    // The code is read from the demo service's pending codes for this cell. An empty code means
    // the request that sends it never reached the service.
    const std::string smsCode = world->demo->users().pendingCode(kCell);
    ASSERT_FALSE(smsCode.empty());
    world->driver().tap("#smsField");
    world->driver().type(smsCode);
    world->driver().tap("#nextStep");
    settle();
    ASSERT_TRUE(Service::isLogin());
    const std::string token = MVUserModel::savedUser().api_token;
    ASSERT_FALSE(token.empty());

    using S = ZTHTTPClient::Success;
    using F = ZTHTTPClient::Failure;
    step([](S s, F f) { MVUserTool::setNickWithParam({{"nick", "老李"}}, s, f); });
    step([](S s, F f) { MVUserTool::setRealNameWithParam({{"realName", "李四"}, {"idCard", kIdentity}}, s, f); });
    step([](S s, F f) { MVUserTool::setTradePwdWithParam({{"password", kTradePassword}}, s, f); });
    step([](S s, F f) {
        MVUserTool::bindCardWithParam(
            {{"province", "广东"}, {"city", "深圳"}, {"cardNo", kCard}, {"cell", kCell}, {"channelCode", "CMB"}}, s, f);
    });
    step([](S s, F f) { MVUserTool::updatePwdToVerifyIDWithParam({{"idCard", kIdentity}}, s, f); });
    step([](S s, F f) { MVTradeTool::getTradeRechargeWithParam(nullptr, s, f); });
    step([](S s, F f) { MVTradeTool::postTradeRechargeWithParam({{"amount", "100"}}, s, f); });
    step([](S s, F f) {
        MVTradeTool::postVerifyRechargeWithParam({{"orderId", "o-1"}, {"code", "1234"}, {"password", kTradePassword}},
                                                 s, f);
    });
    step([](S s, F f) { MVTradeTool::getShowWithdrawInfoWithParam(nullptr, s, f); });
    step([](S s, F f) {
        MVTradeTool::postVerfyWithdrawCodeWithParam({{"amount", "50"}, {"password", kTradePassword}}, s, f);
    });
    step([](S s, F f) {
        MVLoansTool::postCreateSmartLoanWithParam({{"borrowMoney", "5000"}, {"deadline", "1"}}, s, f);
    });
    step([](S s, F f) {
        MVTradeTool::postCreatBuyWithParam({{"stockCode", "600000"}, {"entrustShares", "100"}, {"entrustPrice", "9.99"}},
                                           s, f);
    });
    step([](S s, F f) { MVMessageTool::getMessagesWithParam({{"source", "100"}, {"pageIndex", "1"}}, s, f); });
    // Defaults are flushed to disk before the file is read. While logged in, the token must be in
    // the user store, and the file must be readable and writable by its owner only (mode 0600).
    world->defaults().synchronize();
    const std::string userFile = world->defaults().filePath();
    ASSERT_FALSE(userFile.empty());
    ASSERT_TRUE(contains(readAll(userFile), token));
    struct stat st{};
    ASSERT_EQ(::stat(userFile.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // After logout and quit, the checks below see the final state: everything printed during the
    // whole session and whatever remains on disk.
    Service::logout();
    settle();
    world->defaults().synchronize();
    world->quit();

    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();

    struct Secret {
        const char* name;
        std::string value;
    };
    // The token and SMS code are taken at run time; the other values are the constants the test
    // typed or sent.
    const std::vector<Secret> secrets = {
        {"token", token}, {"trade password", kTradePassword}, {"SMS code", smsCode},
        {"identity", kIdentity}, {"card number", kCard},
    };
    for (const auto& secret : secrets) {
        SCOPED_TRACE(secret.name);
        EXPECT_FALSE(contains(out, secret.value));
        EXPECT_FALSE(contains(err, secret.value));
        // Nothing of them stays on disk once signed out.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(world->home)) {
            if (!entry.is_regular_file()) continue;
            EXPECT_FALSE(contains(readAll(entry.path()), secret.value)) << entry.path();
        }
        // Never in a request's target, where logs and proxies keep it; the token only in its header.
        for (const LoggedRequest& r : world->server.requests()) {
            EXPECT_FALSE(contains(r.target, secret.value)) << r.target;
            for (const auto& [name, value] : r.headers)
                if (name != "api_token") {
                    EXPECT_FALSE(contains(value, secret.value)) << name;
                }
            if (secret.value == token) {
                EXPECT_FALSE(contains(r.body, token)) << r.target;
            }
        }
    }
    // The secrets that had to travel went, in bodies, to the service.
    std::string bodies;
    // Bodies are joined so each value is searched across all requests at once. These values must
    // have been sent, which shows the negative checks above were not passed only because nothing
    // was captured.
    for (const LoggedRequest& r : world->server.requests()) bodies += r.body + "\n";
    for (const char* sent : {kTradePassword, kIdentity, kCard}) EXPECT_TRUE(contains(bodies, sent)) << sent;
    EXPECT_TRUE(contains(bodies, smsCode));
}

// A service whose certificate nobody vouches for is not spoken to.
TEST_F(SecretsSessionTest, ASelfSignedServiceIsRefused) {
    standin::SelfSignedCertificate cert;
    httplib::SSLServer tls(cert.certPath().c_str(), cert.keyPath().c_str());
    int asked = 0;
    tls.Get("/userIndex", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        res.set_content(R"({"success":true})", "application/json");
    });
    // Binding to a free loopback port and then spinning until is_running makes the server accept
    // connections before the client calls it.
    const int port = tls.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    world->signIn("tok-secret");
    world->show(std::make_shared<kit::ViewController>());
    RoadCalls calls;
    ZTHTTPClient::get("https://127.0.0.1:" + std::to_string(port) + "/userIndex", nullptr, calls.success(),
                      calls.failure());
    settle(0);
    // The server is stopped and its thread joined before the assertions, so the handler counter is
    // no longer touched by the serving thread.
    tls.stop();
    serving.join();
    EXPECT_EQ(calls.successes, 0);
    ASSERT_EQ(calls.failures, 1);
    EXPECT_EQ(calls.error.code, kit::HttpError::tlsFailure);
    // Zero handler calls shows the connection was refused before any request reached the server.
    EXPECT_EQ(asked, 0);
}

}  // namespace
