#pragma once
#include <functional>
#include <memory>
#include <string>

#include "account/MVSmsCell.h"
#include "account/MVSmsCellDelegate.h"
#include "account/MVUserModel.h"
#include "app/InFlight.h"
#include "wallet/WalletTruth.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVTradePwdAlertViewDelegate.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/StaticTable.h"
#include "wallet/MVRechargeModel.h"

// The recharge confirmation: the bound card, the phone the order's SMS code
// went to, the code and, when the service asks for it, the trade password.
// Pushed by the recharge form with the order it created.
class MVConformPaymentController : public MVBaseTableViewController,
                                   public MVSmsCellDelegate,
                                   public MVTradePwdAlertViewDelegate {
public:
    // A verify refused with one of these asks for the trade password again.
    static constexpr long long kCodeNeedsPassword = 12000;
    static constexpr long long kCodeWrongPassword = 12002;

    MVConformPaymentController();

    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string orderId) { orderId_ = std::move(orderId); }
    // The order reply's "needVerifyPassword" as text, read as a boolean.
    const std::string& needVerifyPassword() const { return needVerifyPassword_; }
    void setNeedVerifyPassword(std::string need) { needVerifyPassword_ = std::move(need); }
    const std::string& loanId() const { return loanId_; }
    void setLoanId(std::string loanId) { loanId_ = std::move(loanId); }
    const std::shared_ptr<MVRechargeModel>& rechargeModel() const { return rechargeModel_; }
    void setRechargeModel(std::shared_ptr<MVRechargeModel> model) { rechargeModel_ = std::move(model); }
    // True while a trade password handed over by the prompt waits for its request.
    bool holdsTradePassword() const { return !tradePassword_.empty(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void hideKeyboard();
    // "确认付款".
    void nextBtnClick();
    // Sends the code (and the password the prompt handed over) for the order.
    void dealOrders();
    // The confirmation of this order, as the account's memory keeps it.
    PendingRequests::Request confirmation() const;

    void checkTradePwd(const std::string& pwd) override;
    using MVSmsCellDelegate::sendSms;
    // The resend: a fresh order for the same amount.
    void sendSms(MVSmsCell& cell, std::function<void(bool)> complete) override;

    const std::shared_ptr<MVSmsCell>& smsCell() const { return smsCell_; }
    const std::shared_ptr<MVTextField>& accessCodeField() const { return accessCodeField_; }
    const std::shared_ptr<MVIconCell>& cardCell() const { return cardCell_; }
    const std::shared_ptr<MVYellowBtn>& nextBtn() const { return nextBtn_; }
    // The prompt while it is up.
    std::shared_ptr<MVTradePwdAlertView> tradePwdAlertView() const { return tradePwdAlertView_.lock(); }
    const MVUserModel& userModel() const { return userModel_; }

    KIT_CLASS_NAME(MVConformPaymentController)

private:
    void setupFooterView();
    void showTradePwdAlert();
    void verified(const kit::Json& reply);
    void resent(const kit::Json& reply, const std::function<void(bool)>& complete);

    std::string orderId_;
    // The last password the prompt handed over, dropped once it is sent.
    std::string tradePassword_;
    std::string needVerifyPassword_;
    std::string loanId_;
    std::shared_ptr<MVRechargeModel> rechargeModel_;
    MVUserModel userModel_;

    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVIconCell> cardCell_;
    std::shared_ptr<MVSmsCell> smsCell_;
    std::shared_ptr<MVIconCell> codeCell_;
    std::shared_ptr<MVTextField> accessCodeField_;
    std::shared_ptr<MVYellowBtn> nextBtn_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
    std::weak_ptr<MVTradePwdAlertView> tradePwdAlertView_;
    // The confirmation, or the new order a resent code makes, from sending until answered.
    InFlight sending_ = InFlight::ofItsOwn(WalletTruth::kRechargeConfirmationRoad);
};
