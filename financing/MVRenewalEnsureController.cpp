/*
 * Shows the terms for renewing a running loan and sends the renewal. viewDidLoad builds six amount
 * rows, an agreement footer and a bottom button, then asks the service for the renewal terms.
 * termsArrived takes the first offered period, and reloadRows redraws every row from the loan, the
 * terms, period_ and agreed_. nextBtnClick checks the tick, the renewing_ guard and the balance
 * against interest() before sending through renewing_. applied either pushes the result screen or,
 * on the shortfall code, offers a recharge of the difference the reply reports.
 */
#include "financing/MVRenewalEnsureController.h"

#include "app/MVInfoAlertView.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/LoanRepayment.h"
#include "financing/LoanTruth.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVLoanResultModel.h"
#include "financing/MVLoansTool.h"
#include "financing/MVRechargeGate.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {

using kit::Decimal;
// Passed to LoanRows::table, and subtracted along with the button's own height so the button sits
// that far above the bottom of the screen.
constexpr double kBarsHeight = 64;
constexpr const char* kReuseIdentifier = "payPrincipal";

// The order fixes the cells_ indices used here and by cell(): index 4 is the interest row that
// gets the deduction note, and index 5 is the balance.
const LoanRows::Row kRows[6] = {
    {"配资借款金额", "capital_renew", 0}, {"配资保证金", "bail_treasury", 1},
    {"资金使用期限", "calendar_gray", 0}, {"月利率", "stock_profit", 0},
    {"借款利息", "stock_costs", 1, true}, {"可用余额", "bail_rmb", 1},
};

// Every amount row goes through here: the label is emptied, then setAmountWithYuan fills it from
// the JSON amount.
void showYuan(kit::Label& label, const kit::Json& amount) {
    label.setText("");
    setAmountWithYuan(label, amount);
}

}  // namespace

MVRenewalEnsureController::MVRenewalEnsureController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

// Rate times principal with no period factor. For example, combinedRate "0.018" on borrowMoney
// "100000" gives 1800; this is both the interest row and the figure nextBtnClick compares with the
// balance.
Decimal MVRenewalEnsureController::interest() const {
    return Decimal::parse(loansModel_.combinedRate) * Decimal::parse(loansModel_.borrowMoney);
}

void MVRenewalEnsureController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("确认续借方案");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    leftNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
    rightNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
    setupTableView();
    // Draws the rows once from the loan alone, before any terms exist, so the borrowed and margin
    // rows show at once while the period row stays empty.
    reloadRows();
    // Keys the guard on this loan's id and the renewal kind, so every guard on the same loan
    // shares one in-flight state.
    renewing_.setSubject(LoanTruth::subject(loansModel_.id), LoanTruth::kRenewal);
    // After a renewal without a reply: a due date moved on is the renewal done;
    // otherwise the terms and the balance are asked again.
    renewing_.settleWith({.done = kit::weakBind(&MVRenewalEnsureController::renewed, this),
                          .notDone = kit::weakBind(&MVRenewalEnsureController::getLoansInfoWithRequest, this),
                          .screen = kit::weakOf(this)});
    // Any reload that renewing_ triggers refetches the terms and balance through the same request
    // as the first load.
    renewing_.reloadWith(kit::weakBind(&MVRenewalEnsureController::getLoansInfoWithRequest, this));
    // The waiting view it shows is hidden either by termsArrived or by the failure callback.
    getLoansInfoWithRequest();
}

void MVRenewalEnsureController::setupTableView() {
    tableView_ = LoanRows::table(*view(), kBarsHeight);
    // All six cells share one reuse identifier and take their title, icon and flags from the
    // matching kRows entry.
    for (int i = 0; i < 6; ++i) cells_[i] = LoanRows::cell(kReuseIdentifier, kRows[i]);
    LoanRows::addNote(*cells_[4], "利息将从您的可用余额中扣除");

    // The tick calls ensureBtnClick to flip agreed_, and the protocol link calls seeProtocol.
    agreement_ = LoanRows::agreement(kit::weakBind(&MVRenewalEnsureController::ensureBtnClick, this),
                                     kit::weakBind(&MVRenewalEnsureController::seeProtocol, this));
    // One height serves five rows; the interest row gets 200 instead, leaving room for its note.
    const double row = scaleHeight6(130);
    // Builds a new band for each footer rather than sharing a single view between two sections.
    const auto line = [] { return LoanRows::band(17, Palette::headerGround(), Palette::darkRowDivider()); };
    // Three sections: borrowed and margin; period, rate and interest; then the balance with the
    // agreement as its footer. Headers are near zero in height.
    table_ = kit::StaticTable::attach(
        *tableView_,
        {{.rows = {{.cell = cells_[0], .height = row}, {.cell = cells_[1], .height = row}},
          .headerHeight = 0.1,
          .footer = line(),
          .footerHeight = scaleHeight(17)},
         {.rows = {{.cell = cells_[2], .height = row},
                   {.cell = cells_[3], .height = row},
                   {.cell = cells_[4], .height = scaleHeight6(200)}},
          .headerHeight = 0.1,
          .footer = line(),
          .footerHeight = scaleHeight(17)},
         {.rows = {{.cell = cells_[5], .height = row}},
          .headerHeight = 0.1,
          .footer = agreement_.view,
          .footerHeight = scaleHeight(44)}},
        kit::weakOf(this));

    nextBtn_ = std::make_shared<MVNextButton>();
    // Pins the button to the bottom: screen height minus kBarsHeight minus the button's own
    // height.
    setY(*nextBtn_, kit::Screen::size().height - kBarsHeight - height(*nextBtn_));
    nextBtn_->setTitle(std::string("确认续借"), kit::ControlStateNormal);
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    view()->addSubview(nextBtn_);
}

// Called on load, when terms arrive and on every tick, so all six rows and the button state always
// come from the current fields.
void MVRenewalEnsureController::reloadRows() {
    showYuan(*cells_[0]->detailTextLabel(), loansModel_.borrowMoney);
    showYuan(*cells_[1]->detailTextLabel(), loansModel_.margin);
    // A period of "3" reads "3个月(90天)", counting 30 days to each month; with period_ unset the row
    // is empty.
    cells_[2]->detailTextLabel()->setText(
        period_ ? *period_ + "个月(" + std::to_string(kit::integerValue(*period_) * 30) + "天)" : std::string());
    // The monthly rate is cut, not rounded, to a tenth of a percent.
    cells_[3]->detailTextLabel()->setText(
        Service::whetherAnEmptyString(loansModel_.combinedRate)
            ? std::string()
            : (Decimal::parse(loansModel_.combinedRate) * Decimal(100)).floor(1).toString(1) + "%");
    showYuan(*cells_[4]->detailTextLabel(), interest().toString());
    showYuan(*cells_[5]->detailTextLabel(), nweRenewalInfoModel_.availableMoney);
    // The tick, the button's enabled state and its colour all follow agreed_, so the button works
    // only while the agreement is ticked.
    agreement_.tick->setSelected(agreed_);
    nextBtn_->setEnabled(agreed_);
    nextBtn_->setBackgroundColor(agreed_ ? Palette::accent() : Palette::accentDisabled());
    tableView_->reloadData();
}

// --- the terms -------------------------------------------------------------------------------

void MVRenewalEnsureController::getLoansInfoWithRequest() {
    showWaitingView();
    MVLoansTool::getNewRenewalWithParam(
        {{"id", loansModel_.id}},
        kit::weakBind(this, [](MVRenewalEnsureController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.termsArrived(reply); }),
        kit::weakBind(&MVRenewalEnsureController::hidenWaitngView, this));
}

void MVRenewalEnsureController::termsArrived(const kit::Json& reply) {
    hidenWaitngView();
    // A reply without success keeps the earlier terms and rows as they were; the waiting view is
    // already hidden.
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) return;
    nweRenewalInfoModel_ = MVNewRenewalInfoModel::fromDict(kit::valueForKey(reply, "data"));
    const std::string& months = nweRenewalInfoModel_.months;
    // months is a comma-separated list and only its first entry is used: "3,6,12" gives "3". With
    // no comma, find returns npos and the whole string is kept.
    const std::string first = months.substr(0, months.find(','));
    // Terms that name no period leave it unset rather than "个月(0天)".
    if (Service::whetherAnEmptyString(first)) period_.reset();
    else period_ = first;
    reloadRows();
}

// --- taps --------------------------------------------------------------------------------------

void MVRenewalEnsureController::ensureBtnClick() {
    // Only flips the flag; reloadRows then updates the tick and the button.
    agreed_ = !agreed_;
    reloadRows();
}

void MVRenewalEnsureController::seeProtocol() {
    // The loan id is percent-encoded before it goes into the query string.
    const std::string url =
        ZTHTTPClient::baseURL() + "loans/3/protocol_type?id=" + kit::percentEncode(loansModel_.id);
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("委托操盘协议", url));
    // The page is pushed only when this screen sits in a navigation controller; otherwise the tap
    // does nothing.
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

void MVRenewalEnsureController::nextBtnClick() {
    // Stops here when the agreement is unticked or renewing_ refuses to start a new request;
    // nextBtnClick itself is handed to mayStart.
    if (!agreed_ || !renewing_.mayStart(kit::weakBind(&MVRenewalEnsureController::nextBtnClick, this))) return;
    // Checked locally before any request. For example, a balance of 1500 against 1800 of interest
    // shows the error and sends nothing.
    if (Decimal::parse(nweRenewalInfoModel_.availableMoney) < interest()) {
        Service::showErrorWithMsg("可用余额不足");
        return;
    }
    showWaitingView();
    // The deadline is sent only when a period is known; otherwise the body is an empty object.
    const kit::Json param = period_ ? kit::Json{{"deadline", *period_}} : kit::Json::object();
    // The request goes through renewing_ together with LoanTruth::renewal for this loan, so the
    // guard can later settle it without a reply.
    renewing_.send(
        [&] {
            MVLoansTool::postCreateRenewalWithParam(
                param, loansModel_.id,
                kit::weakBind(this, [](MVRenewalEnsureController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.applied(reply); }),
                kit::weakBind(&MVRenewalEnsureController::hidenWaitngView, this));
        },
        LoanTruth::renewal(loansModel_));
}

// Runs when renewing_ finds the renewal done, so the result carries no tips.
void MVRenewalEnsureController::renewed() {
    hidenWaitngView();
    auto result = std::make_shared<MVFundraisingController>();
    // Same result model as applied, but with null tips.
    result->setLoanResultModel(MVLoanResultModel::forRenewal(loansModel_.id, loansModel_.borrowMoney, nullptr));
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

void MVRenewalEnsureController::applied(const kit::Json& reply) {
    hidenWaitngView();
    const kit::Json data = kit::valueForKey(reply, "data");
    // On success the result screen gets the tips from the reply's data.
    if (kit::boolValue(kit::valueForKey(reply, "success"))) {
        auto result = std::make_shared<MVFundraisingController>();
        result->setLoanResultModel(
            MVLoanResultModel::forRenewal(loansModel_.id, loansModel_.borrowMoney, kit::valueForKey(data, "tips")));
        if (auto nav = navigationController()) nav->pushViewController(result, true);
        return;
    }
    // Stored on every failure, not only a shortfall; it is empty when the reply carries no
    // diffMoney.
    const kit::Json diff = kit::valueForKey(data, "diffMoney");
    needRechargeMoney_ = kit::isEmptyValue(diff) ? std::string() : kit::textOfValue(diff);
    // Only the shortfall code opens the alert; other refusals end here silently.
    if (kit::integerValue(kit::valueForKey(reply, "code")) != kShortfallCode) return;
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "可用余额不足",
                         .ensureText = "需充值 " + Decimal::parse(needRechargeMoney_).groupedText(2) + "元",
                         .leftTitle = "取消",
                         .rightTitle = "充值"});
    // The right-hand "充值" button leads to toRecharge; "取消" only closes the alert.
    alert->setRightHandler(std::function<void()>(kit::weakBind(&MVRenewalEnsureController::toRecharge, this)));
    alert->show();
}

void MVRenewalEnsureController::toRecharge() {
    // The amount comes from the difference kept by applied, passed through
    // LoanRepayment::rechargeAmount.
    MVRechargeGate::open(*this, {.hasEnsuranceCash = true,
                                 .amount = LoanRepayment::rechargeAmount(needRechargeMoney_),
                                 .loanId = loansModel_.id});
}
