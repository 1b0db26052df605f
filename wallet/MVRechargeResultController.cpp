/*
 * Shows the detail of one wallet movement. viewDidLoad picks the recharge or withdrawal view from
 * isRechargeType and hands it the models set before loading. The screen ends either with back,
 * when opened from the records, or with "完成", which dismisses the whole presented stack. The
 * setters only store, and viewDidLoad is the only place that reads them, so they must be called
 * before the view loads.
 */
#include "wallet/MVRechargeResultController.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "wallet/RechargeEnd.h"

MVRechargeResultController::MVRechargeResultController() = default;

void MVRechargeResultController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    // Every load asks listeners to refresh the account, so balances behind this screen catch up
    // with the movement.
    kit::NotificationCenter::defaultCenter().post("refreshAccount");
    if (fromFundDetail_) {
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
        leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    } else {
        createNavLeftItemWithTitle(std::string());
    }
    view()->setBackgroundColor(Palette::screenGray());

    const kit::Rect frame = scaleFrame({0, 0, 320, 220});
    if (isRechargeType_) {
        setTitle("充值详情");
        rechargeView_ = MVRechargeResultView::rechargeResultView();
        rechargeView_->setFrame(frame);
        // Where both are given the recharge just made wins.
        if (fundDetailModel_) rechargeView_->setFundDetailModel(fundDetailModel_);
        if (rechargeModel_) rechargeView_->setRechargeModel(rechargeModel_);
        view()->addSubview(rechargeView_);
    } else {
        setTitle("提现详情");
        withdrawalsView_ = MVWithdrawalsResultView::withdrawalsResultView();
        withdrawalsView_->setFrame(frame);
        withdrawalsView_->setFromFundDetail(fromFundDetail_);
        if (fundDetailModel_) withdrawalsView_->setFundDetailModel(fundDetailModel_);
        view()->addSubview(withdrawalsView_);
    }

    // From the records the screen is left by back, so no "完成" is built and finishBtn stays null.
    if (fromFundDetail_) return;
    finishBtn_ = std::make_shared<MVFinishBtn>();
    finishBtn_->setFrame(scaleFrame6({30, 570, 690, 102}));
    finishBtn_->setCornerRadius(scaleHeight6(10));
    finishBtn_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    finishBtn_->setTitle(std::string("完成"), kit::ControlStateNormal);
    finishBtn_->setAccessibilityIdentifier("finishBtn");
    finishBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { finishBtnClick(); });
    setDefaultButton(finishBtn_);
    view()->addSubview(finishBtn_);
}

void MVRechargeResultController::leftItemClick() {
    // Elsewhere the item is blank, and ignoring it keeps the user on the result until "完成" is
    // tapped.
    if (fromFundDetail_) ZTBaseController::leftItemClick();
}

void MVRechargeResultController::finishBtnClick() { RechargeEnd::dismissStack(*this); }
