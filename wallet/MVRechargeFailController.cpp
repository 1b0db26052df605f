/*
 * Builds the failed-recharge screen from an MVRechargeFailView over the top 610 design units and a
 * bottom strip holding "完成" and the customer-service line, then ends the recharge through
 * RechargeEnd. viewDidLoad lays out both parts once, and finishBtnClick is the only way out
 * because the left item is blank and does nothing.
 */
#include "wallet/MVRechargeFailController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/services/ServiceSettings.h"
#include "kit/ui/AttributedString.h"
#include "wallet/RechargeEnd.h"

MVRechargeFailController::MVRechargeFailController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::tableGray()}) {}

void MVRechargeFailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("充值失败");
    createNavLeftItemWithTitle(std::string());
    setupTitleView();
    setupBottomView();
}

void MVRechargeFailController::setupTitleView() {
    failView_ = MVRechargeFailView::rechargeFailView();
    failView_->setFrame(scaleFrame6({0, 0, 750, 610}));
    view()->addSubview(failView_);
}

void MVRechargeFailController::setupBottomView() {
    auto bottom = std::make_shared<kit::View>(scaleFrame6({0, 610, 750, 160}));
    finishBtn_ = std::make_shared<MVFinishBtn>();
    finishBtn_->setTitle(std::string("完成"));
    finishBtn_->setAccessibilityIdentifier("finishBtn");
    // The screen's own button.
    finishBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { finishBtnClick(); });
    setDefaultButton(finishBtn_);
    bottom->addSubview(finishBtn_);

    serviceLabel_ = std::make_shared<kit::Label>(scaleFrame6({0, 126, 750, 34}));
    serviceLabel_->setTextAlignment(kit::TextAlignment::Center);
    // The coloured range is measured with kit::utf8Length, not the string's size, whose byte count
    // for the Chinese lead would be larger; with the lead's 11 characters the range starts at 11,
    // right on the blank.
    const std::string lead = kServiceText;
    const std::string& number = kit::ServiceSettings::current().hotline;
    kit::AttributedString text(lead + " " + number, Fonts::grid(28), Palette::hint());
    // The blank and the number.
    text.setColor(Palette::actionBlue(), {kit::utf8Length(lead), 1 + kit::utf8Length(number)});
    serviceLabel_->setAttributedText(std::move(text));
    bottom->addSubview(serviceLabel_);
    view()->addSubview(bottom);
}

void MVRechargeFailController::finishBtnClick() {
    // Repeated taps close the stack only once; an empty loanId is passed on as it is.
    if (ended_) return;
    ended_ = true;
    RechargeEnd::close(*this, loanId_, RechargeEnd::Outcome::Failed);
}
