#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/MVLeverCell.h"
#include "app/MVNextButton.h"
#include "app/ZTBaseController.h"
#include "financing/AgreementLine.h"
#include "financing/LoanTruth.h"
#include "financing/MVLoanInterestModel.h"
#include "financing/PeriodQuote.h"
#include "financing/MVUsePeriodControllerDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// "确认配资费用" of a smart add-financing loan: the period, the interest the
// service quotes for the amount and period (taken off the loan when it is paid
// out), the loan agreement, and "确认配资", which creates the loan and opens
// the fundraising result. No recharge is involved.
//
// The first period offered is chosen at first. A quote belongs to the period
// it was asked for: a reply for another period is dropped, and "确认配资"
// waits for the current period's quote.
class MVInterestController : public ZTBaseController, public MVUsePeriodControllerDelegate {
public:
    MVInterestController();

    // Set by the opener before the push.
    const std::string& months() const { return months_; }
    void setMonths(std::string months) { months_ = std::move(months); }
    const std::string& amount() const { return amount_; }
    void setAmount(std::string amount) { amount_ = std::move(amount); }

    const std::string& period() const { return quote_.period(); }
    int selectedIndex() const { return quote_.selectedIndex(); }
    const std::optional<MVLoanInterestModel>& loanInterestModel() const { return quote_.quote(); }
    bool isAgreed() const { return agreement_->isAgreed(); }

    void viewDidLoad() override;

    void choosePeriod(const std::string& period, int andIndex) override;
    void getIntrestWithPeriod(const std::string& deadline);
    void ensureBtnClick();
    void seeProtocol();
    void nextBtnClicked();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<kit::Button>& ensureBtn() const { return agreement_->ensureBtn(); }
    const std::shared_ptr<MVIconCell>& periodCell() const { return periodCell_; }
    const std::shared_ptr<MVLeverCell>& interestCell() const { return interestCell_; }

    KIT_CLASS_NAME(MVInterestController)

private:
    void setupTableView();
    void reloadRows();
    void updateNextButton();
    void interestArrived(const std::string& deadline, const kit::Json& reply);
    void loanCreated(const kit::Json& reply);
    void createLoan(const kit::Json& loansBefore);

    std::string months_;
    std::string amount_;
    PeriodQuote quote_;
    // The creation request, from sending until answered.
    InFlight creating_ = InFlight::ofItsOwn(LoanTruth::kSmartLoanRoad);

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVIconCell> periodCell_;
    std::shared_ptr<MVLeverCell> interestCell_;
    std::unique_ptr<AgreementLine> agreement_;
    std::shared_ptr<MVNextButton> nextBtn_;
};
