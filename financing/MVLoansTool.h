#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the financing service. Ids and values filled into a path
// are percent-encoded; everything else goes to the request road as received.
class MVLoansTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // Where the smart add-financing terms are kept between runs.
    static constexpr const char* kSmartLoanCacheKey = "NewSmartLoan";
    // My financing's list: one spelling, for the call and for what its reply tells.
    static constexpr const char* kLoansPath = "loans?status=0,1,3,5,6,7,8";
    // One loan's page ("loans/7").
    static std::string loanPath(const std::string& id);

    // GET loans?status=0,1,3,5,6,7,8 (argument ignored), cached "LoansPage".
    static void getLoansWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/<id>, cached "LoansDteail" (one stored reply for every loan).
    static void getLoansDteailWithID(const kit::Json& ID, Success success, Failure andError);
    // The loans list and one loan read fresh: silent, never from or into the
    // store (what tells whether a request about a loan that got no reply went through).
    static void readLoans(Success success, Failure andError);
    static void readLoan(const kit::Json& ID, Success success, Failure andError);
    // GET loans/recharge_loan (argument ignored), cached "NewRechargeLoan"; code 30012 explained.
    static void getNewRechargeLoanWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/smart_loan (argument ignored), cached under kSmartLoanCacheKey; code 30012 explained.
    static void getNewSmartLoanWithParam(const kit::Json& param, Success success, Failure andError);
    // POST loans/recharge_loan (principal, lever, deadline). Gated.
    static void postCreateRechargeLoanWithParam(const kit::Json& param, Success success, Failure andError);
    // POST loans/smart_loan (borrowMoney, deadline). Ungated.
    static void postCreateSmartLoanWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/olds?status=4,9 with the caller's page appended, cached "LoanHistory".
    static void getLoanHistoryWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/<param id>/renew_loan. Ungated.
    static void getNewRenewalWithParam(const kit::Json& param, Success success, Failure andError);
    // POST loans/<ID>/renew_loan (deadline). Ungated; the caller reads code 30004.
    static void postCreateRenewalWithParam(const kit::Json& param, const kit::Json& ID, Success success,
                                           Failure andError);
    // PUT loans/<param id>/repayment, no body. Ungated; the caller reads code 30009.
    static void putRepaymentWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/<param id>/repayment. Gated.
    static void getRepaymentInfoWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/1/interest?type=1&lever=&principal=&deadline=. Ungated.
    static void getSpeedInterestWithParam(const kit::Json& param, Success success, Failure andError);
    // GET loans/2/interest?type=2&borrowMoney=&deadline=. Ungated.
    static void getLeverInterestWithParam(const kit::Json& param, Success success, Failure andError);
    // PUT loans/<param loanid>, no body. Gated; the handler runs before the indicator goes.
    static void putCancelLoansWithParam(const kit::Json& param, Success success, Failure andError);
};
