#pragma once
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// The result of creating or renewing a loan, for the fundraising result.
class MVLoanResultModel : public kit::Model<MVLoanResultModel> {
public:
    KIT_MODEL_FIELDS(MVLoanResultModel, id, deadLine, margin, totalFee, loanMoney, loanTime)
    bool fromRenewLoan = false;
    std::vector<std::string> tips;

    // A recharge-as-you-go loan whose reply carried no record: the new id and margin x multiple.
    static MVLoanResultModel forRechargeLoan(const kit::Json& loanId, const kit::Decimal& principal, int lever);
    // A smart add-financing loan: the new id and the amount entered.
    static MVLoanResultModel forSmartLoan(const kit::Json& loanId, const std::string& amount);
    // A renewal: the renewed loan's id and sum, and the notice's lines (texts only).
    static MVLoanResultModel forRenewal(const std::string& loanId, const std::string& borrowMoney,
                                        const kit::Json& tips);
};
