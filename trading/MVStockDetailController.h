/*
 * Declares the holding screen's controller, which serves as its table's data source and delegate.
 * The model must be set before the view loads, because viewDidLoad builds the title from its stock
 * name and code, and the first request uses its code.
 */
#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/PullRefresh.h"

// One holding of the financed account: seven title and value rows under
// "   持仓详情", asked again on every appearance and on a pull, and two
// buttons that open order entry for the stock, buying (" 加仓") or selling
// (" 减仓").
class MVStockDetailController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    // Sizes both the kRows table in the .cpp and numberOfRowsInSection. Changing it needs a
    // matching row entry and switch case.
    static constexpr int kRowCount = 7;
    static constexpr const char* kReuseIdentifier = "stockDetailCell";
    // The leading spaces indent the text inside the full-width header label.
    static constexpr const char* kHeaderText = "   持仓详情";

    MVStockDetailController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Set by the opener before the screen is shown.
    const MVFryPageStocksModel& fryPageStocksModel() const { return fryPageStocksModel_; }
    // Feeds the title, the request's stock code, every row and the order entry screen. A reply
    // naming a stock replaces it.
    void setFryPageStocksModel(MVFryPageStocksModel model) { fryPageStocksModel_ = std::move(model); }

    void getStockDetailWithRequest();
    void addBtnClick();
    void minusBtnClick();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<kit::Button>& addBtn() const { return addBtn_; }
    const std::shared_ptr<kit::Button>& minusBtn() const { return minusBtn_; }
    // Read-only access to the pull state that the request and reply paths start and end.
    const PullRefresh& pull() const { return pull_; }

    // Table
    int numberOfRowsInSection(kit::TableView&, int) override { return kRowCount; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    double heightForHeaderInSection(kit::TableView&, int) override;
    double heightForFooterInSection(kit::TableView&, int) override { return 0.1; }
    // The table has one section, which always gets the same label built in viewDidLoad.
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int) override { return sectionHeader_; }

    KIT_CLASS_NAME(MVStockDetailController)

private:
    void detailLoaded(const kit::Json& reply);
    void setupBottomBar();
    void openEntry(bool buying);

    // Its stockCode is what each detail request asks for.
    MVFryPageStocksModel fryPageStocksModel_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::Label> sectionHeader_;
    std::shared_ptr<kit::Button> addBtn_;
    std::shared_ptr<kit::Button> minusBtn_;
    PullRefresh pull_;
};
