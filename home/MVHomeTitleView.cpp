/*
 * Builds the signed-out overview header: a hint-colored count of users, a large gain-colored
 * total, and a divider along its bottom edge. The factory builds the subviews.
 * setLoanOverViewModel then rewrites the count and the total, and layoutSubviews places them on
 * the 320-unit grid.
 */
#include "home/MVHomeTitleView.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/ui/AttributedString.h"

std::shared_ptr<MVHomeTitleView> MVHomeTitleView::homeTitleView() {
    auto view = std::make_shared<MVHomeTitleView>();
    view->awakeFromNib();
    return view;
}

void MVHomeTitleView::awakeFromNib() {
    setBackgroundColor(kit::Color::black());
    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->setFont(Fonts::grid(26));
    titleLabel_->setTextColor(Palette::hint());
    titleLabel_->setText("0位用户在操盘（元）");
    assetsLabel_ = std::make_shared<kit::Label>();
    assetsLabel_->setFont(Fonts::grid(80));
    assetsLabel_->setTextColor(Palette::gain());
    // What shows before the overview comes; its unit is drawn small.
    kit::AttributedString placeholder("0.00元", assetsLabel_->font(), Palette::gain());
    // Range {4, 1} is the fifth character, the "元" after "0.00", which is drawn at size 11 while
    // the digits keep the large font.
    placeholder.setFont(kit::Font::named("HiraKakuProN-W3", 11), {4, 1});
    assetsLabel_->setAttributedText(std::move(placeholder));
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    addSubview(titleLabel_);
    addSubview(assetsLabel_);
    addSubview(deviderLine_);
}

void MVHomeTitleView::setLoanOverViewModel(const MVLoanOverviewModel& model) {
    loanOverViewModel_ = model;
    titleLabel_->setText(std::to_string(kit::integerValue(model.loanUserAmount)) + "位用户在操盘（元）");
    // Totals above 999,999,999 drop from 80 to 70 units. The font is set before setAmount writes
    // the text so the new size applies to it.
    const bool huge = kit::Decimal::parse(model.totalLoanMoney) > kit::Decimal(999999999);
    assetsLabel_->setFont(Fonts::grid(huge ? 70 : 80));
    setAmount(*assetsLabel_, model.totalLoanMoney);
}

void MVHomeTitleView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame(titleLabel_, {12, 18, 300, 15});
    setScaleFrame(assetsLabel_, {12, 40, 300, 32});
    // Pinned to the current bottom edge and the full scaled screen width, so it follows whatever
    // height the owner gives the view.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
