#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ZTBaseController.h"
#include "home/MVBoardcastCell.h"
#include "home/MVHomeHeaderView.h"
#include "home/MVHomeHeaderViewDelegate.h"
#include "home/MVHomeTitleView.h"
#include "home/MVLoanOverviewModel.h"
#include "home/MVRecentLoansModel.h"
#include "home/MVUserIndexAssetModel.h"
#include "home/MVUserIndexModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/Button.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// The home screen, root of the shell's content stack. Signed in it shows the
// user's assets with their profit and risk state; signed out, the public
// overview of money lent with a ticker of recent applications stepping every
// two seconds. Two buttons along the bottom lead to financing and trading,
// the bell to the messages, each through the login gate when nobody is signed in.
class MVHomeViewController : public ZTBaseController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate,
                             public MVHomeHeaderViewDelegate {
public:
    // The ticker steps this often while the signed-out view is shown.
    static constexpr double kBoardcastInterval = 2.0;
    // A pull no reply ends is ended this long after its request.
    static constexpr int kRefreshSafetySeconds = 15;
    // Where the ticker goes on after passing its last row.
    static constexpr std::int32_t kBoardcastRestart = 3;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Opens the left menu.
    void leftItemClick() override;
    // The bell: the message centre.
    void rightItemClick() override;

    // The two bottom buttons.
    void financingBtnClick();
    void tradingBtnClick();
    // Where the header's status button leads, by the end of its title.
    void seeDetailStatus(kit::Button& button) override;

    // Signed in: the asset header and the user index; signed out: the overview.
    void refresh();
    // The pull's action: the user index alone.
    void requestUserIndex();

    void toMessageController();
    void toStockCapitalController();
    void toRealTradingController();

    // The ticker.
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    std::int32_t boardcastNum() const { return boardcastNum_; }
    bool isBoardcasting() const { return boardcastTimer_.isPending(); }
    const std::vector<MVRecentLoansModel>& boardcastArr() const { return boardcastArr_; }
    const MVUserIndexModel& userIndexModel() const { return userIndexModel_; }
    const MVUserIndexAssetModel& userIndexAssetModel() const { return userIndexAssetModel_; }
    const MVLoanOverviewModel& loanOverviewModel() const { return loanOverviewModel_; }
    // Null until that view was built.
    const std::shared_ptr<MVHomeHeaderView>& loginView() const { return loginView_; }
    const std::shared_ptr<kit::View>& unloginView() const { return unloginView_; }
    const std::shared_ptr<MVHomeTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<kit::TableView>& boardcastTableView() const { return boardcastTableView_; }
    const std::shared_ptr<kit::TableView>& homeTableView() const { return homeTableView_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::shared_ptr<kit::Button>& financingBtn() const { return financingBtn_; }
    const std::shared_ptr<kit::Button>& tradingBtn() const { return tradingBtn_; }

    KIT_CLASS_NAME(MVHomeViewController)

private:
    void setBarButtons(const std::string& rightImage);
    void setTitlePicture();
    void setupBottomButtons();
    void setupLoginView();
    void removeLoginView();
    void setupUnloginView();
    void removeUnloginView();

    void userIndexLoaded(const kit::Json& reply);
    void endRefreshing();
    void requestLoanOverview();
    void requestRecentLoans();
    void requestUnreadCount();
    void startBoardcast();
    void boardcastStep();

    std::int32_t boardcastNum_ = 0;
    kit::DelayedCall boardcastTimer_;
    bool beginBro_ = false;
    MVUserIndexModel userIndexModel_;
    MVUserIndexAssetModel userIndexAssetModel_;
    MVLoanOverviewModel loanOverviewModel_;

    std::shared_ptr<MVHomeHeaderView> loginView_;
    std::shared_ptr<kit::TableView> homeTableView_;
    std::shared_ptr<kit::StaticTable> homeTable_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::Button> accountLabel_;

    std::shared_ptr<kit::View> unloginView_;
    std::shared_ptr<MVHomeTitleView> titleView_;
    std::shared_ptr<kit::TableView> boardcastTableView_;
    std::vector<MVRecentLoansModel> boardcastArr_;

    std::shared_ptr<kit::Button> financingBtn_;
    std::shared_ptr<kit::Button> tradingBtn_;

    kit::DelayedCall refreshSafety_;
    kit::Observation refreshHome_;
};
