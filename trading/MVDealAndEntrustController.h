#pragma once
#include <list>
#include <memory>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVTitleView.h"
#include "app/MVTitleViewDelegate.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"
#include "trading/MVDetailsTodayModel.h"
#include "trading/MVEntrustsTodayModel.h"

// Today's orders and today's deals on two pages side by side, switched by the
// title or by swiping. Each list asks only for its first page and replaces
// its rows with every reply; the deals load at the first visit to their page
// and later only when pulled. A tapped row opens its detail over the screen.
class MVDealAndEntrustController : public ZTBaseController,
                                   public kit::TableViewDataSource,
                                   public kit::TableViewDelegate,
                                   public MVTitleViewDelegate {
public:
    static constexpr double kFirstRefreshDelay = 0.25;
    static constexpr int kRefreshSafetySeconds = 15;
    static constexpr const char* kEntrustTitle = "委托详情";
    static constexpr const char* kDealTitle = "成交详情";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Made on first use: "当日委托" / "当日成交", this screen its delegate.
    const std::shared_ptr<MVTitleView>& titleView();
    void switchBtnDidClick(int tag) override;

    void toLeftPage();
    void toRightPage();
    void refreshEntrustData();
    void refreshDealData();
    // Puts that list's placeholder over it (either of the two).
    void setUpNoDataViewWithTableView(kit::TableView& tableView);

    // The pager's offset picks the page; the lists' scrolling is theirs.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::TableView>& entrustTableView() const { return entrust_.table; }
    const std::shared_ptr<kit::TableView>& dealTableView() const { return deal_.table; }
    const std::vector<MVEntrustsTodayModel>& entrustArr() const { return entrustArr_; }
    const std::vector<MVDetailsTodayModel>& dealsArr() const { return dealsArr_; }
    std::shared_ptr<KDNoDataView> entrustNoDataView() const { return entrust_.noData.lock(); }
    std::shared_ptr<KDNoDataView> dealsNoDataView() const { return deal_.noData.lock(); }
    bool shouldReloadDealData() const { return shouldReloadDealData_; }

    KIT_CLASS_NAME(MVDealAndEntrustController)

private:
    // One list and what it keeps besides its rows.
    struct Page {
        std::shared_ptr<kit::TableView> table;
        std::shared_ptr<kit::RefreshHeader> header;
        std::weak_ptr<KDNoDataView> noData;
    };

    Page* pageOf(const kit::TableView& tableView);
    // Ends the pull-down, takes the rows and shows or removes the placeholder.
    template <typename Model>
    void refreshed(Page& page, std::vector<Model>& rows, const kit::Json& reply);
    // Ends whichever pull-down still runs that many seconds from now.
    void endRefreshingAfter(int seconds);

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<MVTitleView> titleView_;
    Page entrust_;
    Page deal_;
    std::vector<MVEntrustsTodayModel> entrustArr_;
    std::vector<MVDetailsTodayModel> dealsArr_;
    bool shouldReloadDealData_ = false;
    kit::DelayedCall firstRefresh_;
    std::list<kit::DelayedCall> safeties_;
};
