#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/InFlight.h"
#include "app/KDNoDataView.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "trading/MVCallBackPageModel.h"
#include "trading/MVWithdrawalsCellDelegate.h"
#include "trading/PullRefresh.h"

// "撤单": the orders the service offers for cancelling, each with a cancel
// button. A press sends that order's cancel half a second later (a second
// press of the same order within that time sends it once; other orders keep
// their own). Once the service takes a cancel, the screen asks for that
// order's cancel status at once and every 3 s, at most 20 times, and reloads
// the list when the cancel is done or the asking ends.
class MVWithdrawalsController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate,
                                public MVWithdrawalsCellDelegate {
public:
    static constexpr double kCancelDelay = 0.5;
    static constexpr double kPollInterval = 3.0;
    static constexpr int kMaxQueries = 20;

    MVWithdrawalsController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void refreshData();
    // MVWithdrawalsCellDelegate
    void withdrawalsBtnDidClick(const MVCallBackPageModel& callBackPageModel) override;
    // The cancel request of one order.
    void withdrawals(const MVCallBackPageModel& order);
    // One status query of the order being followed; the poll's tick.
    void queryWithDrawStatus();

    const std::vector<MVCallBackPageModel>& withdrawalsArray() const { return withdrawalsArray_; }
    const MVCallBackPageModel& callBackPageModel() const { return callBackPageModel_; }
    const std::string& orderId() const { return orderId_; }
    bool isPolling() const { return timer_.isPending(); }
    int queryCount() const { return queries_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<KDNoDataView>& noDataView() const { return noDataView_; }
    const PullRefresh& pull() const { return pull_; }

    // Table
    int numberOfRowsInSection(kit::TableView&, int) override { return static_cast<int>(withdrawalsArray_.size()); }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVWithdrawalsController)

private:
    void listLoaded(const kit::Json& reply);
    // The guard of one order's cancel, shared with any other screen cancelling it.
    InFlight& cancelling(const MVCallBackPageModel& order);
    void cancelAccepted(const std::string& entrustNo, const std::string& id);
    void statusAnswered(const std::string& id, const kit::Json& reply);
    void pollTick();
    // The poll is over: no timer, no indicator, the list asked again.
    void endPoll();
    void releaseIndicator();

    std::vector<MVCallBackPageModel> withdrawalsArray_;
    MVCallBackPageModel callBackPageModel_;
    std::string orderId_;
    int queries_ = 0;
    // The cancel request left the indicator up; the first status answer takes it down.
    bool holdsIndicator_ = false;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<KDNoDataView> noDataView_;
    PullRefresh pull_;
    kit::DelayedCall timer_;
    // The half-second guard, one per order (by its entrustNo).
    std::map<std::string, std::unique_ptr<kit::DelayedCall>> pendingCancels_;
    // Each order's cancel request, from sending until answered or, when no
    // reply came, until the cancel list tells whether it was taken (by entrustNo).
    std::map<std::string, InFlight> cancelling_;
    // Orders whose cancel the service took: their button rests until the list is asked again.
    std::set<std::string> cancelTaken_;
};
