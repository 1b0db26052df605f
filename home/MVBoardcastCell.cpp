/*
 * Builds one ticker row: a black, unselectable cell with a single hint-coloured label. The label
 * is filled from a recent-loan record and is centred vertically at layout.
 */
#include "home/MVBoardcastCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Screen.h"

MVBoardcastCell::MVBoardcastCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(kit::Color::black());
    contentView()->setBackgroundColor(kit::Color::black());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    boardContentLabel_ = std::make_shared<kit::Label>();
    // The small older screens get a fixed small size.
    const bool retina35 = kit::Screen::nativeSize() == kit::Size{640, 960};
    // On other screens the size scales with width against 375. For example, a 414-wide screen
    // gives 13 × 414 / 375 ≈ 14.35.
    boardContentLabel_->setFont(kit::Font::system(retina35 ? 10 : 13 * kit::Screen::size().width / 375));
    boardContentLabel_->setTextColor(Palette::hint());
    contentView()->addSubview(boardContentLabel_);
}

void MVBoardcastCell::setRecentLoansModel(const MVRecentLoansModel& model) {
    recentLoansModel_ = model;
    // Clearing before the check is what makes an incomplete record show an empty row.
    boardContentLabel_->setText("");
    if (Service::whetherAnEmptyString(model.nick) || Service::whetherAnEmptyString(model.borrowMoney)) return;
    boardContentLabel_->setText(model.nick + "申请操盘资金" + labelAmountText(model.borrowMoney) + "元");
}

void MVBoardcastCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(boardContentLabel_, {30, 25, 690, 35});
    // The frame is first set in design units. Only its vertical centre is then moved to the cell's
    // middle, which overrides the 25-unit top.
    setCenterY(*boardContentLabel_, bounds().height() / 2);
}
