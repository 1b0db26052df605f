/*
 * Declares the screen that lists holdings for sale. It is the table's data source and delegate and
 * also the order-entry delegate. It holds the loaded holdings, the table, its header, the empty
 * view and the pull control, and its row data changes only through holdingLoaded.
 */
#pragma once
#include <memory>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVHeaderView.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "trading/MVBuyAndSellController.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/PullRefresh.h"

// "选择卖出股票": the holdings in four columns; a tapped one opens order entry
// selling it, and order entry asks this list to reload after the sale.
class MVChooseSellStockController : public ZTBaseController,
                                    public kit::TableViewDataSource,
                                    public kit::TableViewDelegate,
                                    public MVBuyAndSellControllerDelegate {
public:
    MVChooseSellStockController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Public so that the pull, each appearance and reloadHoldingData all ask for the list through
    // this one path.
    void getHoldingWithRequest();
    // MVBuyAndSellControllerDelegate
    void reloadHoldingData() override;
    // Shows the empty view; removeNoDataView hides it, and both use the same TradeList helper.
    void setUpNoDataView();
    void removeNoDataView();

    const std::vector<MVFryPageStocksModel>& holdingMArray() const { return holdingMArray_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<KDNoDataView>& noDataView() const { return noDataView_; }
    const std::shared_ptr<MVHeaderView>& headerView() const { return headerView_; }
    const PullRefresh& pull() const { return pull_; }

    // Table
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(holdingMArray_.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    double heightForHeaderInSection(kit::TableView&, int) override;
    // The same header view is returned for any section asked.
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int) override { return headerView_; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVChooseSellStockController)

private:
    void holdingLoaded(const kit::Json& reply);

    // One entry per table row, in row order, replaced whole by each reply.
    std::vector<MVFryPageStocksModel> holdingMArray_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVHeaderView> headerView_;
    std::shared_ptr<KDNoDataView> noDataView_;
    // Attached in viewDidLoad, and ended by each reply and each failure.
    PullRefresh pull_;
};
