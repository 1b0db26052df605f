/*
 * Draws one current loan as a black card of four values over their captions, with a hairline at
 * the foot. setLoansModel clears the four value labels. It then fills the sum, whose font shrinks
 * as the sum grows, then the repayment day and the days left, and last the state, whose look may
 * replace the day and the days with "-". statusLook maps the service's codes to a text, a colour
 * and that dash rule, and layoutSubviews places every label at a fixed scaled frame.
 */
#include "financing/MVStockCapitalCell.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"

namespace {

// How one loan code shows on the card; the colour is a function, so the palette is read when a
// card is filled.
struct StatusLook {
    const char* text;
    kit::Color (*color)();
    bool noDates;  // no repayment day yet: the date and the days show "-"
};

// The card's own reading of the loan codes; the detail screen words some differently.
const StatusLook* statusLook(long long code) {
    // Function-local statics, so the pointers handed out stay valid for the whole run.
    static const StatusLook waiting{"待充值", Palette::gain, true};
    static const StatusLook raising{"筹款中", Palette::loanRunning, true};
    static const StatusLook trading{"交易中", Palette::loanRunning, false};
    static const StatusLook overdue{"逾期", Palette::gain, false};
    // Codes 2 to 7, 9 and 10 share one look; any other code gives nullptr and the state stays
    // blank.
    switch (code) {
        case 0: return &waiting;
        case 1: return &raising;
        case 2: case 3: case 4: case 5: case 6: case 7: case 9: case 10: return &trading;
        case 8: return &overdue;
        default: return nullptr;
    }
}

// Font units for the sum by its integer part. 12,000,000 is at least 10,000,000 but under
// 100,000,000, so it gets 28; anything under 1,000,000 keeps the default 32.
double amountFontUnits(long long borrowed) {
    if (borrowed >= 100000000) return 26;
    if (borrowed >= 10000000) return 28;
    if (borrowed >= 1000000) return 30;
    return 32;
}

std::shared_ptr<kit::Label> makeLabel(double units, kit::Color color, const char* text = "") {
    auto label = std::make_shared<kit::Label>();
    label->setFont(Fonts::grid(units));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

}  // namespace

MVStockCapitalCell::MVStockCapitalCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setBackgroundColor(kit::Color::black());
    contentView()->setBackgroundColor(kit::Color::black());
    earningsLabel_ = makeLabel(32, kit::Color::white());
    earningsTitle_ = makeLabel(30, Palette::hint(), "借款金额(元)");
    dateLabel_ = makeLabel(32, kit::Color::white());
    dateTitle_ = makeLabel(30, Palette::hint(), "还款日");
    timeLabel_ = makeLabel(32, kit::Color::white());
    timeTitle_ = makeLabel(30, Palette::hint(), "剩余");
    statusLabel_ = makeLabel(32, kit::Color::white());
    statusLabel_->setTextAlignment(kit::TextAlignment::Right);
    for (const auto& label :
         {earningsLabel_, earningsTitle_, dateLabel_, dateTitle_, timeLabel_, timeTitle_, statusLabel_})
        contentView()->addSubview(label);
    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(Palette::darkRowDivider());
    addSubview(deviderLine_);
}

std::shared_ptr<MVStockCapitalCell> MVStockCapitalCell::cellWithTableView(kit::TableView& tableView) {
    auto cell = tableView.dequeueReusableCell<MVStockCapitalCell>(kReuseIdentifier);
    // A new card is built with kReuseIdentifier, so the table can pool it afterwards.
    return cell ? cell : std::make_shared<MVStockCapitalCell>();
}

void MVStockCapitalCell::setLoansModel(const MVLoansModel& model) {
    loansModel_ = model;
    // Clearing first means a field whose value is missing shows nothing rather than the previous
    // loan's.
    for (const auto& label : {earningsLabel_, dateLabel_, timeLabel_, statusLabel_}) label->setText("");
    statusLabel_->setTextColor(kit::Color::white());

    earningsLabel_->setFont(Fonts::grid(amountFontUnits(kit::integerValue(model.borrowMoney))));
    setAmount(*earningsLabel_, model.borrowMoney);
    if (!Service::whetherAnEmptyString(model.plannedRepaymentAt))
        dateLabel_->setText(Service::formatDayStamp(model.plannedRepaymentAt));
    // Fewer than 4 days left, for example "3", turns the days the gain colour; the colour is set
    // even when the text stays empty.
    timeLabel_->setTextColor(kit::integerValue(model.leftRepaymentDays) < 4 ? Palette::gain() : kit::Color::white());
    if (!Service::whetherAnEmptyString(model.leftRepaymentDays)) timeLabel_->setText(model.leftRepaymentDays + "天");

    // No status is no state at all, not "待充值", as on the loan's detail.
    const StatusLook* look =
        Service::whetherAnEmptyString(model.status) ? nullptr : statusLook(kit::integerValue(model.status));
    // The state comes last, so a look with noDates overwrites the day and days written above with
    // "-". With no look the label stays blank and white.
    if (look) {
        statusLabel_->setText(look->text);
        statusLabel_->setTextColor(look->color());
        if (look->noDates) {
            dateLabel_->setText("-");
            timeLabel_->setText("-");
        }
    }
}

void MVStockCapitalCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    // The base class runs first, then the content's background switches between the header ground
    // and black.
    contentView()->setBackgroundColor(highlighted ? Palette::headerGround() : kit::Color::black());
}

void MVStockCapitalCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame(earningsLabel_, {12.8, 10, 100, 14});
    setScaleFrame(earningsTitle_, {12.8, 36, 100, 14});
    setScaleFrame(dateLabel_, {100, 10, 90, 14});
    setScaleFrame(dateTitle_, {100, 36, 90, 14});
    setScaleFrame(timeLabel_, {190, 10, 50, 14});
    setScaleFrame(timeTitle_, {190, 36, 50, 14});
    setScaleFrame(statusLabel_, {240, 21, 67.2, 14});
    // The divider spans the scaled screen width and is 0.5 high along the cell's bottom edge.
    deviderLine_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
