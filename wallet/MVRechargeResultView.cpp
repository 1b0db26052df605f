/*
 * Fills the shared movement layout with a recharge, taken either from a wallet record or from the
 * model of the recharge just made.
 */
#include "wallet/MVRechargeResultView.h"

#include "wallet/FundStatus.h"

MVRechargeResultView::MVRechargeResultView() : MovementResultView("recharge_success", "充值", "充值金额：", 120) {}

std::shared_ptr<MVRechargeResultView> MVRechargeResultView::rechargeResultView() {
    return std::make_shared<MVRechargeResultView>();
}

void MVRechargeResultView::setFundDetailModel(std::shared_ptr<MVFundDetailModel> model) {
    fundDetailModel_ = std::move(model);
    // A null model is stored and leaves the display as it was.
    if (!fundDetailModel_) return;
    if (const std::string title = FundStatus::rechargeTitle(fundDetailModel_->tradeStatus); !title.empty())
        titleLabel()->setText(title);
    showOutcome(FundStatus::rechargeOutcome(fundDetailModel_->tradeStatus));
    showMoney(fundDetailModel_->money, fundDetailModel_->bankName, fundDetailModel_->bankCardTailNumber);
}

void MVRechargeResultView::setRechargeModel(std::shared_ptr<MVRechargeModel> model) {
    rechargeModel_ = std::move(model);
    if (!rechargeModel_) return;
    titleLabel()->setText("充值成功");
    showOutcome(FundStatus::Outcome::succeeded);
    // buyAmount is the amount of the order the form created, not the balance.
    showMoney(rechargeModel_->buyAmount, rechargeModel_->bankName, rechargeModel_->endNumber);
}
