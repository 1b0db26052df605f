/*
 * Maps each loan request to a URL under loans/ and hands it to MVToolSupport. Reads that may be
 * cached under a key go through cachedGet; the rest go through gated or ungated calls with an HTTP
 * method. Small helpers build paths from the request's JSON and encode each value taken from it.
 * Two option sets adjust cachedGet: termsOptions shows a message for one refusal code on new-loan
 * terms, and fresh turns caching off and keeps the indicator silent.
 */
#include "financing/MVLoansTool.h"

#include "app/MVToolSupport.h"
#include "app/Service.h"
#include "kit/foundation/Values.h"
#include "kit/net/FormEncoding.h"

namespace {
using M = MVToolSupport::Method;
using T = MVToolSupport;

std::string loansURL(const std::string& rest) { return T::url("loans/" + rest); }
std::string value(const kit::Json& param, const char* key) { return kit::encodedValue(kit::valueForKey(param, key)); }
// For example, param {"id": 7} with tail "/repayment" gives "loans/7/repayment" before T::url is
// applied.
std::string idPath(const kit::Json& param, const char* tail) { return loansURL(value(param, "id") + tail); }

// Terms of a new loan: a refusal with 30012 means the margin must be topped up first.
T::CacheOptions termsOptions() {
    T::CacheOptions options;
    options.refused = [](const kit::Json& reply) {
        // Any other refusal code shows nothing from here.
        if (kit::integerValue(kit::valueForKey(reply, "code")) == 30012)
            Service::showErrorWithMsg("您的账户需要补充保证金才能配资");
    };
    return options;
}
}  // namespace

std::string MVLoansTool::loanPath(const std::string& id) { return "loans/" + id; }

void MVLoansTool::getLoansWithParam(const kit::Json&, Success success, Failure andError) {
    // The param is unused; the list is read from kLoansPath under the cache key "LoansPage".
    T::cachedGet(T::url(kLoansPath), nullptr, "LoansPage", std::move(success), std::move(andError));
}

void MVLoansTool::getLoansDteailWithID(const kit::Json& ID, Success success, Failure andError) {
    T::cachedGet(loansURL(kit::encodedValue(ID)), nullptr, "LoansDteail", std::move(success), std::move(andError));
}

namespace {
// Used for reads that must reflect the server now, such as the loan list read just before a smart
// loan is created.
T::CacheOptions fresh() {
    T::CacheOptions options;
    options.indicator = T::Indicator::Silent;
    options.cached = false;
    return options;
}
}  // namespace

void MVLoansTool::readLoans(Success success, Failure andError) {
    // The cache key is empty, and fresh() turns caching off.
    T::cachedGet(T::url(kLoansPath), nullptr, "", std::move(success), std::move(andError), fresh());
}

void MVLoansTool::readLoan(const kit::Json& ID, Success success, Failure andError) {
    T::cachedGet(T::url(loanPath(kit::encodedValue(ID))), nullptr, "", std::move(success), std::move(andError), fresh());
}

void MVLoansTool::getNewRechargeLoanWithParam(const kit::Json&, Success success, Failure andError) {
    // Both new-loan terms requests use termsOptions, so the refusal message appears for either
    // loan type.
    T::cachedGet(loansURL("recharge_loan"), nullptr, "NewRechargeLoan", std::move(success), std::move(andError),
                 termsOptions());
}

void MVLoansTool::getNewSmartLoanWithParam(const kit::Json&, Success success, Failure andError) {
    T::cachedGet(loansURL("smart_loan"), nullptr, kSmartLoanCacheKey, std::move(success), std::move(andError),
                 termsOptions());
}

void MVLoansTool::postCreateRechargeLoanWithParam(const kit::Json& param, Success success, Failure andError) {
    T::gated(M::POST, loansURL("recharge_loan"), param, std::move(success), std::move(andError));
}

void MVLoansTool::postCreateSmartLoanWithParam(const kit::Json& param, Success success, Failure andError) {
    T::ungated(M::POST, loansURL("smart_loan"), param, std::move(success), std::move(andError));
}

void MVLoansTool::getLoanHistoryWithParam(const kit::Json& param, Success success, Failure andError) {
    // The status filter is fixed in the path; param, such as {"page": "1"} from the history
    // screen, is passed alongside it.
    T::cachedGet(loansURL("olds?status=4,9"), param, "LoanHistory", std::move(success), std::move(andError));
}

void MVLoansTool::getNewRenewalWithParam(const kit::Json& param, Success success, Failure andError) {
    T::ungated(M::GET, idPath(param, "/renew_loan"), nullptr, std::move(success), std::move(andError));
}

void MVLoansTool::postCreateRenewalWithParam(const kit::Json& param, const kit::Json& ID, Success success,
                                             Failure andError) {
    // Unlike the idPath requests, the id comes as its own argument, and param is passed on as the
    // request's parameters.
    T::ungated(M::POST, loansURL(kit::encodedValue(ID) + "/renew_loan"), param, std::move(success),
               std::move(andError));
}

void MVLoansTool::putRepaymentWithParam(const kit::Json& param, Success success, Failure andError) {
    T::ungated(M::PUT, idPath(param, "/repayment"), nullptr, std::move(success), std::move(andError));
}

void MVLoansTool::getRepaymentInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    T::gated(M::GET, idPath(param, "/repayment"), nullptr, std::move(success), std::move(andError));
}

void MVLoansTool::getSpeedInterestWithParam(const kit::Json& param, Success success, Failure andError) {
    T::ungated(M::GET,
               loansURL("1/interest?type=1&lever=" + value(param, "lever") + "&principal=" + value(param, "principal") +
                        "&deadline=" + value(param, "deadline")),
               nullptr, std::move(success), std::move(andError));
}

void MVLoansTool::getLeverInterestWithParam(const kit::Json& param, Success success, Failure andError) {
    T::ungated(M::GET,
               loansURL("2/interest?type=2&borrowMoney=" + value(param, "borrowMoney") +
                        "&deadline=" + value(param, "deadline")),
               nullptr, std::move(success), std::move(andError));
}

void MVLoansTool::putCancelLoansWithParam(const kit::Json& param, Success success, Failure andError) {
    // The success callback is wrapped so the waiting progress view is hidden after it runs, and a
    // null success is skipped. andError is passed on unwrapped.
    T::gated(
        M::PUT, loansURL(value(param, "loanid")), nullptr,
        [success = std::move(success)](const ZTHTTPClient::OperationPtr& op, const kit::Json& reply) {
            if (success) success(op, reply);
            Service::hideWaitingProgressView();
        },
        std::move(andError), MVToolSupport::Indicator::Shown, true);
}
