#pragma once
#include <memory>
#include <string>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/MVLeverCell.h"
#include "app/MVTextField.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "wallet/MVRechargeModel.h"

// The recharge form: an amount (or a preset sum owed for a loan), the
// available balance, and the bank and Alipay transfer pages.
class MVRechargeController : public ZTBaseController {
public:
    // A recharge order that got no reply: it may have been made, but no money
    // moves before its code, so the form may be sent again.
    static constexpr const char* kOrderUnknownNotice = "充值结果未知：输入验证码前不会扣款，重新提交可能再生成一笔订单";

    MVRechargeController();

    // Shared with the confirmation and the progress and detail screens.
    const std::shared_ptr<MVRechargeModel>& rechargeModel() const { return rechargeModel_; }
    void setRechargeModel(std::shared_ptr<MVRechargeModel> model);
    // A preset amount (yuan, as text) is shown instead of the amount field.
    bool hasEnsuranceCash() const { return hasEnsuranceCash_; }
    void setHasEnsuranceCash(bool has) { hasEnsuranceCash_ = has; }
    const std::string& amount() const { return amount_; }
    void setAmount(std::string amount) { amount_ = std::move(amount); }
    // The loan this recharge pays for; empty for a plain wallet recharge.
    const std::string& loanId() const { return loanId_; }
    void setLoanId(std::string loanId) { loanId_ = std::move(loanId); }
    // Opened by the loan payment: closing the form asks first.
    bool fromSpeedCapital() const { return fromSpeedCapital_; }
    void setFromSpeedCapital(bool from) { fromSpeedCapital_ = from; }
    // Opened inside the account chain: the screen the chain began over, which
    // the end of this recharge goes back to (the chain's stacks close with it).
    std::shared_ptr<kit::ViewController> chainOrigin() const { return chainOrigin_.lock(); }
    void setChainOrigin(const std::shared_ptr<kit::ViewController>& origin) { chainOrigin_ = origin; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The form has no back control.
    void leftItemClick() override {}
    // The close control.
    void rightItemClick() override;
    // "快捷充值".
    void nextBtnClick();
    // The recharge data, when the opener handed none.
    void getRechargeInfoWithRequest();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    // Absent when the preset amount is shown.
    const std::shared_ptr<MVTextField>& amountField() const { return amountField_; }
    const std::shared_ptr<MVLeverCell>& amountCell() const { return amountCell_; }
    const std::shared_ptr<MVIconCell>& balanceCell() const { return balanceCell_; }
    const std::shared_ptr<kit::Label>& limitsLabel() const { return limitsLabel_; }
    const std::shared_ptr<kit::Button>& nextBtn() const { return nextBtn_; }

    KIT_CLASS_NAME(MVRechargeController)

private:
    void setupTableView();
    void buildAmountCell();
    std::shared_ptr<kit::View> makeFooter();
    void reloadData();
    void openPage(const char* title, const char* path);
    void rechargeInfoLoaded(const kit::Json& reply);
    void orderCreated(const kit::Json& reply, const std::string& amount);

    std::shared_ptr<MVRechargeModel> rechargeModel_;
    bool hasEnsuranceCash_ = false;
    std::string amount_;
    std::string loanId_;
    bool fromSpeedCapital_ = false;
    // The recharge order, from sending until answered.
    InFlight ordering_;
    std::weak_ptr<kit::ViewController> chainOrigin_;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVLeverCell> amountCell_;
    std::shared_ptr<MVTextField> amountField_;
    std::shared_ptr<kit::Label> limitsLabel_;
    std::shared_ptr<MVIconCell> balanceCell_;
    std::shared_ptr<MVIconCell> bankCell_;
    std::shared_ptr<MVIconCell> alipayCell_;
    std::shared_ptr<kit::Button> nextBtn_;
    // Opened without recharge data: it fetches them, again at every later
    // showing of its stack (a form kept by the chain would show stale limits).
    bool loadsOwnData_ = false;
    bool shownBefore_ = false;
};
