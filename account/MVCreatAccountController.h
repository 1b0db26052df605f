#pragma once
#include <memory>

#include "account/CompletionSteps.h"
#include "app/MVBaseTableViewController.h"
#include "kit/foundation/ClassName.h"

// The real-name custody account: name and identity number, then the chain
// goes on from the service's reply inside the same modal stack.
class MVCreatAccountController : public MVBaseTableViewController {
public:
    MVCreatAccountController();

    std::shared_ptr<MVPhoneVerificationController> phoneVerificationController() {
        return steps_.phoneVerificationController();
    }
    std::shared_ptr<MVModifyNicknameController> modifyNicknameController() {
        return steps_.modifyNicknameController();
    }
    std::shared_ptr<MVSetPasswordController> setPasswordController() { return steps_.setPasswordController(); }
    std::shared_ptr<MVCreatAccountController> creatAccountController() { return steps_.creatAccountController(); }
    std::shared_ptr<MVBindingCardController> bindingCardController() { return steps_.bindingCardController(); }
    std::shared_ptr<MVRechargeController> rechargeController() { return steps_.rechargeController(); }

    // The held step screens, for the chain's routing.
    CompletionSteps& steps() { return steps_; }

    void viewDidLoad() override;

    KIT_CLASS_NAME(MVCreatAccountController)

private:
    CompletionSteps steps_;
};
