#include "account/MVPhoneVerificationController.h"

MVPhoneVerificationController::MVPhoneVerificationController() = default;

void MVPhoneVerificationController::viewDidLoad() {
    MVBaseTableViewController::viewDidLoad();
    setTitle("手机验证");
}
