#include "financing/MVSpeedCapitalController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/MVLoansTool.h"
#include "financing/MVPayPrincipalController.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

namespace {

using kit::Decimal;
constexpr const char* kReuseIdentifier = "speedCapitalCell";
// Both the number of lever buttons built and the minimum number of offers failedCheck and
// setupRightViewWithNumber require.
constexpr int kMultiples = 4;

struct RowLook {
    const char* title;
    const char* image;
};

// The cell type is set on each row after it is built from its title and icon.
std::shared_ptr<MVIconCell> makeRow(const RowLook& look, int cellType) {
    auto cell = FinancingRoad::darkRow(kReuseIdentifier, look.title, look.image, kit::Color::white());
    cell->setCellType(cellType);
    return cell;
}

Decimal marginOf(const std::string& text) { return Decimal::parse(text); }

// "月息1.8%": the monthly rate in per cent, one decimal.
std::string rateText(const std::string& rate) { return "月息" + FinancingRoad::rateText(rate); }

}  // namespace

MVSpeedCapitalController::MVSpeedCapitalController()
    : ZTBaseController(ScreenOptions{.endsEditingOnLeave = true, .backgroundOnAppear = Palette::screenBlue()}) {}

void MVSpeedCapitalController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("随充随配");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::string("帮助"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    rightNavBtn()->setAccessibilityIdentifier("help");
    setupTableView();
    setupNextButton();
    // Index 3 is the fourth button, "1配4", so the first amounts are drawn at a multiple of 4.
    selectedLever_ = 3;
    refreshViewData();
    getSpeedDataWithRequest();
    // Runs last, after the screen's own views are built.
    showFirstCover();
}

void MVSpeedCapitalController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    // Leaving the screen also hides any alert that is still up.
    Service::hideAlertView();
}

void MVSpeedCapitalController::showFirstCover() {
    auto& store = kit::UserDefaults::standard();
    // The flag makes the cover show once per stored defaults.
    if (store.boolForKey(kFirstSeeKey)) return;
    // Seen once it is put up, whether or not it is tapped.
    store.set(kFirstSeeKey, true);
    store.synchronize();
    const kit::Rect bounds = kit::Window::keyWindowBounds();
    coverBtn_ = std::make_shared<kit::Button>(bounds);
    // Short screens get the smaller cover image.
    const bool shortScreen = kit::Screen::size().height <= 480;
    coverBtn_->setBackgroundImage(kit::Image::named(shortScreen ? "speed_capital_cover_small" : "speed_capital_cover"),
                                  kit::ControlStateNormal);
    coverBtn_->setAccessibilityIdentifier("speedCapitalCover");
    // A tap on the cover removes it.
    coverBtn_->addAction(kit::ControlEventTouchUpInside, [](kit::Control& cover) { cover.removeFromSuperview(); });
    // The cover goes onto the key window after kCoverDelay; without a key window it is never
    // shown.
    cover_.start(kCoverDelay, [this] {
        if (auto key = kit::Window::keyWindow()) key->addSubview(coverBtn_);
    });
}

// --- building -------------------------------------------------------------------------

void MVSpeedCapitalController::setupTableView() {
    tableView_ = FinancingRoad::addFormTable(*view());
    // A tap on the table hides both the keyboard and any alert.
    FinancingRoad::hideKeyboardOnTap(*tableView_, [this] { hideKeyboard(); });

    const double rowHeight = scaleHeight6(130);
    marginCell_ = makeRow({"配资保证金", "bail_treasury"}, 0);
    marginCell_->detailTextLabel()->setText("元");
    const double W = scaleScreenWidth();
    // The field starts at 35% of the screen width and runs to the right, stopping short of the
    // right edge; input is limited to kMaxDigits.
    amountField_ =
        FinancingRoad::amountField({W * 0.35, 0, W * 0.65 - scaleWidth6(76), rowHeight}, "最低2000", kMaxDigits);
    // Starts at the 2000 minimum that failedCheck requires.
    amountField_->setText("2000");
    amountField_->setDelegate(kit::weakOf(this));
    amountField_->addAction(kit::ControlEventEditingChanged, [this](kit::Control&) { textFieldDidChange(); });
    marginCell_->contentView()->addSubview(amountField_);

    // Its lever buttons are added later, by setupRightViewWithNumber, once offers exist.
    leverView_ = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, kReuseIdentifier);
    leverView_->setDeviderLineColor(Palette::headerLine());
    leverView_->setCellType(1);
    leverView_->textLabel()->setTextColor(kit::Color::white());
    leverView_->textLabel()->setText("配资杠杆");
    leverView_->imageView()->setImage(kit::Image::named("capital_lever"));
    leverView_->setBackgroundColor(Palette::darkRow());

    amountCell_ = makeRow({"配资借款金额", "capital_amount"}, 1);
    warnCell_ = makeRow({"亏损警戒线", "payback_time"}, 0);
    closeCell_ = makeRow({"亏损平仓线", "bail_warning"}, 1);
    amountLabel_ = amountCell_->detailTextLabel();
    warnLabel_ = warnCell_->detailTextLabel();
    closeLabel_ = closeCell_->detailTextLabel();

    auto footer = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(80)));
    tipLabel_ = std::make_shared<kit::Label>(kit::Rect(scaleWidth6(30), 0, W - scaleWidth6(60), scaleHeight6(80)));
    tipLabel_->setTextColor(Palette::headerText());
    tipLabel_->setFont(Fonts::grid(26));
    tipLabel_->setNumberOfLines(0);
    footer->addSubview(tipLabel_);

    // Three sections: margin and lever, the borrowed amount, then the two lines with the tip
    // footer.
    table_ = kit::StaticTable::attach(
        *tableView_,
        {{.rows = {{.cell = marginCell_, .height = rowHeight}, {.cell = leverView_, .height = scaleHeight6(314)}},
          .headerHeight = 0.1,
          .footerHeight = scaleHeight6(20)},
         {.rows = {{.cell = amountCell_, .height = rowHeight}}, .headerHeight = 0.1, .footerHeight = scaleHeight6(20)},
         {.rows = {{.cell = warnCell_, .height = rowHeight}, {.cell = closeCell_, .height = rowHeight}},
          .headerHeight = 0.1,
          .footer = footer,
          .footerHeight = scaleHeight6(80)}},
        kit::weakOf(this));
}

void MVSpeedCapitalController::setupNextButton() {
    nextBtn_ = FinancingRoad::addNextButton(*view(), "下一步", [this] { nextBtnClick(); });
    setDefaultButton(nextBtn_);
}

// --- taps -----------------------------------------------------------------------------

void MVSpeedCapitalController::hideKeyboard() {
    view()->endEditing(true);
    Service::hideAlertView();
}

void MVSpeedCapitalController::rightItemClick() {
    ZTBaseController::rightItemClick();
    // The help page sits at a fixed path under the service's base URL.
    FinancingRoad::openPage(*this, "随充随配-帮助", ZTHTTPClient::baseURL() + "mobile/guide_recharge.html");
}

// A series of taps within a second is checked once.
void MVSpeedCapitalController::nextBtnClick() {
    checks_.start(kCheckDelay, [this] { todoSomething(); });
}

// Returns the first failing rule's message, or an empty string when every rule passes; the order
// matters because later rules need a number and the terms.
std::string MVSpeedCapitalController::failedCheck() const {
    const std::string& text = amountField_->text();
    if (Service::whetherAnEmptyString(text)) return "请输入配资保证金";
    const long long margin = kit::integerValue(text);
    if (margin < 2000) return "配资保证金最低2000元";
    // The borrowed total must be a round thousand. For example, 2500 at index 3 gives 2500×4 =
    // 10000 and passes, but at index 0 it gives 2500 and fails.
    if (!Service::isMultipleOfOneThousand(margin * (selectedLever_ + 1))) return "随充随配金额必须为1000的整数倍";
    // Without terms there are no limits to compare with.
    if (!hasTerms_) return "配资条件获取失败，请稍后再试";
    const Decimal value = marginOf(text);
    if (value > marginOf(nnewRechargeLoanModel_.maxRechargeLoanBorrowMoney))
        return "配资保证金不能超过" + nnewRechargeLoanModel_.maxRechargeLoanBorrowMoney;
    if (value < marginOf(nnewRechargeLoanModel_.minRechargeLoanMargin))
        return "配资保证金不能低于" + nnewRechargeLoanModel_.minRechargeLoanMargin;
    // Fewer than four offers for this margin means no lever can be chosen.
    if (leverInfoArray_.size() < kMultiples) return "该保证金暂无可用的配资杠杆";
    return {};
}

void MVSpeedCapitalController::todoSomething() {
    if (const std::string failed = failedCheck(); !failed.empty()) {
        Service::showErrorWithMsg(failed);
        return;
    }
    auto pay = std::make_shared<MVPayPrincipalController>();
    pay->setMonths(nnewRechargeLoanModel_.months);
    // The checked value, not the keystrokes.
    pay->setAmount(FinancingRoad::wholeYuan(amountField_->text()));
    // The multiple, not the index: "4" for index 3.
    pay->setLever(std::to_string(selectedLever_ + 1));
    if (auto nav = navigationController()) nav->pushViewController(pay, true);
}

void MVSpeedCapitalController::btnDidClick(int tag) {
    selectedLever_ = tag;
    // Exactly one button, the one whose tag matches, stays selected.
    for (const auto& button : leverButtons_) button->setSelected(button->tag() == tag);
    refreshViewData();
}

// --- the margin -----------------------------------------------------------------------------

void MVSpeedCapitalController::textFieldDidChange() {
    refilter_.start(kRefilterDelay, [this] { refilter(); });
}

void MVSpeedCapitalController::refilter() {
    // Filtering uses committed text only, then the amounts are redrawn and the strip is rebuilt.
    filterDataWithAmount(marginOf(amountField_->committedText()));
    refreshViewData();
    setupRightViewWithNumber(kMultiples);
}

void MVSpeedCapitalController::filterDataWithAmount(const Decimal& margin) {
    leverInfoArray_ = MVNewRechargeLoanModel::offersFor(levers_, margin);
}

// --- the buttons ------------------------------------------------------------------------------

void MVSpeedCapitalController::setupRightViewWithNumber(std::size_t number) {
    // Each rebuild starts by tearing down the old strip and its buttons.
    if (leverCellView_) leverCellView_->removeFromSuperview();
    leverCellView_.reset();
    leverButtons_.clear();
    // Rates of another margin are never left standing for this one.
    if (leverInfoArray_.size() < number) return;

    leverCellView_ = std::make_shared<kit::View>(scaleFrame6({31, 118, 688, 150}));
    leverCellView_->setBorderWidth(0.5);
    leverCellView_->setBorderColor(Palette::leverLine());
    const kit::Size size{scaleWidth6(172), scaleHeight6(150)};
    for (std::size_t i = 0; i < number; ++i) {
        const int tag = static_cast<int>(i);
        const auto& offer = leverInfoArray_[i];
        // Buttons sit side by side, 172 units wide: four of them fill the 688-wide strip.
        auto button = std::make_shared<MVLeverButton>(kit::Rect(size.width * tag, 0, size.width, size.height));
        button->setTopTitle("1配" + std::to_string(tag + 1));
        button->setBottomTitle(rateText(offer.rate));
        button->setTag(tag);
        button->setBackgroundImage(imageViewColor(Palette::darkRow(), size), kit::ControlStateNormal);
        button->setBackgroundImage(imageViewColor(Palette::accent(), size), kit::ControlStateSelected);
        button->setShowMark(kit::boolValue(offer.isHot));
        // The current selection survives a rebuild.
        button->setSelected(tag == selectedLever_);
        button->setAccessibilityIdentifier("lever" + std::to_string(tag + 1));
        // The strip belongs to this screen.
        button->addAction(kit::ControlEventTouchUpInside, [this, tag](kit::Control&) { btnDidClick(tag); });
        leverCellView_->addSubview(button);
        // Dividers go only between buttons, so four buttons get three lines.
        if (i + 1 < number) {
            auto line = std::make_shared<kit::View>(kit::Rect(size.width * (tag + 1) - 0.5, 0, 0.5, size.height));
            line->setBackgroundColor(Palette::leverLine());
            leverCellView_->addSubview(line);
        }
        leverButtons_.push_back(std::move(button));
    }
    leverView_->contentView()->addSubview(leverCellView_);
}

// --- the amounts ---------------------------------------------------------------------------------

void MVSpeedCapitalController::refreshViewData() {
    // What is still being composed is no margin yet.
    const Decimal margin = marginOf(amountField_->committedText());
    const int multiple = selectedLever_ + 1;
    const MVLoanLines lines =
        nnewRechargeLoanModel_.linesFor(marginOf(totalBorrowMoney_), margin, multiple);
    // The borrowed amount depends only on the margin and the multiple; the two lines also take the
    // terms and totalBorrowMoney_.
    amountLabel_->setText(MVNewRechargeLoanModel::borrowed(margin, multiple).groupedText(2) + "元");
    warnLabel_->setText(lines.warnLine.groupedText(2) + "元");
    closeLabel_->setText(lines.closeLine.groupedText(2) + "元");
    // The rows size their labels to the new texts.
    for (const auto& cell : {amountCell_, warnCell_, closeCell_}) cell->setNeedsLayout();
}

// --- the terms ---------------------------------------------------------------------------------------

void MVSpeedCapitalController::getSpeedDataWithRequest() {
    MVLoansTool::getNewRechargeLoanWithParam(
        nullptr,
        kit::weakBind(this, [](MVSpeedCapitalController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.termsArrived(reply); }),
        [](const auto&, const auto&) {});
}

void MVSpeedCapitalController::termsArrived(const kit::Json& reply) {
    const kit::Json data = kit::valueForKey(reply, "data");
    nnewRechargeLoanModel_ = MVNewRechargeLoanModel::fromDict(data);
    levers_ = kit::valueForKey(data, "levers");
    // From now on, failedCheck compares the margin with the terms' limits.
    hasTerms_ = true;
    tipLabel_->setText(Service::whetherAnEmptyString(nnewRechargeLoanModel_.freeInterestTip)
                           ? std::string()
                           : nnewRechargeLoanModel_.freeInterestTip);
    tableView_->reloadData();
    // The margin as it stands now, typed before the terms came or not.
    refilter();
}
