#include "wallet/MVBindingCardController.h"

MVBindingCardController::MVBindingCardController() = default;

void MVBindingCardController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("绑定银行卡");
}
