/*
 * Builds the smart-addition form: an amount row with its field and a note of the largest offer, a
 * monthly-rate row, and a second section with the warning and close-out lines, a caption header
 * and a tip footer, all held by a static table. On load the screen shows the terms it already has,
 * then asks the service for new ones. termsArrived stores them in nnewSmartLoanModel_, presets the
 * amount and calls showTerms, which refills the labels and recomputes the lines. Each edit of the
 * amount schedules a recomputation of the two lines from the committed text and the borrowed total
 * set beforehand. The next button runs failedCheck and, only when it passes, pushes the interest
 * screen.
 */
#include "financing/MVSuperLeverController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/MVInterestController.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

namespace {

using kit::Decimal;
// Every row of the form is built with this one identifier.
constexpr const char* kReuseIdentifier = "buyAndSell";
// Below this the service has too little to add for the product to be offered.
constexpr long long kSmallestOffer = 2000;

// A full-width strip of the given height with a half-point line along its bottom edge, used as the
// first section's footer and as the base of the second section's header.
std::shared_ptr<kit::View> hairlineFoot(double height) {
    auto view = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), height));
    auto line = std::make_shared<kit::View>(kit::Rect(0, height - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    view->addSubview(line);
    return view;
}

}  // namespace

MVSuperLeverController::MVSuperLeverController()
    : ZTBaseController(ScreenOptions{.endsEditingOnLeave = true, .backgroundOnAppear = Palette::screenBlue()}) {}

void MVSuperLeverController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    FinancingRoad::setupFormBar(*this, "智能增配", std::string("帮助"));
    setupTableView();
    nextBtn_ = FinancingRoad::addNextButton(*view(), "下一步", [this] { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    // Fills the rows from the model as it stands before the request, so the form has its texts and
    // lines while waiting; termsArrived repeats this once the service answers.
    showTerms();
    getNewSmartDataWithRequest();
}

void MVSuperLeverController::viewWillDisappear(bool animated) {
    ZTBaseController::viewWillDisappear(animated);
    // Takes down any alert still up so it does not stay over the next screen.
    Service::hideAlertView();
}

// --- building -------------------------------------------------------------------------

void MVSuperLeverController::setupTableView() {
    tableView_ = FinancingRoad::addFormTable(*view());
    FinancingRoad::hideKeyboardOnTap(*tableView_, [this] { hideKeyboard(); });

    amountCell_ = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, kReuseIdentifier);
    amountCell_->setDeviderLineColor(Palette::darkRowDivider());
    amountCell_->setCellType(1);
    amountCell_->setBackgroundColor(Palette::darkRow());
    amountCell_->textLabel()->setTextColor(Palette::headerText());
    amountCell_->textLabel()->setText("增配金额");
    amountCell_->detailTextLabel()->setTextColor(Palette::hint());
    amountCell_->detailTextLabel()->setText("元");
    amountCell_->imageView()->setImage(kit::Image::named("rmb_yellow"));
    // kMaxDigits is handed to the field factory as the bound on what can be typed.
    amountField_ = FinancingRoad::amountField(scaleFrame({160, 7.5, 126, 42}), "请输入增配金额", kMaxDigits);
    amountField_->setDelegate(kit::weakOf(this));
    // Every change of the text goes through textFieldDidChange rather than recomputing here.
    amountField_->addAction(kit::ControlEventEditingChanged, [this](kit::Control&) { textFieldDidChange(); });
    amountCell_->contentView()->addSubview(amountField_);
    // Starts empty; showTerms writes the offer into it once the model has a maximum.
    maxNoteLabel_ = FinancingRoad::addNoteBand(*amountCell_, "");

    auto row = [](const char* title, const char* image, int cellType) {
        auto cell = FinancingRoad::darkRow(kReuseIdentifier, title, image, kit::Color::white());
        cell->setCellType(cellType);
        return cell;
    };
    rateCell_ = row("月利率", "stock_profit", 1);
    warnCell_ = row("亏损警戒线", "payback_time", 0);
    closeCell_ = row("亏损平仓线", "bail_warning", 1);
    rateLabel_ = rateCell_->detailTextLabel();
    warnLabel_ = warnCell_->detailTextLabel();
    closeLabel_ = closeCell_->detailTextLabel();

    const double W = scaleScreenWidth();
    auto linesHeader = hairlineFoot(scaleHeight6(72));
    linesHeader->setBackgroundColor(Palette::darkRow());
    auto caption = std::make_shared<kit::Label>(kit::Rect(0, 0, W, scaleHeight6(72)));
    caption->setText("   配资后总账户警戒线和平仓线变化如下：");
    caption->setTextColor(Palette::hint());
    caption->setFont(Fonts::grid(30));
    linesHeader->addSubview(caption);

    auto tipFooter = std::make_shared<kit::View>(kit::Rect(0, 0, W, scaleHeight6(120)));
    auto tip = std::make_shared<kit::Label>(kit::Rect(scaleWidth6(30), 0, W - scaleWidth6(60), scaleHeight6(120)));
    kit::AttributedString tipText("温馨提示：增配金额的1/4将作为保证金，从净资产中计算，无需额外充值。", Fonts::grid(26),
                                  Palette::headerText());
    kit::ParagraphStyle style;
    style.lineSpacing = 10;
    tipText.setParagraphStyle(style);
    tip->setNumberOfLines(0);
    tip->setAttributedText(std::move(tipText));
    tipFooter->addSubview(tip);

    const double rowHeight = scaleHeight6(130);
    // Two sections: amount and rate, then the two lines under their caption header with the tip
    // below. The amount row is 200 design units high against 130 for the others.
    table_ = kit::StaticTable::attach(
        *tableView_,
        {{.rows = {{.cell = amountCell_, .height = scaleHeight6(200)}, {.cell = rateCell_, .height = rowHeight}},
          .headerHeight = 0.1,
          .footer = hairlineFoot(scaleHeight6(41)),
          .footerHeight = scaleHeight6(41)},
         {.rows = {{.cell = warnCell_, .height = rowHeight}, {.cell = closeCell_, .height = rowHeight}},
          .header = linesHeader,
          .headerHeight = scaleHeight6(72),
          .footer = tipFooter,
          .footerHeight = scaleHeight6(120)}},
        kit::weakOf(this));
}

// --- taps -----------------------------------------------------------------------------

void MVSuperLeverController::hideKeyboard() {
    view()->endEditing(true);
    Service::hideAlertView();
}

void MVSuperLeverController::rightItemClick() {
    ZTBaseController::rightItemClick();
    FinancingRoad::openPage(*this, "智能增配-帮助", ZTHTTPClient::baseURL() + "mobile/guide_pay.html");
}

// The first failing check wins, in this order: empty field, an offer below kSmallestOffer, an
// amount above the maximum, then one below the minimum. With a maximum of 1500, every amount, even
// 100, gets the "less than 2000" notice. With a maximum of 50000 and a minimum of 3000, 60000 is
// too large and 2500 too small, and the minimum is shown grouped with two decimals.
std::string MVSuperLeverController::failedCheck() const {
    const std::string& text = amountField_->text();
    if (Service::whetherAnEmptyString(text)) return "请输入增配金额";
    const Decimal amount = Decimal::parse(text);
    const Decimal max = Decimal::parse(nnewSmartLoanModel_.maxSmartLoanMoney);
    if (max < Decimal(kSmallestOffer)) return "当前可增配金额不足2000，无法使用智能增配";
    if (amount > max) return "增配金额超过当前最大额度，请重新输入";
    const Decimal min = Decimal::parse(nnewSmartLoanModel_.minSmartLoanMoney);
    if (amount < min) return "增配金额不能低于" + min.groupedText(2) + "元，请重新输入";
    return {};
}

void MVSuperLeverController::nextBtnClick() {
    // On failure the notice is shown and nothing is pushed.
    if (const std::string failed = failedCheck(); !failed.empty()) {
        Service::showErrorWithMsg(failed);
        return;
    }
    auto interest = std::make_shared<MVInterestController>();
    // The months come from the service's terms, not from anything typed on this screen.
    interest->setMonths(nnewSmartLoanModel_.months);
    // The checked value, not the keystrokes.
    interest->setAmount(FinancingRoad::wholeYuan(amountField_->text()));
    // Without a navigation controller the built screen is simply dropped.
    if (auto nav = navigationController()) nav->pushViewController(interest, true);
}

// --- the amount --------------------------------------------------------------------------

void MVSuperLeverController::textFieldDidChange() {
    // Schedules refreshViewData through relabel_ kRelabelDelay after the change, instead of
    // relabelling on each keystroke.
    relabel_.start(kRelabelDelay, [this] { refreshViewData(); });
}

void MVSuperLeverController::refreshViewData() {
    // What is still being composed is no margin yet.
    const Decimal margin = Decimal::parse(amountField_->committedText());
    // The lines come from the model's linesFor, fed with the total already borrowed (set by the
    // pushing screen before load) and the typed amount as margin.
    const MVLoanLines lines = nnewSmartLoanModel_.linesFor(Decimal::parse(totalBorrowMoney_), margin);
    // Both lines are shown with two decimals and the yuan suffix.
    setAmountWithYuan(*warnLabel_, lines.warnLine.toString(2));
    setAmountWithYuan(*closeLabel_, lines.closeLine.toString(2));
    // The rows size their labels to the new texts.
    warnCell_->setNeedsLayout();
    closeCell_->setNeedsLayout();
}

// --- the terms -----------------------------------------------------------------------------

void MVSuperLeverController::getNewSmartDataWithRequest() {
    // Both callbacks are bound weakly to the screen. Success hands the reply to termsArrived, and
    // failure only hides the waiting view, so the previous terms stay shown.
    showWaitingView();
    MVLoansTool::getNewSmartLoanWithParam(
        nullptr,
        kit::weakBind(this, [](MVSuperLeverController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.termsArrived(reply); }),
        kit::weakBind(&MVSuperLeverController::hidenWaitngView, this));
}

void MVSuperLeverController::termsArrived(const kit::Json& reply) {
    hidenWaitngView();
    // Replaces the whole model with what the reply holds under "data".
    nnewSmartLoanModel_ = MVNewSmartLoanModel::fromDict(kit::valueForKey(reply, "data"));
    // The amount is preset only when the reply carries a minimum, and it is shown with no
    // decimals.
    if (!Service::whetherAnEmptyString(nnewSmartLoanModel_.minSmartLoanMoney))
        amountField_->setText(nnewSmartLoanModel_.presetAmount().toString(0));
    // This also reruns refreshViewData, so the lines match the preset amount.
    showTerms();
}

void MVSuperLeverController::showTerms() {
    rateLabel_->setText(FinancingRoad::rateText(nnewSmartLoanModel_.monthRate));
    const std::string max = labelAmountText(nnewSmartLoanModel_.maxSmartLoanMoney);
    // When the maximum gives no label text, the note is cleared rather than showing a sentence
    // without a number.
    maxNoteLabel_->setText(max.empty() ? std::string() : "当前可免充值增配额度为" + max + "元");
    // The table is reloaded before the lines are recomputed, then the rate row is relaid for its
    // new text.
    tableView_->reloadData();
    refreshViewData();
    rateCell_->setNeedsLayout();
}
