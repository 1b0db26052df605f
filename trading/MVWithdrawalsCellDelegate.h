#pragma once
#include "trading/MVCallBackPageModel.h"

// Told when a row's cancel button is pressed, with the row's order.
class MVWithdrawalsCellDelegate {
public:
    virtual ~MVWithdrawalsCellDelegate() = default;
    virtual void withdrawalsBtnDidClick(const MVCallBackPageModel& callBackPageModel) = 0;
};
