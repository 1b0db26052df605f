#pragma once
#include <functional>
#include <set>
#include <string>

#include "app/InFlight.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/Json.h"

// What tells whether a request about a loan that got no reply went through:
// my financing (the loans now running or waiting) and the loan itself.
namespace LoanTruth {

// The subject of the guards of everything done to one loan, and the
// requests they send: a verdict about one is never heard as another.
std::string subject(const std::string& loanId);
inline constexpr const char* kRenewal = "renewal";
inline constexpr const char* kRepayment = "repayment";
inline constexpr const char* kCancel = "cancel";

// The loans my financing showed last (the stored list): a new one is not among them.
std::set<std::string> knownLoans();
// The first loan of a loans reply's data that is not among `known` and is the one made; null when none.
kit::Json newLoan(const kit::Json& data, const std::set<std::string>& known,
                  const std::function<bool(const MVLoansModel&)>& isIt);
// A loans-list record under the names a creation reply gives its loan.
kit::Json asCreated(const kit::Json& record);
// Reads my financing: Done with the new loan, else NotDone; a reply without
// its list of loans answers nothing.
InFlight::Check made(std::set<std::string> known, std::function<bool(const MVLoansModel&)> isIt);

// Reads the loan: Done when `went` says of it that the request went through,
// else NotDone; with the loan's record either way.
InFlight::Check loanShows(std::string loanId, std::function<bool(const MVLoansModel&)> went);
// Reads my financing: Done when the loan is no longer listed (a loan waiting
// for its money that is gone was cancelled), else NotDone.
InFlight::Check gone(std::string loanId);

}  // namespace LoanTruth
