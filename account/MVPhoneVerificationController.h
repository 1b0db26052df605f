#pragma once
#include "app/MVBaseTableViewController.h"
#include "kit/foundation/ClassName.h"

// The first step of the account-completion chain: an SMS code to the saved
// number, then the identity check and a trade-password reset.
class MVPhoneVerificationController : public MVBaseTableViewController {
public:
    MVPhoneVerificationController();

    // The first screen of a newly presented stack: a close item instead of back.
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }

    void viewDidLoad() override;

    KIT_CLASS_NAME(MVPhoneVerificationController)

private:
    bool isFirstShow_ = false;
};
