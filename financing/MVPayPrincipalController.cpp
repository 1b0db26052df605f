#include "financing/MVPayPrincipalController.h"

#include "app/MVWebController.h"
#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/MVFundraisingController.h"
#include "financing/MVLoansTool.h"
#include "financing/MVRechargeGate.h"
#include "financing/MVUsePeriodController.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "wallet/RechargeEnd.h"

namespace {

using kit::Decimal;
constexpr double kBarsHeight = 64;
constexpr const char* kReuseIdentifier = "payPrincipal";

struct RowLook {
    const char* title;
    const char* image;
};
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
    setTitle("确认配资费用");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    leftNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
    rightNavBtn()->setTitleColor(Palette::hint(), kit::ControlStateNormal);
    setupTableView();
    setupNextButton();
    period_ = FinancingRoad::firstPeriod(months_);
    selectedIndex_ = 0;
    getIntrestWithPeriod(FinancingRoad::deadlineOf(period_));
    reloadRows();
    rechargeEnded_ = kit::Observation(this, RechargeEnd::kNotification, nullptr,
                                      [this](const kit::Notification& note) { gotoStockCapital(note); });
}

// --- building -------------------------------------------------------------------------

void MVPayPrincipalController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setContentInset({0, 0, kBarsHeight, 0});
    tableView_->setBackgroundColor(Palette::headerGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    view()->addSubview(tableView_);

    for (int i = 0; i < 4; ++i)
        cells_[i] = FinancingRoad::darkRow(kReuseIdentifier, kRows[i].title, kRows[i].image, Palette::lightText());
    cells_[0]->textLabel()->setTextColor(Palette::headerText());
    cells_[0]->setShowGrayAccssory(true);
    cells_[0]->setAccessibilityIdentifier("capital_period");
    cells_[2]->setCellType(1);
    cells_[3]->setCellType(1);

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
    for (int i = 0; i < 3; ++i) terms.rows.push_back({.cell = cells_[i], .height = rowHeight});
    // The rows belong to this screen's table.
    terms.rows[0].onSelect = [this] {
        auto picker = std::make_shared<MVUsePeriodController>();
        picker->setDelegate(kit::weakOf(this));
        picker->setSelectPeriod(selectedIndex_);
        picker->setMonths(months_);
        if (auto nav = navigationController()) nav->pushViewController(picker, true);
    };
    kit::StaticTable::Section total{.rows = {{.cell = cells_[3], .height = rowHeight}},
                                    .headerHeight = 0.1,
                                    .footer = agreement_->view(),
                                    .footerHeight = agreement_->height()};
    table_ = kit::StaticTable::attach(*tableView_, {std::move(terms), std::move(total)}, kit::weakOf(this));
}

void MVPayPrincipalController::setupNextButton() {
    nextBtn_ = std::make_shared<MVNextButton>();
    const kit::Size screen = kit::Screen::size();
    setY(*nextBtn_, screen.height - kBarsHeight - height(*nextBtn_));
    nextBtn_->setTitle(std::string("去充值"), kit::ControlStateNormal);
    nextBtn_->setAccessibilityIdentifier("nextBtn");
    nextBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { nextBtnClick(); });
    view()->addSubview(nextBtn_);
    updateNextButton();
}

// --- the rows --------------------------------------------------------------------------

void MVPayPrincipalController::reloadRows() {
    cells_[0]->detailTextLabel()->setText(period_);
    auto& interest = *cells_[1]->detailTextLabel();
    interest.setText("");
    freeFeeLabel_->setHidden(true);
    if (loanInterestModel_) {
        const std::string shown = labelAmountText(loanInterestModel_->interest);
        if (!shown.empty()) interest.setText(shown + "  元");
        if (loanInterestModel_->hasFreeTotalFee()) {
            freeFeeLabel_->setText("已为您减免利息" + labelAmountText(loanInterestModel_->freeTotalFee) + "元");
            freeFeeLabel_->setHidden(false);
        }
    }
    const Decimal margin = Decimal::parse(amount_);
    cells_[2]->detailTextLabel()->setText(yuan(margin));
    const MVLoanInterestModel none;
    cells_[3]->detailTextLabel()->setText(yuan((loanInterestModel_ ? *loanInterestModel_ : none).totalToPay(margin)));
    tableView_->reloadData();
    updateNextButton();
}

// Ticked and quoted: the only state in which paying is offered.
void MVPayPrincipalController::updateNextButton() {
    agreement_->gate(*nextBtn_, loanInterestModel_.has_value());
}

// --- taps -------------------------------------------------------------------------------

void MVPayPrincipalController::ensureBtnClick() { agreement_->toggle(); }

void MVPayPrincipalController::seeProtocol() {
    const std::string url = ZTHTTPClient::baseURL() + "loans/1/protocol_type?principal=" + kit::percentEncode(amount_) +
                            "&lever=" + kit::percentEncode(lever_) +
                            "&deadline=" + kit::percentEncode(FinancingRoad::deadlineOf(period_));
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("委托操盘协议", url));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

void MVPayPrincipalController::nextBtnClick() { gotoRecharge(); }

void MVPayPrincipalController::choosePeriod(const std::string& period, int andIndex) {
    period_ = period;
    selectedIndex_ = andIndex;
    // The quote of the previous period does not price this one.
    loanInterestModel_.reset();
    getIntrestWithPeriod(FinancingRoad::deadlineOf(period_));
    reloadRows();
}

// --- the interest -------------------------------------------------------------------------

void MVPayPrincipalController::getIntrestWithPeriod(const std::string& deadline) {
    quoteAsked_ = deadline;
    MVLoansTool::getSpeedInterestWithParam(
        {{"principal", amount_}, {"deadline", deadline}, {"lever", lever_}},
        kit::weakBind(this, [deadline](MVPayPrincipalController& screen, const ZTHTTPClient::OperationPtr&,
                                       const kit::Json& reply) { screen.interestArrived(deadline, reply); }),
        kit::weakBind(this, [deadline](MVPayPrincipalController& screen) { screen.interestFailed(deadline); }));
}

void MVPayPrincipalController::interestArrived(const std::string& deadline, const kit::Json& reply) {
    hidenWaitngView();
    if (deadline != quoteAsked_) return;
    if (!kit::boolValue(kit::valueForKey(reply, "success"))) return;
    loanInterestModel_ = MVLoanInterestModel::fromDict(kit::valueForKey(reply, "data"));
    reloadRows();
}

void MVPayPrincipalController::interestFailed(const std::string&) { hidenWaitngView(); }

// --- paying ---------------------------------------------------------------------------------

void MVPayPrincipalController::gotoRecharge() {
    if (!agreement_->isAgreed() || !loanInterestModel_) return;
    MVRechargeGate::run(*this, kit::weakBind(this, [](MVPayPrincipalController& screen, const kit::Json& reply,
                                                      long long nextStep) { screen.createLoan(reply, nextStep); }));
}

void MVPayPrincipalController::createLoan(const kit::Json& gateReply, long long nextStep) {
    MVLoansTool::postCreateRechargeLoanWithParam(
        {{"principal", amount_}, {"lever", lever_}, {"deadline", FinancingRoad::deadlineOf(period_)}},
        kit::weakBind(this, [gateReply, nextStep](MVPayPrincipalController& screen, const ZTHTTPClient::OperationPtr&,
                                                  const kit::Json& reply) {
            screen.loanCreated(gateReply, nextStep, reply);
        }),
        [](const auto&, const auto&) {});
}

void MVPayPrincipalController::loanCreated(const kit::Json& gateReply, long long nextStep, const kit::Json& reply) {
    kit::NotificationCenter::defaultCenter().post(FinancingRoad::kReloadList, this);
    const kit::Json loan = kit::valueForKey(kit::valueForKey(reply, "data"), "loan");
    const Decimal margin = Decimal::parse(amount_);
    loanResultModel_ = nextStep == 6
                           ? MVLoanResultModel::forRechargeLoan(kit::valueForKey(loan, "id"), margin,
                                                                static_cast<int>(kit::integerValue(lever_)))
                           : MVLoanResultModel::fromDict(loan);
    // Recharges are whole yuan: the sum owed is rounded up, and what the form shows is what is ordered.
    const MVLoanInterestModel none;
    MVRechargeGate::Presets presets{
        .hasEnsuranceCash = true,
        .amount = (loanInterestModel_ ? *loanInterestModel_ : none).amountToRecharge(margin).toString(0),
        .loanId = loanResultModel_->id,
        .fromSpeedCapital = true};
    rechargeOpened_ = true;
    MVRechargeGate::presentRecharge(*this, gateReply, presets);
}

void MVPayPrincipalController::gotoStockCapital(const kit::Notification& note) {
    // Only the recharge this screen opened ends here.
    if (!rechargeOpened_) return;
    rechargeOpened_ = false;
    const kit::Json& info = note.userInfo;
    if (kit::boolValue(kit::valueForKey(info, RechargeEnd::kFromSpeedCapitalKey)) ||
        !kit::boolValue(kit::valueForKey(info, RechargeEnd::kSucceededKey))) {
        // Given up, failed or still pending: the list shows the loan waiting for its money.
        FinancingRoad::returnToList(*this);
        return;
    }
    auto result = std::make_shared<MVFundraisingController>();
    result->setLoanResultModel(loanResultModel_.value_or(MVLoanResultModel{}));
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}
