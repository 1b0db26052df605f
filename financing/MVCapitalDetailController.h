#pragma once
#include "app/ZTBaseController.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/ClassName.h"

// "配资详情": the facts of one loan and the actions its status allows. The
// opener hands over its record; the screen then asks for the loan afresh.
class MVCapitalDetailController : public ZTBaseController {
public:
    const MVLoansModel& loansModel() const { return loansModel_; }
    void setLoansModel(const MVLoansModel& model) { loansModel_ = model; }

    KIT_CLASS_NAME(MVCapitalDetailController)

private:
    MVLoansModel loansModel_;
};
