#pragma once
#include <memory>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVHeaderView.h"
#include "app/ZTBaseController.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/TableView.h"

// "历史记录": the user's finished loans (repaid), the first page of the
// service's history, one row each under a four-column header. Each refresh
// replaces the rows as a whole; there is no loading of further pages. A row
// opens that loan's detail.
class MVHistoryRecordsController : public ZTBaseController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate {
public:
    static constexpr double kFirstRefreshDelay = 0.25;
    // A refresh no reply ends is ended this long after its request.
    static constexpr int kRefreshSafetySeconds = 15;

    MVHistoryRecordsController();

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void refreshData();
    void endRefreshingAfter(int seconds);
    void setUpNoDataView();
    void removeNoDataView();

    const std::vector<MVLoansModel>& historyRecordArray() const { return historyRecordArray_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<KDNoDataView>& noDataView() const { return noDataView_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVHistoryRecordsController)

private:
    void setupTableView();
    void historyArrived(unsigned serial, const kit::Json& reply);
    void endRefreshing();

    std::vector<MVLoansModel> historyRecordArray_;
    unsigned refreshSerial_ = 0;  // a reply to an older refresh than the last is dropped
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVHeaderView> headerView_;
    std::shared_ptr<KDNoDataView> noDataView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    kit::DelayedCall firstRefresh_;
    kit::DelayedCall refreshSafety_;
};
