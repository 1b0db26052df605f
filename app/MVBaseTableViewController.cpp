#include "app/MVBaseTableViewController.h"

#include "app/Service.h"
#include "app/ZTBaseController.h"
#include "app/ZTColor_hexValue.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

MVBaseTableViewController::MVBaseTableViewController(kit::TableViewStyle style) : kit::TableViewController(style) {}

MVBaseTableViewController::~MVBaseTableViewController() { Service::hideWaitingProgressView(); }

void MVBaseTableViewController::viewDidLoad() {
    kit::TableViewController::viewDidLoad();
    changeNavStyle();
    changeBlueBgColor();
    setupTableView();
    setIsNeedGesture(true);
}

void MVBaseTableViewController::setupTableView() {
    auto table = tableView();
    if (!table) return;
    table->setContentInset({0, 0, 64, 0});
    table->setBackgroundColor(ZTColor_hexValue::colorWithHexString("F3F3F3"));
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
}

void MVBaseTableViewController::viewWillAppear(bool animated) {
    kit::TableViewController::viewWillAppear(animated);
    changeNavStyle();
    kit::UsageStatistics::shared().beginPage(kPageName);
}

void MVBaseTableViewController::viewWillDisappear(bool animated) {
    kit::TableViewController::viewWillDisappear(animated);
    kit::UsageStatistics::shared().endPage(kPageName);
    if (auto table = tableView()) table->endEditing(true);
    Service::hideAlertView();
}

void MVBaseTableViewController::viewDidDisappear(bool animated) {
    kit::TableViewController::viewDidDisappear(animated);
    Service::hideWaitingProgressView();
}

void MVBaseTableViewController::changeGrayBgColor() {
    view()->setBackgroundColor(ZTColor_hexValue::colorWithHexString("F3F3F3"));
}

void MVBaseTableViewController::changeBlueBgColor() {
    view()->setBackgroundColor(ZTColor_hexValue::colorWithHexString("2f3853"));
}

void MVBaseTableViewController::changeNavStyle() {
    ZTBaseController::applyNavStyle(*this, leftNavBtn_.get(), rightNavBtn_.get());
}

void MVBaseTableViewController::backButtonClicked() { ZTBaseController::popScreen(*this); }

void MVBaseTableViewController::setShowBackButton(bool show) {
    showBackButton_ = show;
    ZTBaseController::applyShowBackButton(*this, show);
}

void MVBaseTableViewController::setIsNeedGesture(bool need) {
    isNeedGesture_ = need;
    ZTBaseController::applyGesture(*this, need);
}

void MVBaseTableViewController::leftItemClick() { ZTBaseController::popScreen(*this); }
void MVBaseTableViewController::rightItemClick() {}

void MVBaseTableViewController::createNavLeftItemWithTitle(const std::optional<std::string>& leftTitle,
                                                           const std::optional<std::string>& andImage,
                                                           const std::optional<std::string>& andRightWithTitle,
                                                           const std::optional<std::string>& andRightImage) {
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    leftNavBtn_ = ZTBaseController::makeNavButton(leftTitle, andImage, false);
    leftNavBtn_->addTarget(this, kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto s = weak.lock()) static_cast<MVBaseTableViewController&>(*s).leftItemClick();
    });
    rightNavBtn_ = ZTBaseController::makeNavButton(andRightWithTitle, andRightImage, true);
    rightNavBtn_->addTarget(this, kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto s = weak.lock()) static_cast<MVBaseTableViewController&>(*s).rightItemClick();
    });
    if (andRightWithTitle || andRightImage)
        navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withCustomView(rightNavBtn_));
    if (leftTitle || andImage)
        navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(leftNavBtn_));
}

void MVBaseTableViewController::showWaitingView() { Service::showWaitingProgressView(); }
void MVBaseTableViewController::hidenWaitngView() { Service::hideWaitingProgressView(); }

void MVBaseTableViewController::scrollViewWillBeginDragging(kit::ScrollView&) {
    if (auto w = kit::Window::keyWindow()) w->endEditing(true);
}
