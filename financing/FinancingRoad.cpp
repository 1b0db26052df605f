/*
 * Shared pieces of the dark financing forms that lead to a new loan: text helpers for periods,
 * rates and amounts, builders for rows, the nav bar, the table, the next button and the amount
 * field, and the navigation and alerts that end the road. Builders add their views to the cell or
 * parent they are given and also return them, so callers can keep a handle. `returnToList` and
 * `tellRechargeShortfall` are the road's two endings: one posts `kReloadList` and pops back, the
 * other turns RechargeEnd's user info into at most one alert.
 */
#include "financing/FinancingRoad.h"

#include "app/MVEnsureAlertView.h"
#include "app/MVWebController.h"
#include "app/NumberField.h"
#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "financing/MVUsePeriodController.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "wallet/RechargeEnd.h"

namespace FinancingRoad {

// A text without "个月" comes back whole, so a bare "6" stays "6".
std::string deadlineOf(const std::string& period) {
    const std::size_t at = period.find("个月");
    return at == std::string::npos ? period : period.substr(0, at);
}

// With no comma, `find` gives npos and the whole text is the first period; an empty first piece
// falls back to one month.
std::string firstPeriod(const std::string& months) {
    const std::string first = months.substr(0, months.find(','));
    return MVUsePeriodController::periodText(kit::isEmptyValue(first) ? std::string("1") : first);
}

// Multiplying before rounding keeps the per cent exact: "0.016" gives 1.6 and "1.6%", and a tie
// such as "0.0125" gives 1.25, rounded half-even to "1.2%".
std::string rateText(const std::string& rate) {
    return (kit::Decimal::parse(rate) * 100).toString(1, kit::Rounding::HalfEven) + "%";
}

std::shared_ptr<kit::Label> addNoteBand(kit::TableViewCell& cell, const std::string& text) {
    const double width = scaleScreenWidth();
    // The band sits 55.3 scaled points down, under the row's title line, and is 46 tall.
    auto band = std::make_shared<kit::View>(scaleFrame({0, 55.3, 320, 46}));
    band->setBackgroundColor(Palette::darkRow());
    auto line = std::make_shared<kit::View>(kit::Rect(0, 0, width, 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    band->addSubview(line);
    // The negative y puts the arrow 5 points above the band's top, so it points up at the title
    // line.
    auto arrow = std::make_shared<kit::ImageView>(kit::Rect(scaleWidth6(60), -scaleHeight(5), scaleWidth(10), scaleHeight(5)));
    arrow->setImage(kit::Image::named("arrow_top"));
    band->addSubview(arrow);
    // The label fills the band's height and keeps a 30-point margin on each side.
    auto note = std::make_shared<kit::Label>(kit::Rect(scaleWidth6(30), 0, width - scaleWidth6(60), band->bounds().height()));
    note->setText(text);
    note->setTextColor(Palette::hint());
    note->setFont(Fonts::grid(26));
    band->addSubview(note);
    cell.contentView()->addSubview(band);
    return note;
}

std::shared_ptr<MVIconCell> darkRow(const std::string& reuseIdentifier, const std::string& title,
                                    const std::string& image, kit::Color titleColor) {
    auto cell = std::make_shared<MVIconCell>(kit::TableViewCellStyle::Value1, reuseIdentifier);
    cell->setDeviderLineColor(Palette::darkRowDivider());
    cell->textLabel()->setTextColor(titleColor);
    cell->detailTextLabel()->setTextColor(Palette::hint());
    cell->setBackgroundColor(Palette::darkRow());
    cell->textLabel()->setText(title);
    cell->imageView()->setImage(kit::Image::named(image));
    return cell;
}

namespace {
// The height the table leaves clear at its foot and the next button stands above.
constexpr double kBarsHeight = 64;
}  // namespace

void setupFormBar(ZTBaseController& screen, const std::string& title, std::optional<std::string> right) {
    screen.setTitle(title);
    const bool help = right.has_value();
    // The right button is created only when `right` holds a title; `help` marks that case for its
    // accessibility id.
    screen.createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), right);
    screen.leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    if (help) screen.rightNavBtn()->setAccessibilityIdentifier("help");
    screen.leftNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
    screen.rightNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
}

std::shared_ptr<kit::TableView> addFormTable(kit::View& parent) {
    auto table = std::make_shared<kit::TableView>(parent.bounds(), kit::TableViewStyle::Grouped);
    table->setContentInset({0, 0, kBarsHeight, 0});
    table->setBackgroundColor(Palette::headerGround());
    table->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    parent.addSubview(table);
    return table;
}

void hideKeyboardOnTap(kit::TableView& table, std::function<void()> hide) {
    // Only a recognised tap hides; other gesture states are ignored.
    auto tap = std::make_shared<kit::TapGestureRecognizer>([hide = std::move(hide)](kit::GestureRecognizer& g) {
        if (g.state() == kit::kGestureRecognized) hide();
    });
    // Without this the tap would swallow touches meant for the field and the rows.
    tap->setCancelsTouchesInView(false);
    table.addGestureRecognizer(tap);
}

std::shared_ptr<MVNextButton> addNextButton(kit::View& parent, const std::string& title,
                                            std::function<void()> action) {
    auto button = std::make_shared<MVNextButton>();
    // The button's bottom edge lands `kBarsHeight` above the screen's bottom, on the area the form
    // table's inset keeps clear.
    setY(*button, kit::Screen::size().height - kBarsHeight - height(*button));
    button->setTitle(title, kit::ControlStateNormal);
    button->setAccessibilityIdentifier("nextBtn");
    button->addAction(kit::ControlEventTouchUpInside, [action = std::move(action)](kit::Control&) { action(); });
    parent.addSubview(button);
    return button;
}

std::shared_ptr<MVTextField> amountField(kit::Rect frame, const std::string& placeholder, std::size_t digits) {
    auto field = std::make_shared<MVTextField>(frame);
    NumberField::holdWholeNumbers(*field, digits);
    field->setTextAlignment(kit::TextAlignment::Right);
    field->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    field->setTextColor(Palette::lightText());
    field->setPlaceholder(placeholder);
    field->setPlaceholderColor(Palette::hint());
    field->setAccessibilityIdentifier("amountField");
    return field;
}

// Rounding to no decimals drops leading zeros and trailing ".00".
std::string wholeYuan(const std::string& digits) { return kit::Decimal::parse(digits).toString(0); }

void openPage(kit::ViewController& from, const std::string& title, const std::string& url) {
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(title, url));
    // Without a navigation controller nothing is shown.
    if (auto nav = from.navigationController()) nav->pushViewController(web, true);
}

void returnToList(kit::ViewController& from) {
    auto nav = from.navigationController();
    // The reload is posted, with `from` as sender, before any pop and even when there is no stack
    // to pop.
    kit::NotificationCenter::defaultCenter().post(kReloadList, &from);
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // With [root, list, form, confirm] this pops to the list; with only the root on the stack it
    // pops to the root.
    if (stack.size() > 1) {
        const auto list = stack[1];  // the stack changes under the pop
        nav->popToViewController(list, true);
    } else {
        nav->popToRootViewControllerAnimated(true);
    }
}

std::optional<MVEnsureAlertViewModel> rechargeShortfallNotice(const kit::Json& info, bool loanWaits) {
    const kit::Json arrived = kit::valueForKey(info, RechargeEnd::kArrivedKey);
    const std::string still = loanWaits ? "配资仍待充值，可在配资详情中继续充值" : "到账金额已计入可用余额";
    // An arrived amount marks a partial success; its title carries the amount only when
    // `labelAmountText` gives one.
    if (!kit::isAbsent(arrived) && !arrived.is_null()) {
        const std::string amount = labelAmountText(arrived);
        return MVEnsureAlertViewModel{
            .titleText = amount.empty() ? std::string("充值部分成功") : "充值部分成功 " + amount + "元",
            .contentText = still,
            .ensureTitle = "确定"};
    }
    // A refusal is told of only while the loan still waits; otherwise no notice is made.
    if (loanWaits && kit::boolValue(kit::valueForKey(info, RechargeEnd::kFailedKey)))
        return MVEnsureAlertViewModel{.titleText = "充值失败", .contentText = still, .ensureTitle = "确定"};
    return std::nullopt;
}

void tellRechargeShortfall(const kit::Json& info, bool loanWaits) {
    const auto notice = rechargeShortfallNotice(info, loanWaits);
    if (!notice) return;
    auto alert = MVEnsureAlertView::ensureAlertView();
    alert->setEnsureModel(*notice);
    alert->show();
}

}  // namespace FinancingRoad
