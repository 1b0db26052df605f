#include "wallet/MVRechargeController.h"

MVRechargeController::MVRechargeController() = default;

void MVRechargeController::setRechargeModel(std::shared_ptr<MVRechargeModel> model) {
    rechargeModel_ = std::move(model);
}

void MVRechargeController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("充值");
}
