/*
 * Declares the warning screen's controller, which acts as its own table's data source and
 * delegate. Its accessors expose the table, the loaded figures, the loans and the kept amount
 * rows. The fixed sizes all agree: two sections, two amount cells, two headers, and one footer
 * used only by section 0.
 */
#pragma once
#include <memory>
#include <vector>

#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
#include "financing/MVLoanInfoModel.h"
#include "financing/MVWarningInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"

// Where an account at the loss warning line stands: the warning line, the
// account's funds and the loans falling due soon. Read-only; the data are
// asked for once, when the view loads.
class MVWarningController : public ZTBaseController,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate {
public:
    MVWarningController();

    void viewDidLoad() override;
    // Can be called again, and each reply replaces the loans and figures wholesale.
    void getWarningInfoWithRequest();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::vector<MVLoanInfoModel>& loanInfoArr() const { return loanInfoArr_; }
    const MVWarningInfoModel& warningInfoModel() const { return warningInfoModel_; }
    // The warning line's row, then the funds' row.
    const std::shared_ptr<MVIconCell>& amountCell(int row) const { return amountCells_[row]; }

    // Always two sections: section 0 holds the amounts and section 1 the loans.
    int numberOfSections(kit::TableView&) override { return 2; }
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    double heightForFooterInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVWarningController)

private:
    void setupTableView();
    void warningInfoLoaded(const kit::Json& reply);

    std::shared_ptr<kit::TableView> tableView_;
    // Empty until the first reply, and sets section 1's row count.
    std::vector<MVLoanInfoModel> loanInfoArr_;
    MVWarningInfoModel warningInfoModel_;
    // Kept for the controller's life and returned as they are for section 0. Index 0 is the
    // warning line and index 1 the funds.
    std::shared_ptr<MVIconCell> amountCells_[2];
    // Index is the section number.
    std::shared_ptr<kit::View> headers_[2];
    std::shared_ptr<kit::View> footer_;
};
