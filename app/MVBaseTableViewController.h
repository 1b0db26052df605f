#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewController.h"

// The base of the account and wallet table screens: the look and behaviour of
// ZTBaseController on a "F3F3F3" table without separators, with a 64-point
// bottom inset so the last row clears the bottom.
class MVBaseTableViewController : public kit::TableViewController {
public:
    static constexpr const char* kPageName = "PageOne";

    explicit MVBaseTableViewController(kit::TableViewStyle style = kit::TableViewStyle::Plain);
    ~MVBaseTableViewController() override;

    void viewDidLoad() override;
    virtual void setupTableView();
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void changeGrayBgColor();  // "F3F3F3"
    void changeBlueBgColor();  // "2f3853"
    void changeNavStyle();
    void backButtonClicked();

    bool ShowBackButton() const { return showBackButton_; }
    void setShowBackButton(bool show);
    bool isNeedGesture() const { return isNeedGesture_; }
    void setIsNeedGesture(bool need);

    virtual void leftItemClick();
    virtual void rightItemClick();

    void createNavLeftItemWithTitle(const std::optional<std::string>& leftTitle,
                                    const std::optional<std::string>& andImage = std::nullopt,
                                    const std::optional<std::string>& andRightWithTitle = std::nullopt,
                                    const std::optional<std::string>& andRightImage = std::nullopt);
    const std::shared_ptr<kit::Button>& leftNavBtn() const { return leftNavBtn_; }
    const std::shared_ptr<kit::Button>& rightNavBtn() const { return rightNavBtn_; }

    void showWaitingView();
    void hidenWaitngView();

    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
    std::string className() const override { return "MVBaseTableViewController"; }

private:
    bool showBackButton_ = false;
    bool isNeedGesture_ = false;
    std::shared_ptr<kit::Button> leftNavBtn_;
    std::shared_ptr<kit::Button> rightNavBtn_;
};
