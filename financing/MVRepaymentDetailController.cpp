/*
 * Shows what an overdue loan still owes and starts its repayment. viewDidLoad builds four amount
 * rows in three sections with the button below them, ties repaying_ to this loan's repayment
 * subject and requests the figures. figuresArrived stores the reply, and reloadRows redraws each
 * row from it. The tap hands confirmation, the shortfall, recharge and reload to
 * LoanRepayment::confirm along with repaying_. A shortfall recorded there is what toRecharge later
 * offers to top up.
 */
#include "financing/MVRepaymentDetailController.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/LoanRepayment.h"
#include "financing/LoanTruth.h"
#include "financing/LoanRows.h"
#include "financing/MVLoansTool.h"
#include "financing/MVRechargeGate.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Screen.h"

namespace {

// Added to the button's height to inset the table, and subtracted when the button is pinned to the
// bottom.
constexpr double kBarsHeight = 64;
constexpr const char* kReuseIdentifier = "stockDetailCell";

// The order matches cells_ and the figures array in reloadRows. Row 0, the amount owed, has no
// icon and gets the note.
const LoanRows::Row kRows[4] = {{"待还款金额", nullptr, 1, true},
                                {"借款金额", "bail_treasury", 0},
                                {"已还金额", "bail_rmb", 1},
                                {"累计罚息", "stock_costs", 1}};

}  // namespace

MVRepaymentDetailController::MVRepaymentDetailController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

void MVRepaymentDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("还款明细");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
    reloadRows();
    repaying_.setSubject(LoanTruth::subject(loansModel_.id), LoanTruth::kRepayment);
    // Any reload that repaying_ triggers refetches the figures through the same request as the
    // first load.
    repaying_.reloadWith(kit::weakBind(&MVRepaymentDetailController::getRepaymentDetailWithRequest, this));
    getRepaymentDetailWithRequest();
}

void MVRepaymentDetailController::setupTableView() {
    // Created before the table so its height can be reserved at the bottom of the table.
    nextBtn_ = std::make_shared<MVNextButton>();
    tableView_ = LoanRows::table(*view(), height(*nextBtn_) + kBarsHeight);
    for (int i = 0; i < 4; ++i) cells_[i] = LoanRows::cell(kReuseIdentifier, kRows[i]);
    // Row 2 is the last row of the second section and takes the summary line colour as its
    // divider.
    cells_[2]->setDeviderLineColor(Palette::summaryLine());
    // Row 0 is 200 high, leaving room for this note.
    LoanRows::addNote(*cells_[0], "待还款金额，每日从可用余额中自动扣除");

    const double row = scaleHeight6(101);
    const auto band = [] { return LoanRows::band(41 * 568.0 / 1334, Palette::screenBlue(), Palette::summaryLine()); };
    table_ = kit::StaticTable::attach(
        *tableView_,
        {{.rows = {{.cell = cells_[0], .height = scaleHeight6(200)}},
          .headerHeight = 0.1,
          .footer = band(),
          .footerHeight = scaleHeight6(41)},
         {.rows = {{.cell = cells_[1], .height = row}, {.cell = cells_[2], .height = row}},
          .headerHeight = 0.1,
          .footer = band(),
          .footerHeight = scaleHeight6(41)},
         {.rows = {{.cell = cells_[3], .height = row}}, .headerHeight = 0.1, .footerHeight = 0.1}},
        kit::weakOf(this));

    // Pins the button to the bottom: screen height minus kBarsHeight minus its own height.
    setY(*nextBtn_, kit::Screen::size().height - kBarsHeight - height(*nextBtn_));
    nextBtn_->setTitle(std::string("立即还款"), kit::ControlStateNormal);
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    view()->addSubview(nextBtn_);
}

void MVRepaymentDetailController::reloadRows() {
    // Pointers into the model in row order, so a single loop fills every row.
    const std::string* figures[4] = {&repaymentInfoModel_.waitRepaymentMoney, &repaymentInfoModel_.borrowMoney,
                                     &repaymentInfoModel_.actualRepaymentMoney,
                                     &repaymentInfoModel_.accumulatedPenaltyInterest};
    for (int i = 0; i < 4; ++i) {
        auto& detail = *cells_[i]->detailTextLabel();
        // Emptied before setAmountWithYuan writes the figure.
        detail.setText("");
        setAmountWithYuan(detail, *figures[i]);
    }
    tableView_->reloadData();
}

void MVRepaymentDetailController::getRepaymentDetailWithRequest() {
    // The failure callback does nothing and no waiting view is shown, so on failure the rows keep
    // their last figures.
    MVLoansTool::getRepaymentInfoWithParam(
        {{"id", loansModel_.id}},
        kit::weakBind(this, [](MVRepaymentDetailController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.figuresArrived(reply); }),
        [](const auto&, const auto&) {});
}

void MVRepaymentDetailController::figuresArrived(const kit::Json& reply) {
    // Every figure is replaced from the reply's data, then all four rows are redrawn.
    repaymentInfoModel_ = MVRepaymentInfoModel::fromDict(kit::valueForKey(reply, "data"));
    reloadRows();
}

void MVRepaymentDetailController::nextBtnClick() {
    // The owed amount, two decimals, shown in the confirmation text.
    const std::string sum = kit::Decimal::parse(repaymentInfoModel_.waitRepaymentMoney).groupedText(2);
    // The shortfall callback stores the needed sum for toRecharge, recharge opens it, and reload
    // refetches the figures.
    LoanRepayment::confirm(
        *this, "本次还款金额为 " + sum, loansModel_, repaying_,
        {.shortfall = kit::weakBind(this, [](MVRepaymentDetailController& screen,
                                             const std::string& need) { screen.needRechargeMoney_ = need; }),
         .recharge = kit::weakBind(&MVRepaymentDetailController::toRecharge, this),
         .reload = kit::weakBind(&MVRepaymentDetailController::getRepaymentDetailWithRequest, this)});
}

void MVRepaymentDetailController::toRecharge() {
    // The amount is the last shortfall recorded, passed through LoanRepayment::rechargeAmount.
    MVRechargeGate::open(*this, {.hasEnsuranceCash = true,
                                 .amount = LoanRepayment::rechargeAmount(needRechargeMoney_),
                                 .loanId = loansModel_.id});
}
