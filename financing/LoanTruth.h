#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/PendingRequests.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether a request about a loan whose reply was lost went through:
// my financing (the loans now running or waiting) and the loan itself.
namespace LoanTruth {

// The subject of the guards of everything done to one loan, and the
// requests they send: a verdict about one is never heard as another.
std::string subject(const std::string& loanId);
inline constexpr const char* kRenewal = "renewal";
inline constexpr const char* kRepayment = "repayment";
inline constexpr const char* kCancel = "cancel";
// The kinds of request.
inline constexpr const char* kSmartLoanRoad = "smart-loan";
inline constexpr const char* kDepositLoanRoad = "deposit-loan";
inline constexpr const char* kRenewalRoad = "renewal";
inline constexpr const char* kRepaymentRoad = "repayment";
inline constexpr const char* kCancelRoad = "loan-cancel";

// The ids of the loans of a loans reply (my financing's list).
std::set<std::string> loansIn(const kit::Json& reply);
// Whether a loans reply holds its list.
bool holdsLoans(const kit::Json& reply);
// The loans of a loans reply's data that are not among `known` and may be the one made.
std::vector<kit::Json> newLoans(const kit::Json& data, const std::set<std::string>& known,
                                const std::function<bool(const MVLoansModel&)>& isIt);
// A loans-list record under the names a creation reply gives its loan.
kit::Json asCreated(const kit::Json& record);

// Added financing of `amount`, with my financing as it stood just before (a loans reply).
PendingRequests::Request smartLoan(const kit::Decimal& amount, const kit::Json& loansBefore);
// A loan on a deposit of `margin` at `lever`, waiting for its money once made.
PendingRequests::Request depositLoan(const kit::Decimal& margin, long long lever, const kit::Json& loansBefore);
// A renewal of the loan: its due date moves on.
PendingRequests::Request renewal(const MVLoansModel& loan);
// A repayment of the loan: repaid early or on time.
PendingRequests::Request repayment(const MVLoansModel& loan);
// A cancel of a loan waiting for its money: it leaves my financing.
PendingRequests::Request cancelling(const MVLoansModel& loan);

// Tells the account's memory how to read these.
void addRoads();

}  // namespace LoanTruth
