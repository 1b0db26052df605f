#pragma once
#include <memory>
#include <string>

#include "account/CompletionSteps.h"
#include "app/MVBaseTableViewController.h"
#include "kit/foundation/ClassName.h"

// Binding the one bank card used for every recharge and withdrawal: bank,
// city, card number and the SMS code; the chain goes on from the service's
// reply inside the same modal stack.
class MVBindingCardController : public MVBaseTableViewController {
public:
    MVBindingCardController();

    // Shown in the table's footer; may arrive after the view has loaded.
    const std::string& noticeString() const { return noticeString_; }
    void setNoticeString(std::string notice) { noticeString_ = std::move(notice); }
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }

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

    KIT_CLASS_NAME(MVBindingCardController)

private:
    std::string noticeString_;
    bool isFirstShow_ = false;
    CompletionSteps steps_;
};
