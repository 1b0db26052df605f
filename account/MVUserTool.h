#pragma once
#include <functional>
#include <string>

#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the user endpoints, and the only writer of the saved
// user ("user"). Class operations only; nothing is kept between calls.
class MVUserTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;
    using BodyBlock = ZTHTTPClient::BodyBlock;
    // Sees a refused reply, after the client has shown its message.
    using Refused = std::function<void(const kit::Json& reply)>;

    // POST user/start {"cell"}: the service sends the SMS code. Ungated; the
    // caller reads the top-level bizCode.
    static void checkCellWithCell(const std::string& cell, Success success, Failure andError);
    // POST user/verify {"cell", "bizCode", "userInput"[, "inviteCode"]}. Gated; on
    // success saves the user from the cleaned data, binds the push alias, then
    // hands on the reply as received. Success without an acceptable token is a
    // failure (kSignInFailed shown): nothing is saved.
    static void verifyCodeWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/set_nick {"nick"}. Gated; a saved user takes the nick that was sent.
    static void setNickWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/set_real_name {"realName", "idCard"}. Ungated, the indicator hidden
    // on every reply; after the success handler a successful reply's data.name
    // becomes the saved user's name.
    static void setRealNameWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/bind_card {"province", "city", "cardNo", "cell", "channelCode"}. Ungated.
    static void bindCardWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/verify_bind {"orderId", "code", "cell"}. Gated.
    static void bindCardVerifyWithParam(const kit::Json& param, Success success, Failure andError);
    // GET index/bank_list. Gated.
    static void getBankcardListWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/set_password {"password"}. Gated; the second form tells `refused` of a refusal.
    static void setTradePwdWithParam(const kit::Json& param, Success success, Failure andError);
    static void setTradePwdTellingRefusal(const kit::Json& param, Success success, Failure andError,
                                          Refused refused);
    // POST user/update_password_sms. Ungated; the caller keeps the top-level bizCode.
    static void updatePwdToSendSMSWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/update_verify {"bizCode", "userInput"}. Gated.
    static void updatePwdToVerifyCodeWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/verify_id_card {"idCard"}. Gated.
    static void updatePwdToVerifyIDWithParam(const kit::Json& param, Success success, Failure andError);
    // POST user/update_password {"password"}. Gated; the second form tells `refused` of a refusal.
    static void updatePwdWithParam(const kit::Json& param, Success success, Failure andError);
    static void updatePwdTellingRefusal(const kit::Json& param, Success success, Failure andError, Refused refused);
    // GET user/can_update_password. Gated.
    static void canUpdataPasswordWithParam(const kit::Json& param, Success success, Failure andError);
    // The service path of a page of the wallet records ("walletRecords?page=1"):
    // one spelling, for the call and for what its reply tells.
    static std::string walletRecordsPath(const kit::Json& page);
    // GET walletRecords?page=N: the page travels in the query only. Ungated.
    static void getWalletRecordsWithParam(const kit::Json& param, Success success, Failure andError);
    // The same page read quietly (what tells whether a withdrawal that got no
    // reply went through): gated, silent.
    static void readWalletRecords(const kit::Json& page, Success success, Failure andError);
    // GET commissions {"page"}, cached under "commission"; the cleaned reply is handed on.
    static void getCommissionsWithParam(const kit::Json& param, Success success, Failure andError);
    // GET commissions with no parameters whatever is given, cached under "commission_detail".
    static void getCommissionsDetailsWithParam(const kit::Json& param, Success success, Failure andError);
    // POST image/upload as a multipart body: the parameters plus what the block adds. Gated.
    static void uploadPhotoWithParam(const kit::Json& param, const BodyBlock& constructingBodyWithBlock,
                                     Success success, Failure andError);

    static constexpr const char* kCommissionKey = "commission";
    static constexpr const char* kCommissionDetailKey = "commission_detail";
    static constexpr const char* kAliasType = "api_token";
    static constexpr const char* kSignInFailed = "登录失败，请重试";
};
