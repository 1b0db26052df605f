#pragma once
#include <memory>
#include <string>

#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
#include "home/MVMoreTitleView.h"
#include "kit/foundation/ClassName.h"
#include "kit/services/ShareService.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"

// "更多", pushed from my account: rate the application, recommend it, talk to
// us (feedback), call the hotline, and sign out into a fresh shell. The hotline,
// store page and web site are settings (kit::ServiceSettings).
class MVMoreViewController : public ZTBaseController,
                             public kit::AlertViewDelegate,
                             public kit::SideMenuDelegate {
public:
    static constexpr int kHotlineAlertTag = 10000;
    static constexpr int kLogoutAlertTag = 10001;
    static constexpr const char* kShareTitle = "Marvolt--一站式杠杆炒股";
    static constexpr const char* kShareText =
        "推荐#Marvolt#炒股，配资＋炒股一站式解决，一份资金四倍收益，佣金低至万三。";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void clickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // The four rows' actions.
    void rateApplication();
    void shareToFriends();
    void showFeedback();
    void callHotline();
    // The footer's button: asks first.
    void logoutBtnClick();

    // The content each platform sends.
    static std::map<kit::SharePlatform, kit::ShareContent> shareContent();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<MVMoreTitleView>& titleView() const { return titleView_; }
    const std::shared_ptr<MVIconCell>& cell(int row) const { return cells_[row]; }
    const std::shared_ptr<kit::Button>& logoutBtn() const { return logoutBtn_; }

    KIT_CLASS_NAME(MVMoreViewController)

private:
    void setupTableView();
    void selectRow(int row);
    std::shared_ptr<kit::View> makeFooter();
    void logout();

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<MVMoreTitleView> titleView_;
    std::shared_ptr<MVIconCell> cells_[4];
    std::shared_ptr<kit::Button> logoutBtn_;
    std::shared_ptr<kit::StaticTable> table_;
};
