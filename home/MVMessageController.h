#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/MVTitleView.h"
#include "app/MVTitleViewDelegate.h"
#include "app/ZTBaseController.h"
#include "home/MVMessageModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

// The message centre: system notices and activity messages on two pages side
// by side, switched by the title or by swiping. Each page pulls down to start
// again from its first page and pulls up for the next one; the page counter
// moves only with a reply, so a failed or refused load asks for the same page
// again. An opened message is drawn as read (by its id) on return and after
// later refreshes. The activity page loads at the first switch to it.
class MVMessageController : public ZTBaseController,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate,
                            public MVTitleViewDelegate {
public:
    static constexpr double kFirstRefreshDelay = 0.25;
    static constexpr int kRefreshSafetySeconds = 15;
    static constexpr const char* kSystemSource = "100";
    static constexpr const char* kActivitySource = "200";
    static constexpr const char* kAllLoaded = "已加载全部";

    MVMessageController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Made on first use: "系统通知" / "活动消息", this screen its delegate.
    const std::shared_ptr<MVTitleView>& titleView();
    void switchBtnDidClick(int tag) override;

    void toLeftPage();
    void toRightPage();
    void refreshSystemData();
    void refreshActivityData();
    void loadMoreSystemData();
    void loadMoreActivityData();
    // Puts the page's placeholder over that table (either of the two).
    void setUpNoDataViewWithTableView(kit::TableView& tableView);

    // The pager's offset picks the page; the tables' scrolling is theirs.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::TableView>& noteTableView() const { return system_.table; }
    const std::shared_ptr<kit::TableView>& activityTableView() const { return activity_.table; }
    const std::vector<MVMessageModel>& systemArr() const { return system_.rows; }
    const std::vector<MVMessageModel>& acicvityArr() const { return activity_.rows; }
    // The last page shown on each list.
    long long currentSystemPage() const { return system_.current; }
    long long currentAcicvityPage() const { return activity_.current; }
    bool shouldReloadActivityData() const { return shouldReloadActivityData_; }
    std::shared_ptr<KDNoDataView> sysNoDataView() const { return system_.noData.lock(); }
    std::shared_ptr<KDNoDataView> activityNoDataView() const { return activity_.noData.lock(); }

    KIT_CLASS_NAME(MVMessageController)

private:
    // One list and everything it keeps.
    struct Page {
        explicit Page(const char* s) : source(s) {}
        const char* source;
        std::shared_ptr<kit::TableView> table;
        std::vector<MVMessageModel> rows;
        long long current = 1;
        // Messages opened here, drawn as read whatever the service says.
        std::set<std::string> readIds;
        std::weak_ptr<KDNoDataView> noData;
        std::shared_ptr<kit::RefreshHeader> header;
        std::shared_ptr<kit::RefreshFooter> footer;
        // A reply to a request older than the last refresh is dropped.
        unsigned generation = 0;
        // The load-more the footer shows: only its own reply or its own
        // time-out ends the footer.
        unsigned loadMoreTicket = 0;
        // Pages in the list since the last refresh: a page is added once.
        std::set<long long> pagesShown{1};
        // Each control's time-out, for this list only.
        kit::DelayedCall refreshTimeout;
        kit::DelayedCall loadMoreTimeout;
    };

    void setupScrollView();
    void setupTableView();
    void setupNavigationBar();
    Page* pageOf(const kit::TableView& tableView);
    void refresh(Page& page);
    void loadMore(Page& page);
    void refreshed(Page& page, unsigned generation, const kit::Json& reply);
    void loadedMore(Page& page, unsigned generation, unsigned ticket, long long asked, const kit::Json& reply);
    void loadMoreEnded(Page& page, unsigned ticket);
    void appendRows(Page& page, const kit::Json& reply);
    static kit::Json listParam(const Page& page, long long pageIndex);

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<MVTitleView> titleView_;
    Page system_{kSystemSource};
    Page activity_{kActivitySource};
    bool shouldReloadActivityData_ = false;
    kit::DelayedCall firstRefresh_;
};
