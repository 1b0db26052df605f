#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/MVIconCell.h"
#include "app/MVLeverCell.h"
#include "app/MVNextButton.h"
#include "app/MVTextField.h"
#include "app/ZTBaseController.h"
#include "financing/MVLeverButton.h"
#include "financing/MVNewRechargeLoanLeversModel.h"
#include "financing/MVNewRechargeLoanModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

// "随充随配": the user types a margin, picks one of four multiples whose
// monthly rate depends on the size of the deal, sees the sum borrowed and
// the warning and close-out lines the account will then have, and goes on to
// the fee confirmation. Made with no arguments; my financing sets the sum
// already borrowed before pushing it.
//
// The margin takes digits only (seven at most), so the value checked is the
// value sent. Buttons show only while the terms cover the margin with all
// four multiples.
class MVSpeedCapitalController : public ZTBaseController, public kit::TextFieldDelegate {
public:
    static constexpr const char* kFirstSeeKey = "isFirstSeeSpeedCapital";
    static constexpr double kCoverDelay = 0.25;
    static constexpr double kRefilterDelay = 0.1;
    static constexpr double kCheckDelay = 1.0;
    static constexpr std::size_t kMaxDigits = 7;

    MVSpeedCapitalController();

    const std::string& totalBorrowMoney() const { return totalBorrowMoney_; }
    void setTotalBorrowMoney(std::string total) { totalBorrowMoney_ = std::move(total); }

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void rightItemClick() override;

    void hideKeyboard();
    void nextBtnClick();
    void todoSomething();
    void btnDidClick(int tag);
    void getSpeedDataWithRequest();

    int selectedLever() const { return selectedLever_; }
    const std::vector<MVNewRechargeLoanLeversModel>& leverInfoArray() const { return leverInfoArray_; }
    const MVNewRechargeLoanModel& nnewRechargeLoanModel() const { return nnewRechargeLoanModel_; }
    const std::shared_ptr<MVTextField>& amountField() const { return amountField_; }
    const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<kit::Label>& warnLabel() const { return warnLabel_; }
    const std::shared_ptr<kit::Label>& closeLabel() const { return closeLabel_; }
    // The current strip of buttons (none while the terms do not cover the margin).
    const std::vector<std::shared_ptr<MVLeverButton>>& leverButtons() const { return leverButtons_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVNextButton>& nextBtn() const { return nextBtn_; }
    const std::shared_ptr<kit::Button>& coverBtn() const { return coverBtn_; }

    KIT_CLASS_NAME(MVSpeedCapitalController)

private:
    void setupTableView();
    void setupNextButton();
    void showFirstCover();
    void termsArrived(const kit::Json& reply);
    void textFieldDidChange();
    void refilter();
    void filterDataWithAmount(const kit::Decimal& margin);
    void setupRightViewWithNumber(std::size_t number);
    void refreshViewData();
    // The notice of the first check that fails, "" when all pass.
    std::string failedCheck() const;

    std::string totalBorrowMoney_;
    MVNewRechargeLoanModel nnewRechargeLoanModel_;
    kit::Json levers_;  // the terms' tiers as sent
    bool hasTerms_ = false;
    std::vector<MVNewRechargeLoanLeversModel> leverInfoArray_;
    int selectedLever_ = 3;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<MVIconCell> marginCell_;
    std::shared_ptr<MVTextField> amountField_;
    std::shared_ptr<MVLeverCell> leverView_;
    std::shared_ptr<kit::View> leverCellView_;
    std::vector<std::shared_ptr<MVLeverButton>> leverButtons_;
    std::shared_ptr<MVIconCell> amountCell_;
    std::shared_ptr<MVIconCell> warnCell_;
    std::shared_ptr<MVIconCell> closeCell_;
    std::shared_ptr<kit::Label> amountLabel_;
    std::shared_ptr<kit::Label> warnLabel_;
    std::shared_ptr<kit::Label> closeLabel_;
    std::shared_ptr<kit::Label> tipLabel_;
    std::shared_ptr<MVNextButton> nextBtn_;
    std::shared_ptr<kit::Button> coverBtn_;

    kit::DelayedCall cover_;
    kit::DelayedCall refilter_;
    kit::DelayedCall checks_;
};
