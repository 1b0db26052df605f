/*
 * Shows the banks a card may come from and reports the tapped one. viewDidLoad builds the table,
 * makes this screen its data source and delegate, and asks the service for the list;
 * bankListLoaded stores the reply's "data" entries and reloads. The table methods read that stored
 * list, and a tap moves the mark to the tapped row, hands that bank and its row to the delegate,
 * then pops the screen.
 */
#include "wallet/MVChooseBankController.h"

#include "account/MVUserTool.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVBankListCell.h"

MVChooseBankController::MVChooseBankController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVChooseBankController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("选择开户银行");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    tableView_ = std::make_shared<kit::TableView>(scaleFrame6({0, 0, 750, 1214}), kit::TableViewStyle::Plain);
    tableView_->setContentInset({0, 0, 64, 0});
    tableView_->setBackgroundColor(Palette::tableGray());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    tableView_->setAccessibilityIdentifier("bankList");
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);

    // The request carries an empty parameter object, and no failure callback is passed. The reply
    // reaches this screen through kit::weakBind rather than through a captured this.
    MVUserTool::getBankcardListWithParam(kit::Json(), kit::weakBind(this, [](MVChooseBankController& screen,
                                                                            const ZTHTTPClient::OperationPtr&,
                                                                            const kit::Json& reply) {
                                             screen.bankListLoaded(reply);
                                         }),
                                         nullptr);
}

void MVChooseBankController::bankListLoaded(const kit::Json& reply) {
    // Replaces the whole list with the entries under the reply's "data". selectedIndex_ is left as
    // it was, so the row with that index is marked in the new list.
    bankListArr_ = MVBankInfoModel::arrayFromDicts(kit::valueForKey(reply, "data"));
    tableView_->reloadData();
}

int MVChooseBankController::numberOfRowsInSection(kit::TableView&, int) {
    return static_cast<int>(bankListArr_.size());
}

std::shared_ptr<kit::TableViewCell> MVChooseBankController::cellForRowAtIndexPath(kit::TableView& table,
                                                                                 kit::IndexPath indexPath) {
    auto cell = MVBankListCell::cellWithTableView(table);
    // at() throws for a row past the end of the list, so numberOfRowsInSection and this method
    // must both read the same bankListArr_.
    cell->setBankInfoModel(bankListArr_.at(static_cast<std::size_t>(indexPath.row)));
    cell->setShowSelected(indexPath.row == selectedIndex_);
    cell->setShowDeviderLine(true);
    return cell;
}

double MVChooseBankController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(100); }

void MVChooseBankController::didSelectRowAtIndexPath(kit::TableView& table, kit::IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    // A row outside the list changes nothing and reports nothing.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(bankListArr_.size())) return;
    selectedIndex_ = indexPath.row;
    // The reload redraws the rows so the mark moves to the new selectedIndex_.
    table.reloadData();
    // The delegate hears of the choice before the pop; with no delegate set the screen still goes
    // back.
    if (delegate_) delegate_->chooseBankInfo(bankListArr_[static_cast<std::size_t>(indexPath.row)], indexPath.row);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
