#pragma once
#include <memory>

#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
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
#include "wallet/MVAccountTitleView.h"

// The signed-in user's wallet: who is signed in, the available balance, the
// frozen funds, the sum borrowed and the holdings' market value, the wallet
// records, and withdraw and recharge along the bottom. The home data reply
// fills it on every appearance, on a pull and on "refreshAccount"; the reply
// stored from the last load is shown until a fresh one arrives.
class MVMyAccountController : public ZTBaseController {
public:
    // The first pull starts by itself this long after the view loads.
    static constexpr double kFirstRefreshDelay = 0.25;
    // A refresh no reply ends is ended this long after its request.
    static constexpr int kRefreshSafetySeconds = 15;

    MVMyAccountController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Opens the left menu.
    void leftItemClick() override;
    void rightItemClick() override;

    void withdrawalsBtnClick();
    // The wallet records.
    void seeFundsDetail();
    void rechargeBtnClick();
    void seePersonalInfo();
    // The explanation of the available balance.
    void clickAvailableBtn();
    // Asks for the home data (the stored reply first when offline).
    void getHomeDataWithRequest();
    void endRefreshingAfter(int seconds);

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVAccountTitleView>& titleView() const { return titleView_; }
    const MVUserIndexModel& userIndexModel() const { return userIndexModel_; }
    const MVUserIndexAssetModel& userIndexAssetModel() const { return userIndexAssetModel_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    // The four amount rows, then the records row.
    const std::shared_ptr<MVIconCell>& cell(int section, int row) const;
    const std::shared_ptr<kit::Button>& withdrawalsBtn() const { return withdrawalsBtn_; }
    const std::shared_ptr<kit::Button>& rechargeBtn() const { return rechargeBtn_; }

    KIT_CLASS_NAME(MVMyAccountController)

private:
    void setupTableView();
    void setupBottomBtn();
    void homeDataLoaded(const kit::Json& reply);
    void homeDataFailed();
    void endRefreshing();
    // Puts a reply's user index and asset summary on the rows.
    void showReply(const kit::Json& reply);
    void reloadData();

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVAccountTitleView> titleView_;
    MVUserIndexModel userIndexModel_;
    MVUserIndexAssetModel userIndexAssetModel_;

    std::shared_ptr<MVIconCell> amountCells_[4];
    std::shared_ptr<MVIconCell> recordsCell_;
    std::shared_ptr<kit::Button> availableBtn_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::Button> withdrawalsBtn_;
    std::shared_ptr<kit::Button> rechargeBtn_;
    std::shared_ptr<kit::View> bottomDivider_;

    kit::DelayedCall firstRefresh_;
    kit::DelayedCall refreshSafety_;
    kit::Observation refreshAccount_;
};
