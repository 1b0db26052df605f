/*
 * A picker row with the period text, a mark image and a bottom divider. setShowMark switches the
 * mark together with the accent background, and setShowDeviderLine hides the divider, which the
 * picker does for its last row.
 */
#include "financing/MVUsePeriodCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVUsePeriodCell::MVUsePeriodCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    // The picker shows its choice through setShowMark, not through the system selection.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(Palette::headerGround());
    periodLabel_ = std::make_shared<kit::Label>();
    periodLabel_->setTextColor(kit::Color::white());
    periodLabel_->setFont(Fonts::grid(30));
    markView_ = std::make_shared<kit::ImageView>(kit::Image::named("period_mark"));
    markView_->setHidden(true);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::headerLine());
    contentView()->addSubview(periodLabel_);
    contentView()->addSubview(markView_);
    contentView()->addSubview(deviderLine_);
}

std::shared_ptr<MVUsePeriodCell> MVUsePeriodCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVUsePeriodCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVUsePeriodCell>();
}

void MVUsePeriodCell::setPeriod(std::string period) {
    period_ = std::move(period);
    periodLabel_->setText(period_);
}

void MVUsePeriodCell::setShowMark(bool show) {
    showMark_ = show;
    markView_->setHidden(!show);
    // Unmarking restores the header ground, so a recycled row loses the accent.
    setBackgroundColor(show ? Palette::accent() : Palette::headerGround());
}

void MVUsePeriodCell::setShowDeviderLine(bool show) {
    showDeviderLine_ = show;
    deviderLine_->setHidden(!show);
}

void MVUsePeriodCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(periodLabel_, {30, 0, 345, 100});
    setScaleFrame6(markView_, {660, 42, 33, 25});
    const kit::Rect b = bounds();
    // The divider is the last half point of the row's own bounds.
    deviderLine_->setFrame({0, b.height() - 0.5, b.width(), 0.5});
}
