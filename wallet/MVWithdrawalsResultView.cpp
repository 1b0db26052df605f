/*
 * Builds the withdrawal result view on the shared movement layout and adds a centred time line
 * under the title. The model's setter picks what to show by fromFundDetail_, so that flag must be
 * set before the model. withdrawArr fills its status texts once, on its first call.
 */
#include "wallet/MVWithdrawalsResultView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "wallet/FundStatus.h"
#include "wallet/WalletCells.h"

MVWithdrawalsResultView::MVWithdrawalsResultView()
    : MovementResultView("withdrawals_success", "提现", "提现金额：", 115) {
    timeLabel_ = WalletCells::label("", Palette::actionBlue(), kit::TextAlignment::Center, 12);
    addSubview(timeLabel_);
}

std::shared_ptr<MVWithdrawalsResultView> MVWithdrawalsResultView::withdrawalsResultView() {
    return std::make_shared<MVWithdrawalsResultView>();
}

const std::vector<std::string>& MVWithdrawalsResultView::withdrawArr() {
    // Filled only while empty, with the texts for statuses 0 through 6; later calls return the
    // same vector.
    if (withdrawArr_.empty())
        for (int status = 0; status < 7; ++status)
            withdrawArr_.push_back(FundStatus::withdrawalText(std::to_string(status)));
    return withdrawArr_;
}

void MVWithdrawalsResultView::setFundDetailModel(std::shared_ptr<MVFundDetailModel> model) {
    fundDetailModel_ = std::move(model);
    // A null model leaves every label as it was.
    if (!fundDetailModel_) return;
    if (fromFundDetail_) {
        // A status past the table shows no title rather than a stale one.
        titleLabel()->setText(FundStatus::withdrawalText(fundDetailModel_->confirmStatus));
        timeLabel_->setText("");
        showOutcome(FundStatus::withdrawalOutcome(fundDetailModel_->confirmStatus));
    } else {
        // The request was taken: that much has succeeded.
        titleLabel()->setText("提现申请已提交");
        showOutcome(FundStatus::Outcome::succeeded);
        timeLabel_->setText("预计到账时间：1-3个工作日");
    }
    // The money and card lines are filled the same way for a record and for a fresh request.
    showMoney(fundDetailModel_->money, fundDetailModel_->bankName, fundDetailModel_->bankCardTailNumber);
}

void MVWithdrawalsResultView::layoutSubviews() {
    MovementResultView::layoutSubviews();
    // The time line sits at y 139, between the title (y 115, given to the base) and the hairline
    // at y 165.
    setScaleFrame(timeLabel_, {0, 139, 320, 15});
}
