#include "account/MVCreatAccountController.h"

MVCreatAccountController::MVCreatAccountController() = default;

void MVCreatAccountController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("开通资金托管账户");
}
