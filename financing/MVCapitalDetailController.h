#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/InFlight.h"
#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
#include "financing/MVLoansModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/TableView.h"

// "配资详情": the facts of one loan and the actions its status allows. The
// opener hands over its record; the screen then asks for the loan afresh.
//
// Only a record of the opened loan is ever taken: a stored or received detail
// of another loan is dropped, so no action can reach a loan the user did not
// open. The action bar follows the status of the last record taken.
class MVCapitalDetailController : public ZTBaseController,
                                  public kit::TableViewDataSource,
                                  public kit::TableViewDelegate {
public:
    static constexpr double kFirstRefreshDelay = 0.25;
    static constexpr int kRefreshSafetySeconds = 15;
    // Below this many days left a renewal is no longer taken.
    static constexpr long long kRenewAheadDays = 3;

    // How a status reads in the "状态" row; none for an empty or unknown status.
    struct StatusLook {
        std::string text;
        kit::Color color;
    };
    static std::optional<StatusLook> statusLook(const std::string& status);
    // The code a status names: none when it is empty or not a number.
    static std::optional<long long> statusCode(const std::string& status);

    // What the bar at the foot offers.
    enum class Bar { none, recharge, overdue, running };

    MVCapitalDetailController();

    const MVLoansModel& loansModel() const { return loansModel_; }
    void setLoansModel(const MVLoansModel& model) { loansModel_ = model; }

    void viewDidLoad() override;

    void refreshLoansInfo();
    void endRefreshingAfter(int seconds);
    // Back to my financing, which reloads.
    void gotoStockCapital();
    void cancelDeal();
    void gotoRecharge();
    void toRecharge();
    void addBtnClick();
    void minusBtnClick();
    void seePaybackAmount();

    const std::string& needRechargeMoney() const { return needRechargeMoney_; }
    const std::string& gotoRechargeMoney() const { return gotoRechargeMoney_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<kit::View>& bottomView() const { return bottomView_; }
    Bar bar() const { return bar_; }
    const std::shared_ptr<kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    // The bar's buttons of its kind; null for the others.
    const std::shared_ptr<kit::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<kit::Button>& rechargeBtn() const { return rechargeBtn_; }
    const std::shared_ptr<kit::Button>& addBtn() const { return addBtn_; }
    const std::shared_ptr<kit::Button>& minusBtn() const { return minusBtn_; }
    const std::shared_ptr<kit::Button>& paybackBar() const { return paybackBar_; }

    int numberOfSections(kit::TableView& tableView) override;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView& tableView, int section) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVCapitalDetailController)

private:
    void setupTableView();
    void loanArrived(const kit::Json& reply);
    void endRefreshing();
    void setupBottom();
    void removeBottom();
    bool hasStatus() const;
    void setupBottomView();
    void setupBottomCell();
    void setupBottomBtn();
    std::shared_ptr<kit::Button> barButton(double x, const std::string& title, kit::Color ground,
                                           kit::Color pressed, const char* identifier);
    void seeProtocol();
    void cancelled();
    void rechargeEnded(const kit::Json& info);
    long long status() const;

    MVLoansModel loansModel_;
    std::string openedId_;
    std::string needRechargeMoney_;
    std::string gotoRechargeMoney_;
    bool rechargeOpened_ = false;
    Bar bar_ = Bar::none;

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::View> bottomView_;
    std::shared_ptr<kit::RefreshHeader> refreshHeader_;
    std::shared_ptr<kit::Button> cancelBtn_;
    std::shared_ptr<kit::Button> rechargeBtn_;
    std::shared_ptr<kit::Button> addBtn_;
    std::shared_ptr<kit::Button> minusBtn_;
    std::shared_ptr<kit::Button> paybackBar_;
    kit::DelayedCall firstRefresh_;
    kit::DelayedCall refreshSafety_;
    kit::Observation rechargeEnded_;
    // The early repayment and the cancel of this loan: guards of the loan,
    // shared with every screen acting on it.
    InFlight repaying_;
    InFlight cancelling_;
};
