/*
 * Sends each user endpoint request through MVToolSupport's gated, ungated or cached helpers, or
 * straight through ZTHTTPClient for the photo upload, and keeps the saved user record in step with
 * the replies. Sign-in saves a fresh record from the reply and binds the push alias; nick and name
 * changes rewrite one field of an existing record through patchSavedUser. The password calls can
 * hand a refused reply to a Refused callback instead of dropping it. Commission lists go through
 * the cache, with only the first page stored.
 */
#include "account/MVUserTool.h"

#include "account/MVUserModel.h"
#include "app/MVToolSupport.h"
#include "app/PendingRequests.h"
#include "app/Service.h"
#include "kit/foundation/Values.h"
#include "kit/net/FormEncoding.h"
#include "kit/services/PushClient.h"

namespace {

using M = MVToolSupport::Method;

// Builds the full URL of a user endpoint; e.g. "start" gives MVToolSupport::url("user/start").
std::string userURL(const char* last) { return MVToolSupport::url(std::string("user/") + last); }

// The page is filled into the URL (encoded); no parameter dictionary goes along.
std::string walletRecordsURL(const kit::Json& page) { return ZTHTTPClient::baseURL() + MVUserTool::walletRecordsPath(page); }

// Wraps the failure handler so that a null one is never called; the returned lambda is always
// callable, whatever was passed in.
MVToolSupport::Failure passFailure(MVToolSupport::Failure failure) {
    return [failure = std::move(failure)](const ZTHTTPClient::OperationPtr& op, const ZTHTTPClient::Error& err) {
        if (failure) failure(op, err);
    };
}

// Gated, except that a refused reply is handed to `refused` rather than dropped.
void gatedTellingRefusal(const std::string& url, const kit::Json& param, MVUserTool::Success success,
                         MVUserTool::Failure andError, MVUserTool::Refused refused) {
    // The request goes out through MVToolSupport::ungated and the reply is sorted here. An
    // isSuccess reply goes to success, any other reply goes to refused when one is given, and
    // neither runs otherwise. Transport errors still go to andError.
    MVToolSupport::ungated(
        M::POST, url, param,
        [success = std::move(success), refused = std::move(refused)](const ZTHTTPClient::OperationPtr& op,
                                                                     const kit::Json& reply) {
            if (MVToolSupport::isSuccess(reply)) {
                if (success) success(op, reply);
            } else if (refused) {
                refused(reply);
            }
        },
        std::move(andError));
}

// Rewrites one field of the saved record; nothing when no record is saved.
template <class Change>
void patchSavedUser(Change change) {
    // Without a saved record the change is dropped, so a nick or name reply never creates a
    // partial user out of one field.
    if (!MVUserModel::hasSavedUser()) return;
    MVUserModel user = MVUserModel::savedUser();
    change(user);
    // The whole record is written back; the fields the change left alone keep the values just
    // read.
    MVUserModel::saveUser(user);
}

// A sign-in that succeeds without a usable token is a failed sign-in.
std::string refuseUnusableToken(const kit::Json& reply) {
    // A non-success reply gets an empty string, so only success replies are judged here.
    if (!MVToolSupport::isSuccess(reply)) return {};
    const auto data = reply.find("data");
    if (data != reply.end() && data->is_object()) {
        const auto token = data->find("api_token");
        if (token != data->end() && MVUserModel::isAcceptableToken(*token)) return {};
    }
    // Reached when data is missing or not an object, lacks api_token, or its token fails
    // isAcceptableToken; e.g. a success with "api_token": "" gets kSignInFailed.
    return MVUserTool::kSignInFailed;
}

}  // namespace

// No saved state changes here; the cell is the only parameter sent.
void MVUserTool::checkCellWithCell(const std::string& cell, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, userURL("start"), kit::Json{{"cell", cell}}, std::move(success),
                           std::move(andError));
}

void MVUserTool::verifyCodeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(
        M::POST, userURL("verify"), param,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // The record is built from the cleaned copy, while success still gets the reply as
            // received.
            const kit::Json cleaned = Service::processDictionaryIsNSNull(reply);
            const MVUserModel user = MVUserModel::fromDict(kit::valueForKey(cleaned, "data"));
            // The alias is bound only for a non-empty token, and its completion result is ignored.
            if (!kit::isEmptyValue(user.api_token)) {
                kit::PushClient::shared().setAlias(user.api_token, kAliasType, [](const kit::Json&, bool) {});
            }
            // Replaces any previously saved user whole, whatever fields the reply left out.
            MVUserModel::saveUser(user);
            // What this account left in doubt on this machine is looked for now.
            PendingRequests::shared().activate();
            // Success runs last, after the record is saved and pending requests are activated, so
            // it can read the new user.
            if (success) success(op, reply);
        },
        std::move(andError), MVToolSupport::Indicator::Shown, false, refuseUnusableToken);
}

void MVUserTool::setNickWithParam(const kit::Json& param, Success success, Failure andError) {
    // The nick that was sent, not whatever the reply says.
    const std::string nick = kit::textOfValue(kit::valueForKey(param, "nick"));
    MVToolSupport::gated(
        M::POST, userURL("set_nick"), param,
        [success = std::move(success), nick](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // Runs before success, so a handler reading the saved user sees the new nick; with no
            // saved user nothing is written.
            patchSavedUser([&](MVUserModel& u) { u.nick = nick; });
            if (success) success(op, reply);
        },
        std::move(andError));
}

void MVUserTool::setRealNameWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(
        M::POST, userURL("set_real_name"), param,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            // Success runs before the record is patched, and for non-success replies too; the name
            // is written only after a successful reply.
            if (success) success(op, reply);
            if (!MVToolSupport::isSuccess(reply)) return;
            const kit::Json cleaned = Service::processDictionaryIsNSNull(reply);
            const std::string name = kit::textOfValue(kit::valueForKey(kit::valueForKey(cleaned, "data"), "name"));
            // A name that isEmptyValue judges empty is stored as an empty string.
            patchSavedUser([&](MVUserModel& u) { u.name = kit::isEmptyValue(name) ? std::string() : name; });
        },
        std::move(andError));
}

void MVUserTool::bindCardWithParam(const kit::Json& param, Success success, Failure andError) {
    // The handlers pass straight through; card binding leaves the saved user untouched.
    MVToolSupport::ungated(M::POST, userURL("bind_card"), param, std::move(success), std::move(andError));
}

void MVUserTool::bindCardVerifyWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::POST, userURL("verify_bind"), param, std::move(success), std::move(andError));
}

void MVUserTool::getBankcardListWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, MVToolSupport::url("index/bank_list"), param, std::move(success),
                         std::move(andError));
}

void MVUserTool::setTradePwdWithParam(const kit::Json& param, Success success, Failure andError) {
    // A null Refused makes gatedTellingRefusal drop refused replies without calling anything.
    setTradePwdTellingRefusal(param, std::move(success), std::move(andError), nullptr);
}

void MVUserTool::setTradePwdTellingRefusal(const kit::Json& param, Success success, Failure andError,
                                           Refused refused) {
    gatedTellingRefusal(userURL("set_password"), param, std::move(success), std::move(andError), std::move(refused));
}

void MVUserTool::updatePwdToSendSMSWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, userURL("update_password_sms"), param, std::move(success),
                           std::move(andError));
}

void MVUserTool::updatePwdToVerifyCodeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::POST, userURL("update_verify"), param, std::move(success), std::move(andError));
}

void MVUserTool::updatePwdToVerifyIDWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::POST, userURL("verify_id_card"), param, std::move(success), std::move(andError));
}

void MVUserTool::updatePwdWithParam(const kit::Json& param, Success success, Failure andError) {
    updatePwdTellingRefusal(param, std::move(success), std::move(andError), nullptr);
}

void MVUserTool::updatePwdTellingRefusal(const kit::Json& param, Success success, Failure andError,
                                         Refused refused) {
    gatedTellingRefusal(userURL("update_password"), param, std::move(success), std::move(andError),
                        std::move(refused));
}

void MVUserTool::canUpdataPasswordWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, userURL("can_update_password"), param, std::move(success), std::move(andError));
}

std::string MVUserTool::walletRecordsPath(const kit::Json& page) { return "walletRecords?page=" + kit::encodedValue(page); }

void MVUserTool::getWalletRecordsWithParam(const kit::Json& param, Success success, Failure andError) {
    // Only param's page reaches the service, and only in the URL; other keys of param are not
    // sent, and the parameter body is empty.
    MVToolSupport::ungated(M::GET, walletRecordsURL(kit::valueForKey(param, "page")), kit::Json(), std::move(success),
                           std::move(andError));
}

void MVUserTool::readWalletRecords(const kit::Json& page, Success success, Failure andError) {
    // Unlike the ungated form, this takes the page itself and runs with a silent indicator, so a
    // background check shows nothing on screen.
    MVToolSupport::gated(M::GET, walletRecordsURL(page), kit::Json(), std::move(success), std::move(andError),
                         MVToolSupport::Indicator::Silent);
}

void MVUserTool::getCommissionsWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::CacheOptions options;
    options.handOnCleaned = true;
    options.synchronize = false;
    kit::Json sent = kit::Json::object();
    const kit::Json page = kit::valueForKey(param, "page");
    // page is sent only when present; an absent page leaves an empty parameter object.
    if (!kit::isAbsent(page)) sent["page"] = page;
    // Only the first page stands for the list offline; a later one is never stored or served from the store.
    options.cached = kit::integerValue(page) <= 1;
    MVToolSupport::cachedGet(MVToolSupport::url("commissions"), sent, kCommissionKey, std::move(success),
                             std::move(andError), options);
}

// The param argument is ignored. No parameters are sent, and the reply is cached under
// kCommissionDetailKey, apart from the paged list, even though the URL is the same.
void MVUserTool::getCommissionsDetailsWithParam(const kit::Json&, Success success, Failure andError) {
    MVToolSupport::CacheOptions options;
    options.handOnCleaned = true;
    options.synchronize = false;
    MVToolSupport::cachedGet(MVToolSupport::url("commissions"), kit::Json(), kCommissionDetailKey,
                             std::move(success), std::move(andError), options);
}

void MVUserTool::uploadPhotoWithParam(const kit::Json& param, const BodyBlock& constructingBodyWithBlock,
                                      Success success, Failure andError) {
    Service::showWaitingProgressView();
    // The upload goes straight to ZTHTTPClient::POST with the body block, so the body holds param
    // plus whatever the block appends.
    ZTHTTPClient::POST(
        MVToolSupport::url("image/upload"), param, constructingBodyWithBlock,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            if (!MVToolSupport::isSuccess(reply)) return;
            Service::hideWaitingProgressView();
            if (success) success(op, reply);
        },
        passFailure(std::move(andError)));
}
