/*
 * Draws the account summary band: the market value on the left, and the available and frozen money
 * on the right. The constructor creates every label with its title or a "0.00" placeholder.
 * setFryPageModel stores the model, picks smaller fonts for large amounts and writes the three
 * amounts. layoutSubviews then places everything in scaled design units.
 */
#include "trading/MVRealTradingHeadView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"

namespace {

// Creates a styled label and adds it to parent with no frame; layoutSubviews sets the frames.
std::shared_ptr<kit::Label> label(kit::View& parent, double units, kit::Color color, const char* text,
                                  kit::TextAlignment alignment) {
    auto l = std::make_shared<kit::Label>();
    l->setFont(Fonts::grid(units));
    l->setTextColor(color);
    l->setText(text);
    l->setTextAlignment(alignment);
    parent.addSubview(l);
    return l;
}

// A strict comparison of the parsed amount against limit.
bool above(const std::string& amount, long long limit) { return kit::Decimal::parse(amount) > kit::Decimal(limit); }

}  // namespace

MVRealTradingHeadView::MVRealTradingHeadView() {
    setBackgroundColor(Palette::tradeBlack());
    const auto left = kit::TextAlignment::Left;
    const auto right = kit::TextAlignment::Right;
    titleLabel_ = label(*this, 28, Palette::hint(), "持仓市值(元)", left);
    amountLabel_ = label(*this, 80, kit::Color::white(), "0.00", left);
    useableTitleLabel_ = label(*this, 24, Palette::hint(), "可用资金(元)", right);
    useableLabel_ = label(*this, 30, Palette::lightText(), "0.00", right);
    frozenTitle_ = label(*this, 24, Palette::hint(), "冻结资金(元)", right);
    frozenLabel_ = label(*this, 30, Palette::lightText(), "0.00", right);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    addSubview(deviderLine_);
}

std::shared_ptr<MVRealTradingHeadView> MVRealTradingHeadView::realTradingHeadView() {
    return std::make_shared<MVRealTradingHeadView>();
}

void MVRealTradingHeadView::setFryPageModel(const MVFryPageModel& model) {
    fryPageModel_ = model;
    // The market value drops from 80 to 60 units once it is above 999999. "999999.99" already
    // counts as above, while "999999" keeps 80.
    amountLabel_->setFont(Fonts::grid(above(model.stockValue, 999999) ? 60 : 80));
    // The available and frozen amounts drop from 30 to 25 units above 99999999.
    useableLabel_->setFont(Fonts::grid(above(model.availableMoney, 99999999) ? 25 : 30));
    frozenLabel_->setFont(Fonts::grid(above(model.frozenMoney, 99999999) ? 25 : 30));
    // Fonts are set before the text, so each amount is written at its new size.
    setAmount(*amountLabel_, model.stockValue);
    setAmount(*useableLabel_, model.availableMoney);
    setAmount(*frozenLabel_, model.frozenMoney);
}

void MVRealTradingHeadView::layoutSubviews() {
    kit::View::layoutSubviews();
    // Frames are in the 6-scaled design units. The left column starts at 30, and the right-aligned
    // column spans to 720.
    setScaleFrame6(titleLabel_, {30, 48, 500, 38});
    setScaleFrame6(amountLabel_, {30, 106, 500, 78});
    setScaleFrame6(useableTitleLabel_, {500, 18, 220, 26});
    setScaleFrame6(useableLabel_, {450, 54, 270, 36});
    setScaleFrame6(frozenTitle_, {500, 106, 220, 26});
    setScaleFrame6(frozenLabel_, {450, 146, 270, 36});
    // The divider is re-placed on every layout, so it follows the view's current size.
    deviderLine_->setFrame({0, bounds().height() - 0.5, bounds().width(), 0.5});
}
