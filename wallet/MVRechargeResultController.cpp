#include "wallet/MVRechargeResultController.h"

MVRechargeResultController::MVRechargeResultController() = default;

void MVRechargeResultController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle(isRechargeType_ ? "充值详情" : "提现详情");
}
