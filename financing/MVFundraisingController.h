#pragma once
#include <memory>

#include "app/ZTBaseController.h"
#include "financing/MVFundraisingView.h"
#include "financing/MVLoanResultModel.h"
#include "kit/foundation/ClassName.h"

// "开始筹款": the last screen of the roads that create or renew a loan. It
// shows the loan's number and amount and leads back to my financing; the
// bar offers no way back.
class MVFundraisingController : public ZTBaseController {
public:
    MVFundraisingController();

    const MVLoanResultModel& loanResultModel() const { return loanResultModel_; }
    // Set before the screen loads.
    void setLoanResultModel(MVLoanResultModel model) { loanResultModel_ = std::move(model); }

    void viewDidLoad() override;
    void finishBtnClick();
    void leftItemClick() override;
    void rightItemClick() override;

    // The body shown: an MVReloanFundView after a renewal.
    const std::shared_ptr<MVFundraisingView>& fundraisingView() const { return fundraisingView_; }

    KIT_CLASS_NAME(MVFundraisingController)

private:
    MVLoanResultModel loanResultModel_;
    std::shared_ptr<MVFundraisingView> fundraisingView_;
};
