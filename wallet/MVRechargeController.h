#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "wallet/MVRechargeModel.h"

// The recharge form: an amount (or a preset sum owed for a loan), the
// available balance, and the bank and Alipay transfer pages.
class MVRechargeController : public ZTBaseController {
public:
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

    void viewDidLoad() override;

    KIT_CLASS_NAME(MVRechargeController)

private:
    std::shared_ptr<MVRechargeModel> rechargeModel_;
    bool hasEnsuranceCash_ = false;
    std::string amount_;
    std::string loanId_;
    bool fromSpeedCapital_ = false;
};
