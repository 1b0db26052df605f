#pragma once
#include <memory>
#include <string>

#include "app/MVIconCell.h"
#include "app/MVLeverCell.h"
#include "app/MVNextButton.h"
#include "app/MVTextField.h"
#include "app/ZTBaseController.h"
#include "financing/MVNewSmartLoanModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// "智能增配": a loan added on top of the current ones without a recharge (a
// quarter of it is held as margin out of the net assets). The user types the
// amount and sees the monthly rate and the account's warning and close-out
// lines after it; the checks pass it on to the fee confirmation. My financing
// sets the sum already borrowed before pushing it.
//
// The amount takes digits only (seven at most), so the value checked is the
// value sent; the form starts at the service's minimum rounded up to whole
// yuan, and a too small amount is answered with that minimum.
class MVSuperLeverController : public ZTBaseController, public kit::TextFieldDelegate {
public:
    static constexpr double kRelabelDelay = 0.1;
    static constexpr std::size_t kMaxDigits = 7;

    MVSuperLeverController();

    const std::string& totalBorrowMoney() const { return totalBorrowMoney_; }
    void setTotalBorrowMoney(std::string total) { totalBorrowMoney_ = std::move(total); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void rightItemClick() override;

    void hideKeyboard();
    void getNewSmartDataWithRequest();
    void refreshViewData();
    void nextBtnClick();

    const MVNewSmartLoanModel& nnewSmartLoanModel() const { return nnewSmartLoanModel_; }
    const std::shared_ptr<MVTextField>& amountField() const { return amountField_; }
    const std::shared_ptr<kit::Label>& rateLabel() const { return rateLabel_; }
    const std::shared_ptr<kit::Label>& warnLabel() const { return warnLabel_; }
    const std::shared_ptr<kit::Label>& closeLabel() const { return closeLabel_; }
    const std::shared_ptr<kit::Label>& maxNoteLabel() const { return maxNoteLabel_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }

    KIT_CLASS_NAME(MVSuperLeverController)

private:
    void setupTableView();
    void termsArrived(const kit::Json& reply);
    void textFieldDidChange();
    void showTerms();
    // The notice of the first check that fails, "" when all pass.
    std::string failedCheck() const;

    std::string totalBorrowMoney_;
    MVNewSmartLoanModel nnewSmartLoanModel_;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVLeverCell> amountCell_;
    std::shared_ptr<MVTextField> amountField_;
    std::shared_ptr<kit::Label> maxNoteLabel_;
    std::shared_ptr<MVIconCell> rateCell_;
    std::shared_ptr<MVIconCell> warnCell_;
    std::shared_ptr<MVIconCell> closeCell_;
    std::shared_ptr<kit::Label> rateLabel_;
    std::shared_ptr<kit::Label> warnLabel_;
    std::shared_ptr<kit::Label> closeLabel_;
    std::shared_ptr<MVNextButton> nextBtn_;

    kit::DelayedCall relabel_;
};
