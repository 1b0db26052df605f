/*
 * A table row for one loan: three captions over three values in fixed columns, with a hairline at
 * the bottom. cellWithTableView reuses a dequeued row or builds a new one. setLoanInfoModel first
 * clears all three values and the colour of the days, so a recycled row keeps nothing of its
 * previous loan, and then fills each value the model has. layoutSubviews places titles and values
 * from the column tables.
 */
#include "financing/MVTLoanInfoCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "financing/MarginSections.h"
#include "kit/foundation/Values.h"

namespace {

// Left edges and widths of the three columns, in design units.
constexpr double kColumnX[3] = {30, 280, 530};
// Each column ends where the next begins (30+250=280, 280+250=530); the last one ends at 720.
constexpr double kColumnWidth[3] = {250, 250, 190};

}  // namespace

MVTLoanInfoCell::MVTLoanInfoCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    amountTitle_ = MarginSections::rowLabel("借款金额(元)", Palette::hint(), 26);
    dateTitle_ = MarginSections::rowLabel("还款日期", Palette::hint(), 26);
    leftTitle_ = MarginSections::rowLabel("剩余天数", Palette::hint(), 26);
    amountLabel_ = MarginSections::rowLabel("", Palette::text(), 32);
    dateLabel_ = MarginSections::rowLabel("", Palette::text(), 32);
    leftLabel_ = MarginSections::rowLabel("", Palette::dueLater(), 32);
    bottomLine_ = std::make_shared<kit::View>();
    bottomLine_->setBackgroundColor(Palette::cellHairline());
    for (const auto& label : {amountTitle_, dateTitle_, leftTitle_, amountLabel_, dateLabel_, leftLabel_})
        contentView()->addSubview(label);
    contentView()->addSubview(bottomLine_);
}

std::shared_ptr<MVTLoanInfoCell> MVTLoanInfoCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVTLoanInfoCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVTLoanInfoCell>();
}

void MVTLoanInfoCell::setLoanInfoModel(const MVLoanInfoModel& model) {
    loanInfoModel_ = model;
    amountLabel_->setText("");
    dateLabel_->setText("");
    leftLabel_->setText("");
    // Resets the colour that an earlier loan may have turned to the warning one.
    leftLabel_->setTextColor(Palette::dueLater());
    setAmount(*amountLabel_, model.borrowMoney);
    if (!Service::whetherAnEmptyString(model.plannedRepaymentAt))
        dateLabel_->setText(Service::formatDayStamp(model.plannedRepaymentAt));
    if (!Service::whetherAnEmptyString(model.leftRepaymentDays)) {
        leftLabel_->setText(model.leftRepaymentDays + "天");
        // Strictly fewer than kDueSoonDays: 3 days gets dueSoon, 4 gets dueLater.
        const bool soon = kit::integerValue(model.leftRepaymentDays) < kDueSoonDays;
        leftLabel_->setTextColor(soon ? Palette::dueSoon() : Palette::dueLater());
    }
}

void MVTLoanInfoCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const std::shared_ptr<kit::Label>* titles[3] = {&amountTitle_, &dateTitle_, &leftTitle_};
    const std::shared_ptr<kit::Label>* values[3] = {&amountLabel_, &dateLabel_, &leftLabel_};
    for (int i = 0; i < 3; ++i) {
        setScaleFrame6(*titles[i], {kColumnX[i], 22, kColumnWidth[i], 36});
        setScaleFrame6(*values[i], {kColumnX[i], 68, kColumnWidth[i], 42});
    }
    const kit::Rect content = contentView()->bounds();
    // The hairline sits in the last half point of the content, spanning the screen width.
    bottomLine_->setFrame({0, content.height() - 0.5, scaleScreenWidth(), 0.5});
}
