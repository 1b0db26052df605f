#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVTopButton.h"
#include "app/ZTBaseController.h"
#include "financing/MVWarnInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "trading/MVFryPageModel.h"
#include "trading/MVFryPageStocksModel.h"
#include "trading/MVRealTradingHeadView.h"

// "Marvolt-实盘炒股", the hub of trading: the account summary, the menu
// (buy, sell, cancel, orders and deals), the positions with the floating
// profit. It asks for the page on every appearance, on a pull and every 6 s
// while it is shown.
class MVRealTradingController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    static constexpr double kRefreshInterval = 6.0;
    static constexpr double kFirstRefreshDelay = 0.25;
    static constexpr int kRefreshSafetySeconds = 15;
    static constexpr int kFirstMenuTag = 10000;

    MVRealTradingController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The warning and close-out lines.
    void rightItemClick() override;

    void refreshData();
    void endRefreshingAfter(int seconds);
    void setUpNoDataView();
    void removeNoDataView();
    void getWarningInfoWithRequest();
    // A menu button, by its tag.
    void bottomBtnDidClick(int tag);
    // The recharge gate of this screen.
    void gotoRecharge();
    // "去配资": my financing in this screen's place.
    void gotoFinancing();

    bool isRefreshTimerRunning() const { return timer_.isPending(); }
    const std::vector<MVFryPageStocksModel>& holdsArray() const { return holdsArray_; }
    const MVFryPageModel& fryPageModel() const { return fryPageModel_; }
    bool hasPage() const { return hasPage_; }
    const MVWarnInfoModel& warnInfoModel() const { return warnInfoModel_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVRealTradingHeadView>& headerView() const { return headerView_; }
    const std::shared_ptr<KDNoDataView>& noDataView() const { return noDataView_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<kit::Label>& positionCountLabel() const { return positionCountLabel_; }
    const std::shared_ptr<kit::Label>& profitLabel() const { return profitLabel_; }
    const std::vector<std::shared_ptr<MVTopButton>>& menuButtons() const { return menuButtons_; }

    // Table
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(holdsArray_.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    double heightForHeaderInSection(kit::TableView&, int) override;
    double heightForFooterInSection(kit::TableView&, int) override { return 0.1; }
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int) override { return sectionHeader_; }
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVRealTradingController)

private:
    void setupTableView();
    void setupSectionHeader();
    std::shared_ptr<kit::View> setupMenuView();
    void pageLoaded(const kit::Json& reply);
    void pageFailed();
    void endRefreshing();
    // The positions count and the floating profit, from the last page.
    void updatePositionsBand();
    void showNoFundsAlert();

    std::vector<MVFryPageStocksModel> holdsArray_;
    MVFryPageModel fryPageModel_;
    bool hasPage_ = false;
    MVWarnInfoModel warnInfoModel_;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVRealTradingHeadView> headerView_;
    std::shared_ptr<kit::View> sectionHeader_;
    std::vector<std::shared_ptr<MVTopButton>> menuButtons_;
    std::shared_ptr<kit::Label> positionCountLabel_;
    std::shared_ptr<kit::Label> profitLabel_;
    std::shared_ptr<KDNoDataView> noDataView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;

    kit::DelayedCall timer_;
    kit::DelayedCall firstRefresh_;
    // One end-of-refresh check per request, each 15 s after its own.
    std::deque<std::unique_ptr<kit::DelayedCall>> refreshSafeties_;
};
