/*
 * Runs the fee confirmation step of a deposit loan: the opener sets months, margin amount and
 * lever, and viewDidLoad builds a four-row static table and asks the service for the interest of
 * the starting period. PeriodQuote holds the chosen period and its quote, and the InFlight
 * creating_ carries one press through the recharge gate, a fresh read of the loans list and the
 * creation POST, in that order. loanCreated, reached from the POST's reply or from creating_'s
 * settle handler, opens a recharge of the sum owed, and the RechargeEnd notification then leads to
 * the fundraising result or back to the list.
 */
#include "financing/MVPayPrincipalController.h"

#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/LoanTruth.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVLoansTool.h"
#include "financing/MVRechargeGate.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "wallet/RechargeEnd.h"

namespace {

using kit::Decimal;
// One identifier shared by all four rows.
constexpr const char* kReuseIdentifier = "payPrincipal";

struct RowLook {
    const char* title;
    const char* image;
};
// Indexed like cells_: 0 period, 1 interest, 2 margin, 3 total.
const RowLook kRows[4] = {
    {"资金使用期限", "capital_period"},
    {"借款利息", "stock_costs"},
    {"保证金", "bail_treasury"},
    {"共须支付", "bail_rmb"},
};

std::string yuan(const Decimal& amount) { return amount.groupedText(2) + "元"; }

}  // namespace

MVPayPrincipalController::MVPayPrincipalController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

void MVPayPrincipalController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    FinancingRoad::setupFormBar(*this, "确认配资费用");
    // The period must be set before the table is built and the rows are filled, since reloadRows
    // reads it.
    quote_.startWith(months_);
    setupTableView();
    // The button has to exist before reloadRows, whose updateNextButton gates it; agreement_
    // already exists from setupTableView.
    nextBtn_ = FinancingRoad::addNextButton(*view(), "去充值", [this] { nextBtnClick(); });
    setDefaultButton(nextBtn_);
    // Asked before the first reloadRows, which therefore shows the period with an empty interest
    // row until a reply is accepted.
    getIntrestWithPeriod(quote_.deadline());
    reloadRows();
    // Every recharge end reaches gotoStockCapital, which ignores those this screen did not open.
    rechargeEnded_ = kit::Observation(this, RechargeEnd::kNotification, nullptr,
                                      [this](const kit::Notification& note) { gotoStockCapital(note); });
    // When creating_ settles a creation that got no reply, the loan it found is wrapped in the
    // shape of a POST reply, {success, data: {loan}}, and passed to loanCreated with the gate
    // reply and step createLoan stored. The screen is held weakly, so nothing runs once it is
    // gone.
    creating_.settleWith({.done = kit::weakBind(this,
                                                [](MVPayPrincipalController& screen, const kit::Json& loan) {
                                                    screen.loanCreated(screen.gateReply_, screen.nextStep_,
                                                                       {{"success", true},
                                                                        {"data", {{"loan", LoanTruth::asCreated(loan)}}}});
                                                }),
                          .screen = kit::weakOf(this)});
}

// --- building -------------------------------------------------------------------------

void MVPayPrincipalController::setupTableView() {
    tableView_ = FinancingRoad::addFormTable(*view());

    for (int i = 0; i < 4; ++i)
        cells_[i] = FinancingRoad::darkRow(kReuseIdentifier, kRows[i].title, kRows[i].image, Palette::lightText());
    // Only the period row is tappable (its onSelect is set below), hence its own text colour and
    // accessory.
    cells_[0]->textLabel()->setTextColor(Palette::headerText());
    cells_[0]->setShowGrayAccssory(true);
    cells_[0]->setAccessibilityIdentifier("capital_period");
    cells_[2]->setCellType(1);
    cells_[3]->setCellType(1);

    // Sits inside the interest row and stays hidden until a quote carries a waived fee.
    freeFeeLabel_ = std::make_shared<kit::Label>(scaleFrame({100, 36, 208, 16}));
    freeFeeLabel_->setTextAlignment(kit::TextAlignment::Right);
    freeFeeLabel_->setTextColor(Palette::waiverText());
    freeFeeLabel_->setFont(kit::Font::named("HiraKakuProN-W3", 12));
    freeFeeLabel_->setHidden(true);
    cells_[1]->contentView()->addSubview(freeFeeLabel_);

    // The band under the first section, a hairline along its foot.
    auto band = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), scaleHeight(17)));
    auto line = std::make_shared<kit::View>(kit::Rect(0, scaleHeight(17) - 0.5, scaleScreenWidth(), 0.5));
    line->setBackgroundColor(Palette::darkRowDivider());
    band->addSubview(line);

    // The agreement under the second.
    agreement_ = std::make_unique<AgreementLine>(
        AgreementLine::Look{.textFrame = {35, 16, 115, 17}, .linkColor = Palette::actionBlue(), .hairline = {}},
        [this] { updateNextButton(); }, [this] { seeProtocol(); });

    const double rowHeight = scaleHeight(55.6);
    kit::StaticTable::Section terms{.headerHeight = 0.1, .footer = band, .footerHeight = scaleHeight(17)};
    // The first three rows form one section; the total row stands alone above the agreement.
    for (int i = 0; i < 3; ++i) terms.rows.push_back({.cell = cells_[i], .height = rowHeight});
    // The rows belong to this screen's table.
    terms.rows[0].onSelect = [this] { quote_.openPicker(*this, kit::weakOf(this), months_); };
    kit::StaticTable::Section total{.rows = {{.cell = cells_[3], .height = rowHeight}},
                                    .headerHeight = 0.1,
                                    .footer = agreement_->view(),
                                    .footerHeight = agreement_->height()};
    // Kept in table_ for as long as the screen lives.
    table_ = kit::StaticTable::attach(*tableView_, {std::move(terms), std::move(total)}, kit::weakOf(this));
}

// --- the rows --------------------------------------------------------------------------

void MVPayPrincipalController::reloadRows() {
    cells_[0]->detailTextLabel()->setText(quote_.period());
    const auto& quoted = quote_.quote();
    auto& interest = *cells_[1]->detailTextLabel();
    // Cleared first so that, while the current period has no quote, neither an interest amount nor
    // a former waiver stays on screen.
    interest.setText("");
    freeFeeLabel_->setHidden(true);
    if (quoted) {
        const std::string shown = labelAmountText(quoted->interest);
        // An amount that labelAmountText renders empty leaves the row blank instead of showing the
        // unit alone.
        if (!shown.empty()) interest.setText(shown + "  元");
        if (quoted->hasFreeTotalFee()) {
            freeFeeLabel_->setText("已为您减免利息" + labelAmountText(quoted->freeTotalFee) + "元");
            freeFeeLabel_->setHidden(false);
        }
    }
    const Decimal margin = Decimal::parse(amount_);
    cells_[2]->detailTextLabel()->setText(yuan(margin));
    // Without a quote a default interest model still computes the total row from the margin.
    const MVLoanInterestModel none;
    cells_[3]->detailTextLabel()->setText(yuan((quoted ? *quoted : none).totalToPay(margin)));
    tableView_->reloadData();
    // Runs last so the button follows the quote just shown.
    updateNextButton();
}

// Ticked and quoted: the only state in which paying is offered.
void MVPayPrincipalController::updateNextButton() {
    // Also run by the agreement's toggle callback, so ticking and quoting each re-gate the button.
    agreement_->gate(*nextBtn_, quote_.quote().has_value());
}

// --- taps -------------------------------------------------------------------------------

void MVPayPrincipalController::ensureBtnClick() { agreement_->toggle(); }

void MVPayPrincipalController::seeProtocol() {
    // Principal, lever and the current period's deadline are percent-encoded into the query.
    FinancingRoad::openPage(*this, "委托操盘协议",
                            ZTHTTPClient::baseURL() + "loans/1/protocol_type?principal=" + kit::percentEncode(amount_) +
                                "&lever=" + kit::percentEncode(lever_) +
                                "&deadline=" + kit::percentEncode(quote_.deadline()));
}

void MVPayPrincipalController::nextBtnClick() { gotoRecharge(); }

void MVPayPrincipalController::choosePeriod(const std::string& period, int andIndex) {
    // The new period is recorded first, so the request and rows below are for it and a late reply
    // for the old period is dropped by accept.
    quote_.choose(period, andIndex);
    getIntrestWithPeriod(quote_.deadline());
    reloadRows();
}

// --- the interest -------------------------------------------------------------------------

void MVPayPrincipalController::getIntrestWithPeriod(const std::string& deadline) {
    // Records the deadline asked for; each reply handler captures its own deadline so accept can
    // match the two.
    quote_.ask(deadline);
    MVLoansTool::getSpeedInterestWithParam(
        {{"principal", amount_}, {"deadline", deadline}, {"lever", lever_}},
        kit::weakBind(this, [deadline](MVPayPrincipalController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.interestArrived(deadline, reply); }),
        kit::weakBind(this, [deadline](MVPayPrincipalController& screen) { screen.interestFailed(deadline); }));
}

void MVPayPrincipalController::interestArrived(const std::string& deadline, const kit::Json& reply) {
    hidenWaitngView();
    // The waiting view goes either way; the rows are redrawn only for a reply PeriodQuote accepts
    // as the current period's.
    if (quote_.accept(deadline, reply)) reloadRows();
}

// Nothing is retried here; choosing a period asks again.
void MVPayPrincipalController::interestFailed(const std::string&) { hidenWaitngView(); }

// --- paying ---------------------------------------------------------------------------------

void MVPayPrincipalController::gotoRecharge() {
    // Stops unless the agreement is ticked, a quote exists and creating_ lets a press start;
    // mayStart gets this method to run again and the deposit terms for this margin and lever, with
    // no loans list yet.
    if (!agreement_->isAgreed() || !quote_.quote() ||
        !creating_.mayStart(kit::weakBind(&MVPayPrincipalController::gotoRecharge, this),
                            LoanTruth::depositLoan(Decimal::parse(amount_), kit::integerValue(lever_), nullptr).terms))
        return;
    // The gate runs inside hold, and its continuation leads on to createLoan.
    creating_.hold([&] {
        MVRechargeGate::run(*this, kit::weakBind(this, [](MVPayPrincipalController& screen, const kit::Json& reply,
                                                          long long nextStep) { screen.createLoan(reply, nextStep); }));
    });
}

void MVPayPrincipalController::createLoan(const kit::Json& gateReply, long long nextStep) {
    // A creation already under way makes a second continuation do nothing.
    if (creating_.busy()) return;
    // What the form opened for a loan that went through without a reply uses.
    gateReply_ = gateReply;
    nextStep_ = nextStep;
    // My financing just before the loan leaves: should its reply be lost, a
    // loan of the same margin already there is never taken for it.
    creating_.readFirst(
        [&] {
            // Only a reply that holds a loans list moves on to the POST; no failure handler is
            // given, and readFirst also receives FinancingRoad::kLoanNotSentNotice.
            MVLoansTool::readLoans(kit::weakBind(this, [](MVPayPrincipalController& screen,
                                                          const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                                       if (LoanTruth::holdsLoans(reply)) screen.sendLoan(reply);
                                   }),
                                   nullptr);
        },
        FinancingRoad::kLoanNotSentNotice);
}

void MVPayPrincipalController::sendLoan(const kit::Json& loansBefore) {
    if (creating_.busy()) return;
    // Copied so the reply handler answers with the values this send used, even if createLoan
    // stores new ones later.
    const kit::Json gateReply = gateReply_;
    const long long nextStep = nextStep_;
    // The loans just read go with the deposit terms, which is what the note in createLoan relies
    // on.
    creating_.send(
        [&] {
            MVLoansTool::postCreateRechargeLoanWithParam(
                {{"principal", amount_}, {"lever", lever_}, {"deadline", quote_.deadline()}},
                kit::weakBind(this, [gateReply, nextStep](MVPayPrincipalController& screen,
                                                          const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                    screen.loanCreated(gateReply, nextStep, reply);
                }),
                [](const auto&, const auto&) {});
        },
        LoanTruth::depositLoan(Decimal::parse(amount_), kit::integerValue(lever_), loansBefore));
}

void MVPayPrincipalController::loanCreated(const kit::Json& gateReply, long long nextStep, const kit::Json& reply) {
    // The list is told to reload first, whichever path brought the loan here.
    kit::NotificationCenter::defaultCenter().post(FinancingRoad::kReloadList, this);
    const kit::Json loan = kit::valueForKey(kit::valueForKey(reply, "data"), "loan");
    const Decimal margin = Decimal::parse(amount_);
    // Step 6 builds the result from the loan id, the margin and the lever; any other step reads
    // the whole loan dictionary.
    loanResultModel_ = nextStep == 6
                           ? MVLoanResultModel::forRechargeLoan(kit::valueForKey(loan, "id"), margin,
                                                                static_cast<int>(kit::integerValue(lever_)))
                           : MVLoanResultModel::fromDict(loan);
    // Recharges are whole yuan: the sum owed is rounded up, and what the form shows is what is ordered.
    const MVLoanInterestModel none;
    // The amount is the quote's recharge sum for this margin written with zero decimals, and the
    // loan id ties the recharge to the new loan.
    MVRechargeGate::Presets presets{
        .hasEnsuranceCash = true,
        .amount = (quote_.quote() ? *quote_.quote() : none).amountToRecharge(margin).toString(0),
        .loanId = loanResultModel_->id,
        .fromSpeedCapital = true};
    // Set just before presenting, so the next recharge end is taken by gotoStockCapital, which
    // clears it on the first end that arrives.
    rechargeOpened_ = true;
    MVRechargeGate::presentRecharge(*this, gateReply, presets);
}

void MVPayPrincipalController::gotoStockCapital(const kit::Notification& note) {
    // Only the recharge this screen opened ends here.
    if (!rechargeOpened_) return;
    rechargeOpened_ = false;
    const kit::Json& info = note.userInfo;
    // A form flagged as from speed capital, or any end not marked succeeded, goes back to the
    // list.
    if (kit::boolValue(kit::valueForKey(info, RechargeEnd::kFromSpeedCapitalKey)) ||
        !kit::boolValue(kit::valueForKey(info, RechargeEnd::kSucceededKey))) {
        // Given up, short or still pending: the list shows the loan waiting for
        // its money, and the user is told what arrived of a short recharge.
        FinancingRoad::returnToList(*this);
        FinancingRoad::tellRechargeShortfall(info, true);
        return;
    }
    auto result = std::make_shared<MVFundraisingController>();
    // rechargeOpened_ is set only in loanCreated, right after loanResultModel_ is filled.
    result->setLoanResultModel(loanResultModel_.value_or(MVLoanResultModel{}));
    // Pushed only when the screen sits in a navigation stack.
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}
