#pragma once
#include "kit/foundation/Model.h"

// A loan near its repayment day, as the warning reply lists it.
class MVLoanInfoModel : public kit::Model<MVLoanInfoModel> {
public:
    KIT_MODEL_FIELDS(MVLoanInfoModel, principal, margin, borrowMoney, completedMoney, frozenMoney,
                     actualRepaymentMoney, combinedRate, rate, serviceFeeRate, serviceFee, interest,
                     periodType, deadline, isRenew, status, type, plannedRepaymentAt, remainingDaysHighLight,
                     waitRepaymentMoney, overdueDays, totalFee, shouldRepaymentMoney, canRenewLoan,
                     leftRepaymentDays)
};
