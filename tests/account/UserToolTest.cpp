/*
 * Checks MVUserTool's account requests against a stub server: method, path, how parameters are
 * encoded, whether the success handler waits on the reply's success flag, and the waiting
 * indicator around each call. Sign-in through user/verify is checked for the exact fields saved
 * under "user", how values are normalised, the push alias bind, token validation, and that
 * refusals or failures leave saved state alone. Other tests cover nickname and legal-name writes,
 * paging, the commission cache kept under "commission" and "commission_detail", and multipart
 * upload. RoadCalls counts handler calls and keeps the last reply; settle(0) delivers queued
 * replies before checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "support/RoadCalls.h"
#include "support/RoadFixture.h"

namespace {

using standin::StubReply;
using Op = std::function<void(const kit::Json&, ZTHTTPClient::Success, ZTHTTPClient::Failure)>;

class UserToolTest : public RoadFixture {
protected:
    // Writes and flushes a user dictionary so the tool reads it as the saved user.
    void saveUser(const kit::Json& dict) {
        defaults().set("user", dict);
        defaults().synchronize();
    }
    // Six string fields with an empty name, so later tests can show a single field changing and
    // the rest kept.
    static kit::Json fullUser() {
        return {{"api_token", "tok-1"}, {"has_register", "1"}, {"cell", "13800138000"},
                {"name", ""},           {"nick", "老王"},       {"inviteCode", "ABC123"}};
    }
};

// gated true: the success handler runs only when the reply's success is true; false: it runs
// either way.
struct Endpoint {
    const char* name;
    Op op;
    const char* method;
    const char* path;
    bool gated;
};

// Every operation that takes a dictionary and sends it unchanged.
TEST_F(UserToolTest, EndpointPathsParametersAndJudgement) {
    const std::vector<Endpoint> endpoints = {
        {"verifyCode", MVUserTool::verifyCodeWithParam, "POST", "user/verify", true},
        {"setNick", MVUserTool::setNickWithParam, "POST", "user/set_nick", true},
        {"setRealName", MVUserTool::setRealNameWithParam, "POST", "user/set_real_name", false},
        {"bindCard", MVUserTool::bindCardWithParam, "POST", "user/bind_card", false},
        {"bindCardVerify", MVUserTool::bindCardVerifyWithParam, "POST", "user/verify_bind", true},
        {"bankList", MVUserTool::getBankcardListWithParam, "GET", "index/bank_list", true},
        {"setTradePwd", MVUserTool::setTradePwdWithParam, "POST", "user/set_password", true},
        {"updatePwdSMS", MVUserTool::updatePwdToSendSMSWithParam, "POST", "user/update_password_sms", false},
        {"updatePwdVerifyCode", MVUserTool::updatePwdToVerifyCodeWithParam, "POST", "user/update_verify", true},
        {"updatePwdVerifyID", MVUserTool::updatePwdToVerifyIDWithParam, "POST", "user/verify_id_card", true},
        {"updatePwd", MVUserTool::updatePwdWithParam, "POST", "user/update_password", true},
        {"canUpdate", MVUserTool::canUpdataPasswordWithParam, "GET", "user/can_update_password", true},
    };
    // "x y" checks that a space is sent as %20 in both query and body.
    const kit::Json params = {{"a", "1"}, {"b", "x y"}};
    for (const auto& e : endpoints) {
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(e.name) + (ok ? " / true" : " / false"));
            MVWaitingIndicator::reset();
            server.clearLog();
            const kit::Json reply = {
                {"success", ok}, {"message", ok ? "" : "不行"}, {"data", {{"name", "张三"}, {"api_token", "tok"}}}};
            server.route(e.method, e.path, StubReply::json(reply));
            RoadCalls calls;
            e.op(params, calls.success(), calls.failure());
            // The indicator is up while the request is pending and must be down after the reply.
            EXPECT_TRUE(MVWaitingIndicator::isVisible());
            settle(0);
            ASSERT_EQ(server.requestCount(), 1u);
            const auto r = *server.lastRequest();
            EXPECT_EQ(r.method, e.method);
            EXPECT_EQ(r.path, std::string("/") + e.path);
            // GET puts the parameters in the query and POST in the body, with the same encoding.
            EXPECT_EQ(std::string(e.method) == "GET" ? r.rawQuery : r.body, "a=1&b=x%20y");
            // Example: bindCard is ungated, so success false still gives one success call; setNick
            // is gated, so it gives none. A refusal never counts as a failure.
            EXPECT_EQ(calls.successes, (ok || !e.gated) ? 1 : 0);
            EXPECT_EQ(calls.failures, 0);
            EXPECT_FALSE(MVWaitingIndicator::isVisible());
        }
    }
}

TEST_F(UserToolTest, StartSendsTheNumberAndHandsOnEveryReply) {
    // success false with an extra bizCode: the handler still runs once and gets the reply
    // unchanged.
    const kit::Json reply = {{"success", false}, {"message", "稍后再试"}, {"bizCode", 1002}};
    server.route("POST", "user/start", StubReply::json(reply));
    RoadCalls calls;
    MVUserTool::checkCellWithCell("13800138000", calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(server.lastRequest()->body, "cell=13800138000");
    EXPECT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.reply, reply);
}

TEST_F(UserToolTest, LoginSavesExactlyTheSixFieldsAndBindsTheAlias) {
    // Nulls, a numeric has_register, a "<null>" nick and an extra userId are sent; saved,
    // has_register becomes "1", null and "<null>" become "", and userId is dropped.
    const kit::Json reply = {{"success", true},
                             {"message", nullptr},
                             {"data",
                              {{"api_token", "tok-9"}, {"has_register", 1}, {"cell", "13800138000"}, {"name", nullptr},
                               {"nick", "<null>"}, {"inviteCode", "K7"}, {"userId", 42}}}};
    server.route("POST", "user/verify", StubReply::json(reply));
    RoadCalls calls;
    MVUserTool::verifyCodeWithParam({{"cell", "13800138000"}, {"bizCode", 1002}, {"userInput", "123456"}},
                                    calls.success(), calls.failure());
    settle(0);
    ASSERT_EQ(calls.successes, 1);
    EXPECT_EQ(calls.reply, reply);  // as received, nulls included
    const kit::Json saved = defaults().get("user");
    const kit::Json expected = {{"api_token", "tok-9"}, {"has_register", "1"}, {"cell", "13800138000"},
                                {"name", ""},           {"nick", ""},          {"inviteCode", "K7"}};
    EXPECT_EQ(saved, expected);
    // One alias bind, using the token with type "api_token".
    const auto& binds = kit::PushClient::shared().aliasBinds();
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].alias, "tok-9");
    EXPECT_EQ(binds[0].type, "api_token");
    EXPECT_TRUE(Service::isLogin());

    // The next request carries the token.
    server.route("GET", "user/can_update_password", StubReply::json({{"success", true}}));
    // Null parameters and handlers are accepted; the request is made only to read its header.
    MVUserTool::canUpdataPasswordWithParam(nullptr, nullptr, nullptr);
    settle(0);
    EXPECT_EQ(server.lastRequest()->header("api_token"), "tok-9");
}

// A token that would break every later request, or none at all, is a failed sign-in.
TEST_F(UserToolTest, LoginWithoutAUsableTokenSavesNothing) {
    // Rejected tokens: absent key, null, empty, blanks, "<null>", a number, an array, a line break
    // that would start another header line, a tab, one byte over kMaxTokenBytes, and 1 MiB.
    const kit::Json unusable[] = {
        kit::absentValue(), nullptr, "", "  ", "<null>", 42, kit::Json::array({"tok"}), "tok\nX-Other: 1",
        "tok\t1", std::string(MVUserModel::kMaxTokenBytes + 1, 't'), std::string(1 << 20, 't'),
    };
    for (const auto& token : unusable) {
        // A discarded value marks the absent case; other tokens are dumped and cut to 40
        // characters for the trace.
        SCOPED_TRACE(token.is_discarded() ? std::string("absent") : token.dump().substr(0, 40));
        defaults().remove("user");
        Service::hideAlertView();
        kit::Json data = {{"cell", "13800138000"}};
        // The absent case leaves the key out, not set to some value.
        if (!token.is_discarded()) data["api_token"] = token;
        server.route("POST", "user/verify",
                     StubReply::json({{"success", true}, {"message", "登录成功"}, {"data", data}}));
        RoadCalls calls;
        MVUserTool::verifyCodeWithParam({{"cell", "13800138000"}}, calls.success(), calls.failure());
        settle(0);
        loop.advance(1);  // past the delay of a success notice
        EXPECT_EQ(calls.successes, 0);
        EXPECT_EQ(calls.failures, 1);
        // Each one fails with the refused code while saving nothing, binding no alias, hiding the
        // indicator and showing the failure notice.
        EXPECT_EQ(calls.error.code, kit::HttpError::refused);
        EXPECT_FALSE(defaults().has("user"));
        EXPECT_FALSE(Service::isLogin());
        EXPECT_TRUE(kit::PushClient::shared().aliasBinds().empty());
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), "登录失败，请重试");
    }

    // The longest acceptable token signs in.
    const std::string longest(MVUserModel::kMaxTokenBytes, 't');
    // Exactly kMaxTokenBytes is the boundary: one byte more was refused above.
    server.route("POST", "user/verify", StubReply::json({{"success", true}, {"data", {{"api_token", longest}}}}));
    MVUserTool::verifyCodeWithParam({{"cell", "13800138000"}}, nullptr, nullptr);
    settle(0);
    EXPECT_EQ(MVUserModel::savedUser().api_token, longest);
}

TEST_F(UserToolTest, RefusedOrFailedLoginTouchesNothing) {
    saveUser(fullUser());
    // A refusal that still carries a token: gated, so neither handler runs, and the saved user is
    // unchanged.
    server.route("POST", "user/verify", StubReply::json({{"success", false}, {"message", "验证码错误"},
                                                         {"data", {{"api_token", "evil"}}}}));
    RoadCalls calls;
    MVUserTool::verifyCodeWithParam({{"cell", "1"}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.successes + calls.failures, 0);
    EXPECT_EQ(defaults().get("user"), fullUser());

    server.route("POST", "user/verify", StubReply::dropped());
    MVUserTool::verifyCodeWithParam({{"cell", "1"}}, calls.success(), calls.failure());
    settle(0);
    // `calls` is reused, so one failure means only the dropped reply failed.
    EXPECT_EQ(calls.failures, 1);
    EXPECT_EQ(defaults().get("user"), fullUser());
    EXPECT_TRUE(kit::PushClient::shared().aliasBinds().empty());
}

TEST_F(UserToolTest, NicknameComesFromTheRequestAndNeedsASavedUser) {
    // The saved nick comes from the request's "nick", not from the reply's data.
    server.route("POST", "user/set_nick", StubReply::json({{"success", true}, {"data", {{"nick", "别的"}}}}));
    RoadCalls calls;
    MVUserTool::setNickWithParam({{"nick", "小明"}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.successes, 1);
    // With no saved user, success creates none.
    EXPECT_TRUE(defaults().get("user").is_null());  // nothing saved, nothing made up

    saveUser(fullUser());
    MVUserTool::setNickWithParam({{"nick", "小明"}}, calls.success(), calls.failure());
    settle(0);
    kit::Json expected = fullUser();
    expected["nick"] = "小明";
    // With a saved user, only nick changes.
    EXPECT_EQ(defaults().get("user"), expected);
}

TEST_F(UserToolTest, LegalNameIsWrittenAfterTheHandlerAndOnlyOnSuccess) {
    saveUser(fullUser());
    std::string seenInHandler;
    auto handler = [&](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
        seenInHandler = MVUserModel::savedUser().name;
    };
    // Refusal with a name in data: the saved name stays empty and the indicator is hidden.
    server.route("POST", "user/set_real_name",
                 StubReply::json({{"success", false}, {"message", "身份证号码格式不正确"}, {"data", {{"name", "李四"}}}}));
    MVUserTool::setRealNameWithParam({{"realName", "李四"}, {"idCard", "x"}}, handler, nullptr);
    settle(0);
    EXPECT_EQ(MVUserModel::savedUser().name, "");
    EXPECT_FALSE(MVWaitingIndicator::isVisible());

    server.route("POST", "user/set_real_name", StubReply::json({{"success", true}, {"data", {{"name", "李四"}}}}));
    MVUserTool::setRealNameWithParam({{"realName", "李四"}, {"idCard", "x"}}, handler, nullptr);
    settle(0);
    // The handler saw the old empty name, so the write happens after it; the new name is then
    // saved and nick kept.
    EXPECT_EQ(seenInHandler, "");
    EXPECT_EQ(MVUserModel::savedUser().name, "李四");
    EXPECT_EQ(MVUserModel::savedUser().nick, "老王");
}

TEST_F(UserToolTest, WalletRecordsCarryThePageInTheQueryOnly) {
    server.route("GET", "walletRecords", StubReply::json({{"success", false}, {"data", nullptr}}));
    RoadCalls calls;
    // Only "page" is sent in the query; "other" is dropped, and success false still reaches the
    // success handler.
    MVUserTool::getWalletRecordsWithParam({{"page", 3}, {"other", "x"}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(server.lastRequest()->rawQuery, "page=3");
    EXPECT_EQ(calls.successes, 1);  // ungated
    MVUserTool::getWalletRecordsWithParam({{"page", "2&x=1"}}, calls.success(), calls.failure());
    settle(0);
    // "2&x=1" is percent-encoded, so it cannot add a second parameter.
    EXPECT_EQ(server.lastRequest()->rawQuery, "page=2%26x%3D1");
}

TEST_F(UserToolTest, CommissionsAreCachedCleanedAndServedOffline) {
    const kit::Json reply = {{"success", true}, {"data", {{"page", 1}, {"totalMoney", nullptr}}}};
    server.route("GET", "commissions", StubReply::json(reply));
    RoadCalls calls;

    // Offline with nothing stored: no request, no indicator, no handler.
    defaults().set("networkStatus", false);
    MVUserTool::getCommissionsWithParam({{"page", "1"}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(MVWaitingIndicator::showCount(), 0);
    EXPECT_EQ(calls.successes + calls.failures, 0);

    defaults().set("networkStatus", true);
    MVUserTool::getCommissionsWithParam({{"page", "1"}, {"x", "y"}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(server.lastRequest()->rawQuery, "page=1");
    ASSERT_EQ(calls.successes, 1);
    // The handler gets the cleaned copy, null totalMoney turned to "", and that same copy is
    // stored.
    EXPECT_EQ(calls.reply["data"]["totalMoney"], "");  // the cleaned copy
    EXPECT_EQ(defaults().get("commission"), calls.reply);

    defaults().set("networkStatus", false);
    MVUserTool::getCommissionsWithParam({{"page", "1"}}, calls.success(), calls.failure());
    // No settle: the stored page-1 reply is delivered at once while offline.
    EXPECT_EQ(calls.successes, 2);
    // The offline reply comes with no operation.
    EXPECT_FALSE(calls.lastHadOperation);

    // A later page is neither stored nor served offline.
    defaults().set("networkStatus", true);
    const kit::Json page2 = {{"success", true}, {"data", {{"page", 2}}}};
    server.route("GET", "commissions", StubReply::json(page2));
    MVUserTool::getCommissionsWithParam({{"page", 2}}, calls.success(), calls.failure());
    settle(0);
    EXPECT_EQ(calls.successes, 3);
    EXPECT_EQ(calls.reply, page2);
    EXPECT_EQ(defaults().get("commission")["data"]["page"], 1);
    defaults().set("networkStatus", false);
    MVUserTool::getCommissionsWithParam({{"page", 2}}, calls.success(), calls.failure());
    settle(0);
    // Page 2 was neither stored nor served offline, so successes stays at 3 and the stored copy is
    // still page 1.
    EXPECT_EQ(calls.successes, 3);

    // The details request sends nothing of what it is given, under its own key.
    defaults().set("networkStatus", true);
    MVUserTool::getCommissionsDetailsWithParam({{"page", "5"}}, calls.success(), calls.failure());
    settle(0);
    // The details request sends an empty query whatever it is given, and its reply is stored under
    // "commission_detail".
    EXPECT_EQ(server.lastRequest()->rawQuery, "");
    EXPECT_FALSE(defaults().get("commission_detail").is_null());
}

TEST_F(UserToolTest, PhotoUploadSendsAMultipartBody) {
    const std::string file = home + "/face.jpg";
    {
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("JPEGDATA", f);
        std::fclose(f);
    }
    for (bool ok : {false, true}) {
        // Run with success false then true: the "kind" field and the file part go out either way,
        // while the success handler runs only on true.
        server.route("POST", "image/upload", StubReply::json({{"success", ok}}));
        RoadCalls calls;
        MVUserTool::uploadPhotoWithParam(
            {{"kind", "front"}}, [&](ZTHTTPClient::FormData& form) { form.appendPartWithFileURL(file, "image"); },
            calls.success(), calls.failure());
        EXPECT_TRUE(MVWaitingIndicator::isVisible());
        settle(0);
        const auto r = *server.lastRequest();
        ASSERT_NE(r.part("kind"), nullptr);
        EXPECT_EQ(r.part("kind")->content, "front");
        ASSERT_NE(r.part("image"), nullptr);
        EXPECT_EQ(r.part("image")->content, "JPEGDATA");
        EXPECT_EQ(calls.successes, ok ? 1 : 0);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
    }
}

}  // namespace
