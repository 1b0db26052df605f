/*
 * Builds the black summary strip shown above the current loans: two title labels, two amount
 * labels and a bottom hairline, all made by awakeFromNib when the factory runs.
 * setRealTradingHeadModel stores the summary, shrinks each amount's font once its sum passes
 * 999999 and writes both sums, while layoutSubviews places everything on fixed design frames.
 */
#include "financing/MVMyCapitalHeaderView.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"

namespace {

std::shared_ptr<kit::Label> makeLabel(const char* text, kit::Color color) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setTextColor(color);
    return label;
}

// True for any parsed sum strictly above 999999, so "1000000.00" and even "999999.01" count as
// above while "999999" does not.
bool aboveMillion(const std::string& amount) { return kit::Decimal::parse(amount) > kit::Decimal(999999); }

}  // namespace

std::shared_ptr<MVMyCapitalHeaderView> MVMyCapitalHeaderView::myCapitalHeaderView() {
    auto view = std::make_shared<MVMyCapitalHeaderView>();
    // Without this call the labels and the divider stay null, and the setter and layout
    // dereference them.
    view->awakeFromNib();
    return view;
}

void MVMyCapitalHeaderView::awakeFromNib() {
    setBackgroundColor(kit::Color::black());
    totalAmountTitle_ = makeLabel("配资总额（元）", Palette::hint());
    totalAmountLabel_ = makeLabel("0.00", Palette::gain());
    ensureMoneyTitle_ = makeLabel("保证金总额（元）", Palette::hint());
    ensureMoneyLabel_ = makeLabel("0.00", kit::Color::white());
    totalAmountLabel_->setFont(Fonts::grid(80));
    ensureMoneyLabel_->setFont(Fonts::grid(36));
    totalAmountTitle_->setFont(Fonts::grid(32));
    ensureMoneyTitle_->setFont(Fonts::grid(26));
    for (const auto& label : {totalAmountTitle_, totalAmountLabel_, ensureMoneyTitle_, ensureMoneyLabel_})
        addSubview(label);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    addSubview(deviderLine_);
}

void MVMyCapitalHeaderView::setRealTradingHeadModel(const MVRealTradingHeadModel& model) {
    realTradingHeadModel_ = model;
    // The size is chosen anew on every call, so a later smaller sum goes back to full size: 80 for
    // "850000", 60 for "2500000"; the margin label likewise uses 36 or 28.
    totalAmountLabel_->setFont(Fonts::grid(aboveMillion(model.totalBorrowMoney) ? 60 : 80));
    ensureMoneyLabel_->setFont(Fonts::grid(aboveMillion(model.totalMargin) ? 28 : 36));
    setAmount(*totalAmountLabel_, model.totalBorrowMoney);
    setAmount(*ensureMoneyLabel_, model.totalMargin);
}

void MVMyCapitalHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame6(totalAmountTitle_, {30, 48, 500, 38});
    setScaleFrame6(totalAmountLabel_, {30, 106, 500, 78});
    setScaleFrame6(ensureMoneyTitle_, {450, 54, 270, 34});
    setScaleFrame6(ensureMoneyLabel_, {450, 106, 270, 38});
    // The hairline is set in plain points along the bottom edge, so it follows the view's real
    // height rather than the design frames above.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
