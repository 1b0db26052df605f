#pragma once
#include <functional>
#include <string>

#include "app/InFlight.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/Json.h"
#include "kit/ui/ViewController.h"

// Repaying a loan at once, as the loan detail and the repayment detail offer
// it: the sum is confirmed, the repayment sent, and either the loan is done
// (back to my financing) or the service names the shortfall, which the user
// may recharge.
namespace LoanRepayment {

// The service's refusal for want of money.
constexpr long long kShortfallCode = 30009;

// A "~"-separated tip: the first piece is the title, the next two the text
// ("B,C"); a tip without pieces is all title, and missing pieces are left out.
struct Tip {
    std::string title;
    std::string text;
};
Tip splitTip(const std::string& tip);

// What a recharge for a shortfall orders: whole yuan, rounded up so that the
// repayment is covered; empty when nothing is owed.
std::string rechargeAmount(const kit::Json& shortfall);

struct Handlers {
    // The shortfall the service named, as received.
    std::function<void(const std::string& needRechargeMoney)> shortfall;
    // "充值" in the shortfall alert.
    std::function<void()> recharge;
    // Asks the screen's figures again after a repayment without a reply that did not go through.
    std::function<void()> reload;
};

// Asks "确定提前还款？" under `title`; on "确定" repays `loan`. `from` is held
// weakly; `repaying` is its member, a guard of the loan's subject, and nothing
// is asked while it is busy. A repayment without a reply is settled by the
// loan's status: repaid is the success it was.
void confirm(kit::ViewController& from, const std::string& title, const MVLoansModel& loan, InFlight& repaying,
             Handlers handlers);

}  // namespace LoanRepayment
