#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVLeverCell.h"
#include "app/MVTextField.h"
#include "app/MVTradePwdAlertView.h"
#include "app/MVTradePwdAlertViewDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TextField.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MVWithdrawModel.h"
#include "wallet/WalletTruth.h"

// Withdrawal to the bound card: the withdrawable amount, the limits and the
// card, the amount with a preview of the fee and of what arrives, and the
// trade password on every withdrawal. The root of a presented stack.
class MVEnchashmentController : public MVBaseTableViewController,
                                public kit::TextFieldDelegate,
                                public MVTradePwdAlertViewDelegate {
public:
    // The preview follows a keystroke after this long.
    static constexpr double kPreviewDelay = 0.5;
    // The service's codes that ask for the trade password again.
    static constexpr long long kCodeNeedsPassword = 12000;
    static constexpr long long kCodeWrongPassword = 12002;
    // The records read before a withdrawal leaves could not be read: it did not leave.
    static constexpr const char* kNotSentNotice = "提现未提交，请重试";
    // An amount past what may be withdrawn: told as the cap takes an edit back, and at the press.
    static constexpr const char* kOverLimitNotice = "提现金额超出可提现金额";

    MVEnchashmentController();

    void viewDidLoad() override;
    void rightItemClick() override;

    void setupFooterView();
    void getWithdrawInfoWithRequest();
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override;
    // Keeps the amount within what may be withdrawn, once what is typed is
    // committed, and says so when it takes an edit back.
    void textChange();
    // The preview line from the amount now typed.
    void textFieldDidChanged();
    // "立即提现": the checks, then the prompt.
    void nextBtnClick();
    void checkTradePwd(const std::string& pwd) override;
    void dealOrders();
    // The fee help page.
    void aboutFees();
    void hideKeyboard();
    // The prompt on screen, or a fresh one.
    std::shared_ptr<MVTradePwdAlertView> tradePwdAlertView();

    const std::optional<MVWithdrawModel>& withdrawModel() const { return withdrawModel_; }
    const std::shared_ptr<MVFundDetailModel>& fundDetailModel() const { return fundDetailModel_; }
    const std::shared_ptr<MVTextField>& amountField() const { return amountField_; }
    const std::shared_ptr<kit::Label>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<kit::Button>& questionBtn() const { return questionBtn_; }
    const std::shared_ptr<kit::Button>& nextBtn() const { return nextBtn_; }
    // The withdrawable row, the amount row, the card row.
    const std::shared_ptr<MVIconCell>& cell(int section) const;
    // The note under the withdrawable row and under the amount row.
    const std::shared_ptr<kit::Label>& availableNote() const { return availableNote_; }
    const std::shared_ptr<kit::Label>& limitNote() const { return limitNote_; }

    KIT_CLASS_NAME(MVEnchashmentController)

private:
    void buildRows();
    // The information asked again; `keepAmount`: the amount stays while it is within it.
    void loadWithdrawInfo(bool keepAmount);
    void showWithdrawInfo(bool keepAmount = false);
    void placeNoteLine();
    void sendWithdrawal(const kit::Json& param, const kit::Json& recordsBefore);
    void withdrawReplied(const kit::Json& reply);

    std::string tradePassword_;
    std::shared_ptr<MVTextField> amountField_;
    std::shared_ptr<kit::Label> noteLabel_;
    std::shared_ptr<kit::Button> questionBtn_;
    std::shared_ptr<kit::Button> nextBtn_;
    std::optional<MVWithdrawModel> withdrawModel_;
    std::shared_ptr<MVFundDetailModel> fundDetailModel_;
    std::weak_ptr<MVTradePwdAlertView> tradePwdAlertView_;

    std::shared_ptr<MVIconCell> availableCell_;
    std::shared_ptr<MVIconCell> amountCell_;
    std::shared_ptr<MVIconCell> cardCell_;
    std::shared_ptr<kit::Label> availableNote_;
    std::shared_ptr<kit::Label> limitNote_;
    std::shared_ptr<kit::StaticTable> table_;
    // The amount checked and sent, kept for the result shown after the reply.
    std::string sentAmount_;
    // A withdrawal is on its way: the button and the prompt wait for its reply.
    InFlight sending_ = InFlight::ofItsOwn(WalletTruth::kWithdrawalRoad);
    kit::DelayedCall preview_;
    kit::Observation textChange_;
};
