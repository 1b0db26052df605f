#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "financing/LoanTruth.h"
#include "app/MVIconCell.h"
#include "app/MVNextButton.h"
#include "app/ZTBaseController.h"
#include "financing/AgreementLine.h"
#include "financing/MVLoanInterestModel.h"
#include "financing/MVLoanResultModel.h"
#include "financing/PeriodQuote.h"
#include "financing/MVUsePeriodControllerDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// "确认配资费用": the period, the interest the service quotes for it, the
// margin and the total, the loan agreement, and "去充值": the recharge gate,
// whose continuation creates the loan and opens a recharge of margin plus
// interest tied to it. When that recharge succeeds the fundraising result
// follows; when it fails, stays pending or is given up, the list it came from,
// told what arrived of a recharge that ended short.
//
// A quote belongs to the period it was asked for: a reply for another period
// is dropped, and "去充值" waits for the current period's quote.
class MVPayPrincipalController : public ZTBaseController, public MVUsePeriodControllerDelegate {
public:
    MVPayPrincipalController();

    // Set by the opener before the push.
    const std::string& months() const { return months_; }
    void setMonths(std::string months) { months_ = std::move(months); }
    const std::string& amount() const { return amount_; }
    void setAmount(std::string amount) { amount_ = std::move(amount); }
    const std::string& lever() const { return lever_; }
    void setLever(std::string lever) { lever_ = std::move(lever); }

    const std::string& period() const { return quote_.period(); }
    int selectedIndex() const { return quote_.selectedIndex(); }
    // The quote of the current period, once it came.
    const std::optional<MVLoanInterestModel>& loanInterestModel() const { return quote_.quote(); }
    const std::optional<MVLoanResultModel>& loanResultModel() const { return loanResultModel_; }
    bool isAgreed() const { return agreement_->isAgreed(); }

    void viewDidLoad() override;

    void seeProtocol();
    void ensureBtnClick();
    void nextBtnClick();
    void gotoRecharge();
    void choosePeriod(const std::string& period, int andIndex) override;
    void getIntrestWithPeriod(const std::string& deadline);

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return agreement_->ensureBtn(); }
    // 0 period, 1 interest, 2 margin, 3 total.
    const std::shared_ptr<MVIconCell>& cell(int index) const { return cells_[index]; }
    const std::shared_ptr<kit::Label>& freeFeeLabel() const { return freeFeeLabel_; }

    KIT_CLASS_NAME(MVPayPrincipalController)

private:
    void setupTableView();
    void reloadRows();
    void updateNextButton();
    void interestArrived(const std::string& deadline, const kit::Json& reply);
    void interestFailed(const std::string& deadline);
    void createLoan(const kit::Json& gateReply, long long nextStep);
    void sendLoan(const kit::Json& loansBefore);
    void loanCreated(const kit::Json& gateReply, long long nextStep, const kit::Json& reply);
    void gotoStockCapital(const kit::Notification& note);

    std::string months_;
    std::string amount_;
    std::string lever_;
    PeriodQuote quote_;
    std::optional<MVLoanResultModel> loanResultModel_;
    bool rechargeOpened_ = false;
    // The recharge gate and then the creation, from the press until answered.
    InFlight creating_ = InFlight::ofItsOwn(LoanTruth::kDepositLoanRoad);
    // The gate's reply and step the last loan was asked with.
    kit::Json gateReply_;
    long long nextStep_ = 0;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVIconCell> cells_[4];
    std::shared_ptr<kit::Label> freeFeeLabel_;
    std::unique_ptr<AgreementLine> agreement_;
    std::shared_ptr<MVNextButton> nextBtn_;
    kit::Observation rechargeEnded_;
};
