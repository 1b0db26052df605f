#pragma once
#include "financing/MVNewRechargeLoanModel.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// Terms of a smart add-financing loan.
class MVNewSmartLoanModel : public kit::Model<MVNewSmartLoanModel> {
public:
    KIT_MODEL_FIELDS(MVNewSmartLoanModel, warnLimit, closeLimit, monthRate, maxSmartLoanMoney, minSmartLoanMoney,
                     months)

    // The lines over the current loans' total plus the amount added, cut to whole cents.
    MVLoanLines linesFor(const kit::Decimal& totalBorrowMoney, const kit::Decimal& amount) const;
    // The amount the form starts with: the minimum, up to whole yuan so that it passes the
    // form's own minimum check.
    kit::Decimal presetAmount() const;
};
