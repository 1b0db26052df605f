/*
 * Shows one wallet record in a table row. The constructor creates and adds the icon, four labels
 * and a divider once. setFundDetailModel clears every field and then fills them according to
 * tradeType, so a reused row keeps nothing from its last record. layoutSubviews places everything
 * on the design grids.
 */
#include "wallet/MVFundsDetailCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "wallet/FundStatus.h"
#include "wallet/WalletCells.h"

MVFundsDetailCell::MVFundsDetailCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    // A clear background lets the table's own background show through the row.
    setBackgroundColor(kit::Color::clear());
    iconView_ = std::make_shared<kit::ImageView>();
    using WalletCells::label;
    titlelabel_ = label("", Palette::text(), kit::TextAlignment::Left, 13);
    timeLabel_ = label("", Palette::hint(), kit::TextAlignment::Left, 11);
    fundsLabel_ = label("", Palette::text(), kit::TextAlignment::Right, 13);
    statusLabel_ = label("", Palette::hint(), kit::TextAlignment::Right, 11);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::rowDivider());
    for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{iconView_, titlelabel_, timeLabel_,
                                                                           fundsLabel_, statusLabel_, deviderLine_})
        contentView()->addSubview(v);
}

std::shared_ptr<MVFundsDetailCell> MVFundsDetailCell::cellWithTableView(kit::TableView& tableView) {
    // Takes a row from the table under kReuseIdentifier, or makes a new one.
    return WalletCells::reusedOrNew<MVFundsDetailCell>(tableView, kReuseIdentifier);
}

void MVFundsDetailCell::setFundDetailModel(std::shared_ptr<MVFundDetailModel> model) {
    fundDetailModel_ = std::move(model);
    // A reused row shows nothing of the record it showed before.
    iconView_->setImage(nullptr);
    for (const auto& label : {titlelabel_, timeLabel_, fundsLabel_, statusLabel_}) label->setText("");
    // Reset because a recharge sets the accent colour, and a reused row would otherwise keep it.
    fundsLabel_->setTextColor(Palette::text());
    // A null model leaves the row blank.
    if (!fundDetailModel_) return;
    const MVFundDetailModel& record = *fundDetailModel_;
    timeLabel_->setText(Service::formatDayStamp(record.createdAt));
    const std::string amount = labelAmountText(record.money);
    // Type 1 is a recharge, with "+" and its status from tradeStatus. Type 2 is a withdrawal, with
    // "-" and its status from confirmStatus. Any other type shows only the day and the unsigned
    // amount.
    switch (kit::integerValue(record.tradeType)) {
        case 1:
            iconView_->setImage(kit::Image::named("recharge_amount"));
            titlelabel_->setText("充值");
            fundsLabel_->setText("+" + amount);
            fundsLabel_->setTextColor(Palette::accent());
            statusLabel_->setText(FundStatus::rechargeText(record.tradeStatus));
            break;
        case 2:
            iconView_->setImage(kit::Image::named("fund_withdrawals"));
            titlelabel_->setText("提现");
            fundsLabel_->setText("-" + amount);
            fundsLabel_->setTextColor(Palette::withdrawalAmount());
            statusLabel_->setText(FundStatus::withdrawalText(record.confirmStatus));
            break;
        default: fundsLabel_->setText(amount); break;
    }
}

void MVFundsDetailCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The icon uses the 750 grid; the labels use the 320 grid, the left two from x 38 and the
    // right two from x 173, each 135 wide.
    setScaleFrame6(iconView_, {30, 47, 34, 34});
    setScaleFrame(titlelabel_, {38, 14, 135, 14});
    setScaleFrame(timeLabel_, {38, 36, 135, 14});
    setScaleFrame(fundsLabel_, {173, 14, 135, 14});
    setScaleFrame(statusLabel_, {173, 36, 135, 14});
    const double unit = scaleScreenWidth() / 320;
    // The divider starts at x 38, under the texts, and runs 282 units to the right edge, on the
    // content view's bottom line.
    deviderLine_->setFrame({38 * unit, contentView()->frame().height() - 0.5, 282 * unit, 0.5});
}
