#pragma once
#include <memory>
#include <string>

#include "app/MVFinishBtn.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "wallet/MVRechargeFailView.h"

// The end of a failed recharge: what went wrong, the customer-service line
// and "完成", which closes the recharge's stack.
class MVRechargeFailController : public ZTBaseController {
public:
    // The customer-service line, the number (the hotline setting) coloured.
    static constexpr const char* kServiceText = "如有疑问请拨打客服电话";

    MVRechargeFailController();

    const std::string& loanId() const { return loanId_; }
    void setLoanId(std::string loanId) { loanId_ = std::move(loanId); }

    void viewDidLoad() override;
    // The screen has no back control.
    void leftItemClick() override {}
    void finishBtnClick();

    const std::shared_ptr<MVRechargeFailView>& failView() const { return failView_; }
    const std::shared_ptr<MVFinishBtn>& finishBtn() const { return finishBtn_; }
    const std::shared_ptr<kit::Label>& serviceLabel() const { return serviceLabel_; }

    KIT_CLASS_NAME(MVRechargeFailController)

private:
    void setupTitleView();
    void setupBottomView();

    std::string loanId_;
    std::shared_ptr<MVRechargeFailView> failView_;
    std::shared_ptr<MVFinishBtn> finishBtn_;
    std::shared_ptr<kit::Label> serviceLabel_;
    bool ended_ = false;
};
