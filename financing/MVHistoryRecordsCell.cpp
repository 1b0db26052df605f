/*
 * Draws one row of the history list as four centred columns: the amount, the loan day, the
 * repayment day and a status word. setLoansModel clears the row and then fills it from the model,
 * and statusText maps a numeric status to its word. Layout splits the 320-point design width among
 * the columns and draws a thin divider at the foot.
 */
#include "financing/MVHistoryRecordsCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"

MVHistoryRecordsCell::MVHistoryRecordsCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(Palette::headerGround());
    contentView()->setBackgroundColor(Palette::headerGround());
    // All four labels share one style, so the columns line up as a grid.
    for (auto* label : {&fundsLabel_, &loanTimeLabel_, &repaymentTimeLabel_, &statusLabel_}) {
        *label = std::make_shared<kit::Label>();
        (*label)->setTextAlignment(kit::TextAlignment::Center);
        (*label)->setTextColor(Palette::lightText());
        (*label)->setFont(Fonts::grid(26));
        contentView()->addSubview(*label);
    }
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    // The divider is added to the cell itself, not to contentView, so the highlight colour set on
    // contentView leaves it visible.
    addSubview(deviderLine_);
}

std::shared_ptr<MVHistoryRecordsCell> MVHistoryRecordsCell::cellWithTableView(kit::TableView& tableView) {
    auto cell = tableView.dequeueReusableCell<MVHistoryRecordsCell>(kReuseIdentifier);
    return cell ? cell : std::make_shared<MVHistoryRecordsCell>();
}

const char* MVHistoryRecordsCell::statusText(long long code) {
    switch (code) {
        // Several codes read the same word; an unlisted code gives an empty string.
        case 0: case 2: case 3: case 6: case 7: case 10: return "交易中";
        case 1: return "筹款中";
        case 4: case 9: return "已还款";
        case 5: return "已申请续借";
        case 8: return "已逾期";
        default: return "";
    }
}

void MVHistoryRecordsCell::setLoansModel(const MVLoansModel& model) {
    loansModel_ = model;
    // Every label is cleared first, so a reused cell shows no text from an earlier row where this
    // model's field is empty.
    for (const auto& label : {fundsLabel_, loanTimeLabel_, repaymentTimeLabel_, statusLabel_}) label->setText("");
    setAmount(*fundsLabel_, model.borrowMoney);
    if (!Service::whetherAnEmptyString(model.plannedRepaymentAt))
        repaymentTimeLabel_->setText(Service::formatDayStamp(model.plannedRepaymentAt));
    if (!Service::whetherAnEmptyString(model.borrowAt))
        loanTimeLabel_->setText(Service::formatDayStamp(model.borrowAt));
    if (!Service::whetherAnEmptyString(model.status)) statusLabel_->setText(statusText(kit::integerValue(model.status)));
}

void MVHistoryRecordsCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    // The row turns dark while pressed and returns to the header ground when released.
    contentView()->setBackgroundColor(highlighted ? Palette::darkRow() : Palette::headerGround());
    setNeedsDisplay();
}

void MVHistoryRecordsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double h = bounds().height();
    // The column widths 70, 90, 90 and 70 add up to the 320-point design width.
    fundsLabel_->setFrame({0, 0, scaleWidth(70), h});
    loanTimeLabel_->setFrame({scaleWidth(70), 0, scaleWidth(90), h});
    repaymentTimeLabel_->setFrame({scaleWidth(160), 0, scaleWidth(90), h});
    statusLabel_->setFrame({scaleWidth(250), 0, scaleWidth(70), h});
    // The divider is half a point high, sits at the bottom edge and spans the screen width.
    deviderLine_->setFrame({0, h - 0.5, scaleScreenWidth(), 0.5});
}
