#pragma once
#include <memory>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/ZTBaseController.h"
#include "financing/MVLoansModel.h"
#include "financing/MVMyCapitalHeaderView.h"
#include "financing/MVRealTradingHeadModel.h"
#include "home/MVUserIndexModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"

// My financing: the sums over the current loans, the two ways to apply for
// financing, the count of current loans with the way to the history, and a
// card per loan. The list is asked for on every appearance and whenever a
// loan was created further up the stack ("myCapitalPageReloadData").
class MVStockCapitalController : public ZTBaseController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate {
public:
    // The pull starts by itself this long after the view loads (the first
    // visit's guide shows after the same delay instead).
    static constexpr double kFirstRefreshDelay = 0.25;
    // A refresh no reply ends is ended this long after its request.
    static constexpr int kRefreshSafetySeconds = 15;
    static constexpr const char* kFirstSeeKey = "isFirstSeeMyCapital";
    static constexpr const char* kReloadNotification = "myCapitalPageReloadData";
    static constexpr const char* kBlockedNotice = "您的账户需要补充保证金才能配资";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const MVUserIndexModel& userIndexModel() const { return userIndexModel_; }
    // The home screen's record; without one the account counts as normal.
    void setUserIndexModel(const MVUserIndexModel& model) { userIndexModel_ = model; }

    // Asks for the current loans (the stored reply when offline).
    void refreshData();
    void endRefreshingAfter(int seconds);
    // "随充随配" and "智能增配".
    void cashBtnClick();
    void leverBtnClick();
    void seeHsitory();
    void setUpNoDataView();
    void removeNoDataView();

    const std::vector<MVLoansModel>& loansArray() const { return loansArray_; }
    const MVRealTradingHeadModel& realTradingHeadModel() const { return realTradingHeadModel_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVMyCapitalHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<KDNoDataView>& noDataView() const { return noDataView_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVStockCapitalController)

private:
    enum class Form { speed, smart };

    void setupTableView();
    std::shared_ptr<kit::View> setupMenuView();
    void showFirstVisitGuide();
    void showCover(const char* image, bool last);
    void loansLoaded(const kit::Json& reply);
    void endRefreshing();
    void applyFor(Form form);

    MVUserIndexModel userIndexModel_;
    std::shared_ptr<kit::TableView> tableView_;
    std::vector<MVLoansModel> loansArray_;
    MVRealTradingHeadModel realTradingHeadModel_;
    std::shared_ptr<KDNoDataView> noDataView_;
    std::shared_ptr<MVMyCapitalHeaderView> headerView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;

    kit::DelayedCall firstRefresh_;
    kit::DelayedCall refreshSafety_;
    kit::Observation reloadData_;
};
