/*
 * Exercises the demo service's user handlers in two ways: through MVUserTool over the stub server,
 * and by calling the handlers directly. start sends a cell to user/start and returns the reply.
 * demoCall builds a form POST by hand, with an optional api_token header, for user/verify or
 * user/set_nick. The code sink installed in SetUp records each cell and code the service sends
 * out, and setSmsCode fixes the code a test expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace {

// The demo service's user endpoints, reached through the wrapper.
class DemoUsersTest : public RoadFixture {
protected:
    // Built on the fixture's server, so the wrapper's requests reach these handlers.
    standin::DemoService demo{server};
    // Every (cell, code) pair the service hands to the sink, in order.
    std::vector<std::pair<std::string, std::string>> told;

    void SetUp() override {
        RoadFixture::SetUp();
        demo.users().setCodeSink([this](const std::string& cell, const std::string& code) {
            told.emplace_back(cell, code);
        });
    }
    kit::Json start(const std::string& cell) {
        RoadCalls calls;
        MVUserTool::checkCellWithCell(cell, calls.success(), calls.failure());
        // settle(0) lets the request and its callbacks finish before the captured reply is read.
        settle(0);
        return calls.reply;
    }
    // A handler called directly, as a form POST with an optional token.
    kit::Json demoCall(const std::string& path, const kit::Json& param, const std::string& token = {}) {
        standin::LoggedRequest r;
        r.method = "POST";
        r.path = "/" + path;
        // Each JSON parameter becomes a form field, its value turned into text by
        // kit::textOfValue, so the number 1001 is sent as a form value.
        for (auto it = param.begin(); it != param.end(); ++it) r.form.emplace_back(it.key(), kit::textOfValue(*it));
        if (!token.empty()) r.headers.emplace_back("api_token", token);
        standin::StubReply reply;
        // Dispatches only to the two handlers these tests call; the handler's reply body is then
        // parsed as JSON.
        if (path == "user/verify") reply = demo.users().verify(r);
        else if (path == "user/set_nick") reply = demo.users().setNick(r);
        return kit::Json::parse(reply.body);
    }
};

TEST_F(DemoUsersTest, StartTellsNewAndKnownNumbersApart) {
    // A number never seen gets bizCode 1001 and one six-digit code sent to the sink. A too-short
    // number is refused. A number added as a user gets 1002.
    EXPECT_EQ(start("13800000000")["bizCode"], 1001);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, "13800000000");
    EXPECT_EQ(told[0].second.size(), 6u);
    EXPECT_EQ(start("123")["success"], false);

    standin::DemoUsers::User u;
    u.cell = "13800000001";
    demo.users().addUser(u);
    EXPECT_EQ(start("13800000001")["bizCode"], 1002);
}

TEST_F(DemoUsersTest, AFixedCodeRegistersAndSavesTheUserThroughTheWrapper) {
    demo.users().setSmsCode("246810");
    start("13800000002");
    // No callbacks are passed; the result is checked through the saved user and the demo's own
    // records instead.
    MVUserTool::verifyCodeWithParam({{"cell", "13800000002"}, {"bizCode", 1001}, {"userInput", "246810"},
                                     {"inviteCode", ""}},
                                    nullptr, nullptr);
    settle(0);
    const auto saved = MVUserModel::savedUser();
    auto known = demo.users().user("13800000002");
    ASSERT_TRUE(known);
    EXPECT_EQ(saved.api_token, known->token);
    EXPECT_EQ(saved.has_register, "0");
    EXPECT_EQ(saved.inviteCode, known->inviteCode);
    // The code is used up.
    EXPECT_EQ(demoCall("user/verify", {{"cell", "13800000002"}, {"bizCode", 1001}, {"userInput", "246810"}})["message"],
              "请先获取验证码");

    // The token works for the nickname; without one it does not.
    server.clearLog();
    MVUserTool::setNickWithParam({{"nick", "阿强"}}, nullptr, nullptr);
    settle(0);
    EXPECT_EQ(demo.users().user("13800000002")->nick, "阿强");
    EXPECT_EQ(MVUserModel::savedUser().nick, "阿强");
    // Without a token the handler refuses with a message instead of changing the nick.
    EXPECT_EQ(demoCall("user/set_nick", {{"nick", "x"}})["message"], "请先登录");
}

TEST_F(DemoUsersTest, WrongBizCodeInviteOrCodeAreRefusedWithAMessage) {
    demo.users().setSmsCode("135790");
    standin::DemoUsers::User inviter;
    inviter.cell = "13800000009";
    inviter.inviteCode = "ZZ99ZZ";
    demo.users().addUser(inviter);
    start("13800000003");
    const std::string cell = "13800000003";
    // bizCode 1002 sent for a new number is refused, and so is an invite code that no user holds.
    EXPECT_EQ(demoCall("user/verify", {{"cell", cell}, {"bizCode", 1002}, {"userInput", "135790"}})["message"],
              "交易码异常，请重新获取验证码");
    EXPECT_EQ(demoCall("user/verify",
                       {{"cell", cell}, {"bizCode", 1001}, {"userInput", "135790"}, {"inviteCode", "NOPE"}})["message"],
              "邀请码不存在，请重新输入");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(demoCall("user/verify", {{"cell", cell}, {"bizCode", 1001}, {"userInput", "000000"}})["message"],
                  "验证码错误，请重新输入");
    // Five wrong tries end the code.
    EXPECT_EQ(demoCall("user/verify", {{"cell", cell}, {"bizCode", 1001}, {"userInput", "135790"}})["message"],
              "请先获取验证码");
    start(cell);
    // The invite code is matched regardless of case: lower-case "zz99zz" is recorded as the
    // inviter's "ZZ99ZZ".
    const kit::Json ok =
        demoCall("user/verify", {{"cell", cell}, {"bizCode", 1001}, {"userInput", "135790"}, {"inviteCode", "zz99zz"}});
    EXPECT_EQ(ok["success"], true);
    EXPECT_EQ(demo.users().user(cell)->invitedBy, "ZZ99ZZ");
}

TEST_F(DemoUsersTest, ASecondSignInKeepsTheUsersToken) {
    demo.users().setSmsCode("111222");
    start("13800000004");
    const kit::Json first =
        demoCall("user/verify", {{"cell", "13800000004"}, {"bizCode", 1001}, {"userInput", "111222"}});
    start("13800000004");
    const kit::Json second =
        demoCall("user/verify", {{"cell", "13800000004"}, {"bizCode", 1002}, {"userInput", "111222"}});
    // Both sign-ins return the same token. The second, sent with bizCode 1002, reports
    // has_register "1", and the token is one the demo holds an account for.
    EXPECT_EQ(first["data"]["api_token"], second["data"]["api_token"]);
    EXPECT_EQ(second["data"]["has_register"], "1");
    EXPECT_TRUE(demo.hasAccount(second["data"]["api_token"].get<std::string>()));
}

}  // namespace
