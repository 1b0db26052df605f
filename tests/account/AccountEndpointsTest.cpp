/*
 * Checks the user endpoints of MVUserTool against a table. Each row names a call and the lambda
 * that invokes the wrapper with the success and failure callbacks. It also gives the expected
 * method, path, an empty field, the expected encoded parameters, and a Judgement value, Gated or
 * Ungated. EndpointTableTest's checkTable and checkHostile run the rows. The second test then
 * requires that hostile replies to the sign-in verification leave no saved user.
 */
#include <gtest/gtest.h>

#include "account/MVUserModel.h"
#include "account/MVUserTool.h"
#include "support/EndpointTable.h"

namespace {

using J = Judgement;
using S = ZTHTTPClient::Success;
using F = ZTHTTPClient::Failure;

// Adds nothing to EndpointTableTest; the tests simply run under this suite's name.
class AccountEndpointsTest : public EndpointTableTest {};

// Sign-in, the completion steps and the password change.
TEST_F(AccountEndpointsTest, UserEndpointsAsATable) {
    // Nick and real-name values are non-ASCII, so the expected bodies hold their UTF-8 bytes
    // percent-encoded. setRealName's expected body puts idCard before realName even though its
    // parameters were written the other way round. Rows with nullptr parameters expect an empty
    // parameter string.
    const std::vector<EndpointRow> rows = {
        {"checkCell", [](S s, F f) { MVUserTool::checkCellWithCell("13800138000", s, f); }, "POST", "user/start", "",
         "cell=13800138000", J::Ungated},
        {"setNick", [](S s, F f) { MVUserTool::setNickWithParam({{"nick", "老王"}}, s, f); }, "POST",
         "user/set_nick", "", "nick=%E8%80%81%E7%8E%8B", J::Gated},
        {"setRealName",
         [](S s, F f) { MVUserTool::setRealNameWithParam({{"realName", "张三"}, {"idCard", "1X"}}, s, f); }, "POST",
         "user/set_real_name", "", "idCard=1X&realName=%E5%BC%A0%E4%B8%89", J::Ungated},
        {"setTradePwd", [](S s, F f) { MVUserTool::setTradePwdWithParam({{"password", "135790"}}, s, f); }, "POST",
         "user/set_password", "", "password=135790", J::Gated},
        {"updatePwdToSendSMS", [](S s, F f) { MVUserTool::updatePwdToSendSMSWithParam(nullptr, s, f); }, "POST",
         "user/update_password_sms", "", "", J::Ungated},
        {"updatePwdToVerifyCode",
         [](S s, F f) { MVUserTool::updatePwdToVerifyCodeWithParam({{"bizCode", "b"}, {"userInput", "1234"}}, s, f); },
         "POST", "user/update_verify", "", "bizCode=b&userInput=1234", J::Gated},
        {"updatePwdToVerifyID", [](S s, F f) { MVUserTool::updatePwdToVerifyIDWithParam({{"idCard", "1X"}}, s, f); },
         "POST", "user/verify_id_card", "", "idCard=1X", J::Gated},
        {"updatePwd", [](S s, F f) { MVUserTool::updatePwdWithParam({{"password", "246800"}}, s, f); }, "POST",
         "user/update_password", "", "password=246800", J::Gated},
        {"canUpdataPassword", [](S s, F f) { MVUserTool::canUpdataPasswordWithParam(nullptr, s, f); }, "GET",
         "user/can_update_password", "", "", J::Gated},
        {"uploadPhoto", [](S s, F f) { MVUserTool::uploadPhotoWithParam({{"type", "1"}}, nullptr, s, f); }, "POST",
         "image/upload", "", "type=1", J::Gated},
    };
    // The same rows go through both checks: the plain table comparison first, then the
    // hostile-reply run.
    checkTable(rows);
    checkHostile(rows);
}

// A saved user is rewritten only by a sign-in that carries a usable token.
TEST_F(AccountEndpointsTest, SignInUnderHostileRepliesSavesNoUser) {
    // This row carries a seventh field, "user", which the first test's rows leave out, and it is
    // only run through checkHostile.
    const std::vector<EndpointRow> rows = {
        {"verifyCode",
         [](S s, F f) {
             MVUserTool::verifyCodeWithParam({{"cell", "13800138000"}, {"bizCode", "b"}, {"userInput", "1234"}}, s, f);
         },
         "POST", "user/verify", "", "bizCode=b&cell=13800138000&userInput=1234", J::Gated, "user"},
    };
    checkHostile(rows);
    // Passes only if none of the hostile replies to user/verify led MVUserModel to save a user.
    EXPECT_FALSE(MVUserModel::hasSavedUser());
}

}  // namespace
