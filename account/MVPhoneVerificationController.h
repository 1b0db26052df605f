#pragma once
#include <memory>
#include <string>

#include "account/MVSmsCell.h"
#include "account/MVSmsCellDelegate.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/StaticTable.h"

class MVIDVerificationViewController;

// The first step of the account-completion chain: an SMS code to the saved
// number, then the identity check and a trade-password reset. The code is
// asked for as soon as the screen loads.
class MVPhoneVerificationController : public MVBaseTableViewController,
                                      public MVSmsCellDelegate,
                                      public kit::TextFieldDelegate {
public:

    MVPhoneVerificationController();
    ~MVPhoneVerificationController() override;

    // The first screen of a newly presented stack: a close item instead of back.
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }

    // The identity check, made on first use and kept for this screen's life.
    std::shared_ptr<MVIDVerificationViewController> IDVc();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftItemClick() override;
    void rightItemClick() override;
    void hideKeyboard();
    void nextBtnClick();

    using MVSmsCellDelegate::sendSms;
    void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) override;

    // Made when the view loads.
    const std::shared_ptr<MVSmsCell>& smsCell() const { return smsCell_; }
    const std::shared_ptr<MVTextField>& accessCodeField() const { return accessCodeField_; }
    const std::shared_ptr<MVYellowBtn>& nextButton() const { return nextButton_; }
    // The business code of the last SMS that went out; empty before one has.
    const std::string& bizCode() const { return bizCode_; }

    KIT_CLASS_NAME(MVPhoneVerificationController)

private:
    void setupFooterView();
    void codeVerified(const kit::Json& reply);

    bool isFirstShow_ = false;
    std::string bizCode_;
    std::shared_ptr<MVSmsCell> smsCell_;
    std::shared_ptr<MVIconCell> codeCell_;
    std::shared_ptr<MVTextField> accessCodeField_;
    std::shared_ptr<MVYellowBtn> nextButton_;
    std::shared_ptr<MVIDVerificationViewController> IDVc_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
};
