/*
 * Declares the repayment-detail screen. The loan is set from outside, and viewDidLoad reads its id
 * for both the figures request and the repaying_ subject. The screen holds the fetched figures,
 * the shortfall from the last refused repayment and the repaying_ guard. The accessors expose the
 * table, the button and the four cells.
 */
#pragma once
#include <memory>
#include <string>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/MVNextButton.h"
#include "app/ZTBaseController.h"
#include "financing/MVLoansModel.h"
#include "financing/MVRepaymentInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// "还款明细": what an overdue loan still owes, and "立即还款". A balance the
// service finds short offers a recharge of the shortfall.
class MVRepaymentDetailController : public ZTBaseController {
public:
    MVRepaymentDetailController();

    const MVLoansModel& loansModel() const { return loansModel_; }
    // Must be called before viewDidLoad, which uses the loan's id straight away.
    void setLoansModel(const MVLoansModel& model) { loansModel_ = model; }
    const MVRepaymentInfoModel& repaymentInfoModel() const { return repaymentInfoModel_; }
    // Empty until LoanRepayment::confirm reports a shortfall; toRecharge reads it.
    const std::string& needRechargeMoney() const { return needRechargeMoney_; }

    void viewDidLoad() override;

    void getRepaymentDetailWithRequest();
    void nextBtnClick();
    void toRecharge();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }
    // 0 owed, 1 borrowed, 2 repaid, 3 penalty.
    const std::shared_ptr<MVIconCell>& cell(int index) const { return cells_[index]; }

    KIT_CLASS_NAME(MVRepaymentDetailController)

private:
    void setupTableView();
    void reloadRows();
    void figuresArrived(const kit::Json& reply);

    MVLoansModel loansModel_;
    MVRepaymentInfoModel repaymentInfoModel_;
    std::string needRechargeMoney_;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    // Always four cells, filled in setupTableView in kRows order.
    std::shared_ptr<MVIconCell> cells_[4];
    std::shared_ptr<MVNextButton> nextBtn_;
    // Passed to LoanRepayment::confirm and reloaded through getRepaymentDetailWithRequest.
    InFlight repaying_;
};
