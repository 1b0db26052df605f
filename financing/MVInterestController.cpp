/*
 * Drives the fee-confirmation step of a smart loan. viewDidLoad builds the period and interest
 * rows, the agreement footer and the next button, then asks for the interest of the first period.
 * Each period choice asks again. interestArrived hands the reply, together with the period it was
 * asked for, to quote_, and the rows reload only if quote_ accepts it. The next button, gated by
 * the agreement and a quote, reads the user's loans first, then creates the loan through
 * creating_; loanCreated pushes the fundraising result.
 */
#include "financing/MVInterestController.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/LoanTruth.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVLoanResultModel.h"
#include "financing/MVLoansTool.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"

namespace {
constexpr const char* kReuseIdentifier = "payPrincipal";
}  // namespace

MVInterestController::MVInterestController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

void MVInterestController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    FinancingRoad::setupFormBar(*this, "确认配资费用");
    // quote_ must hold months_ before the rows are built and filled, because reloadRows reads its
    // period and its quote.
    quote_.startWith(months_);
    setupTableView();
    nextBtn_ = FinancingRoad::addNextButton(*view(), "确认配资", [this] { nextBtnClicked(); });
    setDefaultButton(nextBtn_);
    // This runs after the button and the agreement exist, because updateNextButton uses both.
    reloadRows();
    getIntrestWithPeriod(quote_.deadline());
    creating_.settleWith({.done = kit::weakBind(this, [](MVInterestController& screen, const kit::Json& loan) {
                              // A loan handed back by creating_ is wrapped as a successful
                              // creation reply, {success: true, data: {loan: ...}}, so it takes
                              // the same path through loanCreated as a direct reply.
                              screen.loanCreated({{"success", true}, {"data", {{"loan", loan}}}});
                          }),
                          .screen = kit::weakOf(this)});
}

// --- building -------------------------------------------------------------------------

void MVInterestController::setupTableView() {
    tableView_ = FinancingRoad::addFormTable(*view());

    periodCell_ = FinancingRoad::darkRow(kReuseIdentifier, "资金使用期限", "capital_period", Palette::headerText());
    periodCell_->setShowGrayAccssory(true);
    periodCell_->setAccessibilityIdentifier("capital_period");

    interestCell_ = std::make_shared<MVLeverCell>(kit::TableViewCellStyle::Value1, kReuseIdentifier);
    interestCell_->setDeviderLineColor(Palette::darkRowDivider());
    interestCell_->setCellType(1);
    interestCell_->setBackgroundColor(Palette::darkRow());
    interestCell_->textLabel()->setTextColor(kit::Color::white());
    interestCell_->textLabel()->setText("借款利息");
    interestCell_->detailTextLabel()->setTextColor(Palette::hint());
    interestCell_->imageView()->setImage(kit::Image::named("stock_costs"));
    FinancingRoad::addNoteBand(*interestCell_, "利息将在借款到账时从借款金额中扣除");

    agreement_ = std::make_unique<AgreementLine>(
        AgreementLine::Look{.textFrame = {32, 16, 125, 17},
                            .linkColor = Palette::agreementLink(),
                            .hairline = Palette::agreementLine()},
        [this] { updateNextButton(); }, [this] { seeProtocol(); });

    // The period row (130 scaled) opens the period picker when tapped. The interest row (200
    // scaled) has no action. The agreement is the section's footer, at the height it reports.
    kit::StaticTable::Section section{
        .rows = {{.cell = periodCell_,
                  .height = scaleHeight6(130),
                  // The rows belong to this screen's table.
                  .onSelect = [this] { quote_.openPicker(*this, kit::weakOf(this), months_); }},
                 {.cell = interestCell_, .height = scaleHeight6(200)}},
        .headerHeight = 0.1,
        .footer = agreement_->view(),
        .footerHeight = agreement_->height()};
    table_ = kit::StaticTable::attach(*tableView_, {std::move(section)}, kit::weakOf(this));
}

void MVInterestController::reloadRows() {
    periodCell_->detailTextLabel()->setText(quote_.period());
    const auto& quoted = quote_.quote();
    // With no quote, or an amount text that comes back empty, the interest label is cleared;
    // otherwise a text such as "12.50" reads "12.50  元".
    const std::string interest = quoted ? labelAmountText(quoted->interest) : std::string();
    interestCell_->detailTextLabel()->setText(interest.empty() ? std::string() : interest + "  元");
    tableView_->reloadData();
    updateNextButton();
}

// Ticked and quoted; while a creation is under way the button does nothing.
void MVInterestController::updateNextButton() { agreement_->gate(*nextBtn_, quote_.quote().has_value()); }

// --- taps ----------------------------------------------------------------------------------

void MVInterestController::ensureBtnClick() { agreement_->toggle(); }

void MVInterestController::seeProtocol() {
    // The agreement page gets the amount and the chosen period's deadline as percent-encoded query
    // values.
    FinancingRoad::openPage(*this, "委托操盘协议",
                            ZTHTTPClient::baseURL() + "loans/2/protocol_type?borrowMoney=" +
                                kit::percentEncode(amount_) + "&deadline=" + kit::percentEncode(quote_.deadline()));
}

void MVInterestController::choosePeriod(const std::string& period, int andIndex) {
    quote_.choose(period, andIndex);
    // The new period's interest is requested first; the rows then reload to show the new period.
    getIntrestWithPeriod(quote_.deadline());
    reloadRows();
}

// --- the interest ---------------------------------------------------------------------------

void MVInterestController::getIntrestWithPeriod(const std::string& deadline) {
    quote_.ask(deadline);
    showWaitingView();
    // The deadline travels with the callback so that interestArrived can tell quote_ which period
    // the reply answers; a failure only hides the waiting view.
    MVLoansTool::getLeverInterestWithParam(
        {{"borrowMoney", amount_}, {"deadline", deadline}},
        kit::weakBind(this, [deadline](MVInterestController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.interestArrived(deadline, reply); }),
        kit::weakBind(&MVInterestController::hidenWaitngView, this));
}

void MVInterestController::interestArrived(const std::string& deadline, const kit::Json& reply) {
    // The waiting view is hidden in every case, including when quote_ drops the reply.
    hidenWaitngView();
    if (quote_.accept(deadline, reply)) reloadRows();
}

// --- creating ----------------------------------------------------------------------------------

void MVInterestController::nextBtnClicked() {
    // One loan per confirmation, for the period whose interest is shown.
    if (!agreement_->isAgreed() || !quote_.quote() ||
        !creating_.mayStart(kit::weakBind(&MVInterestController::nextBtnClicked, this),
                            LoanTruth::smartLoan(kit::Decimal::parse(amount_), nullptr).terms))
        return;
    // My financing just before the loan leaves: should its reply be lost, a
    // loan of the same sum already there is never taken for it.
    creating_.readFirst(
        [&] {
            // Only a reply that LoanTruth accepts as a loan list leads on to createLoan, which
            // receives that list as the loans held before sending.
            MVLoansTool::readLoans(kit::weakBind(this, [](MVInterestController& screen, const ZTHTTPClient::OperationPtr&,
                                                          const kit::Json& reply) {
                                       if (LoanTruth::holdsLoans(reply)) screen.createLoan(reply);
                                   }),
                                   nullptr);
        },
        FinancingRoad::kLoanNotSentNotice);
}

void MVInterestController::createLoan(const kit::Json& loansBefore) {
    // A second call while a creation is under way sends nothing.
    if (creating_.busy()) return;
    creating_.send(
        [&] {
            MVLoansTool::postCreateSmartLoanWithParam(
                {{"borrowMoney", amount_}, {"deadline", quote_.deadline()}},
                kit::weakBind(this, [](MVInterestController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.loanCreated(reply); }),
                nullptr);
        },
        LoanTruth::smartLoan(kit::Decimal::parse(amount_), loansBefore));
}

void MVInterestController::loanCreated(const kit::Json& reply) {
    // A reply without success set to true changes nothing on screen.
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) return;
    // Anything observing kReloadList is told of the new loan before the result screen is pushed.
    kit::NotificationCenter::defaultCenter().post(FinancingRoad::kReloadList, this);
    const kit::Json loan = kit::valueForKey(kit::valueForKey(reply, "data"), "loan");
    auto result = std::make_shared<MVFundraisingController>();
    result->setLoanResultModel(MVLoanResultModel::forSmartLoan(kit::valueForKey(loan, "id"), amount_));
    if (auto nav = navigationController()) nav->pushViewController(result, true);
    // The rows and the next button are refreshed again after the push.
    reloadRows();
}
