#pragma once
#include <vector>

#include "financing/MVNewRechargeLoanLeversModel.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Model.h"

// The lines a loan would run under, cut to whole cents.
struct MVLoanLines {
    kit::Decimal warnLine;
    kit::Decimal closeLine;
};

// Terms of a recharge-as-you-go loan. The reply's `levers` stays with the reply.
class MVNewRechargeLoanModel : public kit::Model<MVNewRechargeLoanModel> {
public:
    KIT_MODEL_FIELDS(MVNewRechargeLoanModel, warnLimit, closeLimit, freeInterestTip, maxRechargeLoanBorrowMoney,
                     minRechargeLoanMargin, months)

    // Above every bound the service sends, the highest tier holds up to this sum.
    static constexpr const char* kTopBound = "500000000";

    // The offers for margin m, multiples 1 to 4 in turn: each from the tier of the first bound
    // strictly above m x (k + 1). A multiple without a tier or an entry adds nothing, so fewer
    // than four offers mean the terms do not cover this margin.
    static std::vector<MVNewRechargeLoanLeversModel> offersFor(const kit::Json& levers, const kit::Decimal& margin);

    // The sum borrowed at multiple k, cut to whole cents.
    static kit::Decimal borrowed(const kit::Decimal& margin, int multiple);
    // The lines over everything borrowed: the current loans' total plus this loan.
    MVLoanLines linesFor(const kit::Decimal& totalBorrowMoney, const kit::Decimal& margin, int multiple) const;
};
