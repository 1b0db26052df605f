#include "trading/MVDealDetailController.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/NavigationController.h"

void MVDealDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    view()->setBackgroundColor(ZTColor_hexValue::colorWithHexString("1D1D1D"));
    createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
    rightNavBtn()->setAccessibilityIdentifier("common_close_gray");

    // The order's stock; the full card of rows comes with today's orders.
    stockLabel_ = std::make_shared<kit::Label>();
    setScaleFrame(stockLabel_, {13, 18, 294, 42.5});
    stockLabel_->setTextColor(kit::Color::white());
    std::string text = entrustsTodayModel_.stockName;
    if (!entrustsTodayModel_.stockCode.empty()) text += (text.empty() ? "" : " ") + entrustsTodayModel_.stockCode;
    stockLabel_->setText(text);
    view()->addSubview(stockLabel_);
}

void MVDealDetailController::rightItemClick() {
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}
