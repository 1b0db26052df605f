#pragma once
#include <memory>
#include <string>

#include "app/MVFinishBtn.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/services/DotsLoadingView.h"
#include "wallet/MVRechargeModel.h"

// The recharge in progress: asks for the order's status every three seconds
// while it is on screen, then shows the detail (or closes the stack for a
// loan) on success and the failure screen on failure.
class MVRechargingController : public ZTBaseController {
public:
    static constexpr double kPollInterval = 3.0;

    MVRechargingController();

    const std::string& loanId() const { return loanId_; }
    void setLoanId(std::string loanId) { loanId_ = std::move(loanId); }
    const std::shared_ptr<MVRechargeModel>& rechargeModel() const { return rechargeModel_; }
    void setRechargeModel(std::shared_ptr<MVRechargeModel> model) { rechargeModel_ = std::move(model); }
    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string orderId) { orderId_ = std::move(orderId); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The screen has no back control.
    void leftItemClick() override {}
    // "完成": leaves the order to the service.
    void finishBtnClick();
    // One poll.
    void queryOrderStatus();
    bool isPolling() const { return timer_.isPending(); }

    const std::shared_ptr<kit::DotsLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<MVFinishBtn>& finishBtn() const { return finishBtn_; }

    KIT_CLASS_NAME(MVRechargingController)

private:
    void statusArrived(const kit::Json& reply);
    // The success route; `status` 4 is a recharge that went through in part.
    void toResultController(long long status, const kit::Json& data);
    void toFailController();
    void stopPolling();

    std::string loanId_;
    std::shared_ptr<MVRechargeModel> rechargeModel_;
    std::string orderId_;
    kit::DelayedCall timer_;
    // The order's end is acted on once; a reply after polling stopped (the
    // screen left, or an earlier reply ended it) goes nowhere.
    bool ended_ = false;
    std::shared_ptr<kit::DotsLoadingView> loadingView_;
    std::shared_ptr<MVFinishBtn> finishBtn_;
};
