/*
 * Shows one loan's detail and the actions its status allows. viewDidLoad fixes the opened loan id,
 * ties the repayment and cancel guards to that loan and starts a delayed pull-to-refresh.
 * refreshLoansInfo fetches the loan; loanArrived takes it only when the id matches, then rebuilds
 * the bottom bar by status and reloads the table. The bar offers cancel and recharge for status 0,
 * an overdue amount leading to repayment for 8, and renew and repay otherwise. Recharges report
 * back through the recharge-end notification.
 */
#include "financing/MVCapitalDetailController.h"

#include "app/MVEnsureAlertView.h"
#include "app/MVWebController.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "financing/FinancingRoad.h"
#include "financing/LoanRepayment.h"
#include "financing/LoanTruth.h"
#include "financing/MVLoansTool.h"
#include "financing/MVRechargeGate.h"
#include "financing/MVRenewalEnsureController.h"
#include "financing/MVRepaymentDetailController.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/net/FormEncoding.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"
#include "wallet/RechargeEnd.h"

namespace {

constexpr double kBarsHeight = 64;
constexpr const char* kReuseIdentifier = "stockDetailCell";

// Title and icon name of one table row; kFacts feeds section 0 row by row and kMoney section 1, so
// their sizes must match the 7 and 3 rows numberOfRowsInSection gives.
struct RowLook {
    const char* title;
    const char* image;
};
const RowLook kFacts[] = {{"配资单号", "capital_number"},   {"配资类型", "capital_category"},
                          {"配资借款金额", "capital_amount"}, {"计息日", "capital_start_time"},
                          {"还款日", "payback_time"},         {"状态", "capital_status"},
                          {"借款协议", "capital_protocol"}};
const RowLook kMoney[] = {{"保证金", "bail_treasury"}, {"已付利息", "stock_costs"}, {"借款利率", "stock_profit"}};

double barHeight() { return scaleHeight(51.5); }

// Maps the type code to its label; any code outside 1 to 3 gives empty text, and
// cellForRowAtIndexPath then drops that row's icon.
std::string typeText(const std::string& type) {
    switch (kit::integerValue(type)) {
        case 1: return "随充随配";
        case 2: return "智能增配";
        case 3: return "续借";
        default: return {};
    }
}

// A date row stays empty until the loan has started.
std::string dayText(const std::string& millis, long long status) {
    // Statuses 0 and 1, the two that statusLook shows before the loan runs, have no dates yet; an
    // empty stamp also gives an empty row.
    if (status == 0 || status == 1 || Service::whetherAnEmptyString(millis)) return {};
    return Service::formatDayStamp(millis);
}

std::string rateText(const std::string& rate) {
    if (Service::whetherAnEmptyString(rate)) return {};
    // The rate is held as a fraction and shown as a percent with one decimal: 0.015 becomes 1.5%.
    return (kit::Decimal::parse(rate) * kit::Decimal(100)).toString(1) + "%";
}

}  // namespace

// Accepts only text whose first character after spaces or tabs, and one optional sign, is a digit,
// so empty or wordy text yields nothing and never reaches integerValue. For example, '-3' passes
// and 'x' and '' give nullopt.
std::optional<long long> MVCapitalDetailController::statusCode(const std::string& status) {
    std::size_t at = status.find_first_not_of(" \t");
    if (at != std::string::npos && (status[at] == '-' || status[at] == '+')) ++at;
    if (at >= status.size() || status[at] < '0' || status[at] > '9') return std::nullopt;
    return kit::integerValue(status);
}

// Codes share labels: 2, 3, 6, 7 and 10 all show the trading label and 4 and 9 the repaid one;
// negatives, 11 and above, and unreadable text give nullopt.
std::optional<MVCapitalDetailController::StatusLook> MVCapitalDetailController::statusLook(const std::string& status) {
    const auto code = statusCode(status);
    if (!code) return std::nullopt;
    switch (*code) {
        case 0: return StatusLook{"待充值", Palette::accent()};
        case 1: return StatusLook{"筹款中", Palette::actionBlue()};
        case 2:
        case 3:
        case 6:
        case 7:
        case 10: return StatusLook{"交易中", Palette::actionBlue()};
        case 4:
        case 9: return StatusLook{"已还款", Palette::actionBlue()};
        case 5: return StatusLook{"已申请续借", Palette::actionBlue()};
        case 8: return StatusLook{"已逾期", Palette::accent()};
        default: return std::nullopt;
    }
}

MVCapitalDetailController::MVCapitalDetailController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenBlue()}) {}

// Reads the raw status even when statusCode would reject it, so code that must tell a missing
// status apart uses hasStatus instead.
long long MVCapitalDetailController::status() const { return kit::integerValue(loansModel_.status); }

bool MVCapitalDetailController::hasStatus() const { return statusCode(loansModel_.status).has_value(); }

// --- appearing ---------------------------------------------------------------------------

void MVCapitalDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    // Refreshes, both guards and loanArrived's id check all key on this id, fixed once at load.
    openedId_ = loansModel_.id;
    // The repayment and cancel guards are each keyed by this loan's subject together with their
    // own kind.
    repaying_.setSubject(LoanTruth::subject(openedId_), LoanTruth::kRepayment);
    cancelling_.setSubject(LoanTruth::subject(openedId_), LoanTruth::kCancel);
    // A cancel without a reply is settled by my financing: the loan gone is the cancel done.
    cancelling_.settleWith({.done = kit::weakBind(&MVCapitalDetailController::cancelled, this),
                            .notDone = kit::weakBind(&MVCapitalDetailController::refreshLoansInfo, this),
                            .screen = kit::weakOf(this)});
    // A renewal or a repayment settled after its own screen went: the loan as it is now.
    cancelling_.reloadWith(kit::weakBind(&MVCapitalDetailController::refreshLoansInfo, this));
    setTitle("配资详情");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    setupTableView();
    // Pulling the table down reloads the loan; the delayed first refresh also goes through this
    // header.
    refreshHeader_ = kit::RefreshHeader::attach(tableView_, [this] { refreshLoansInfo(); });
    // Every recharge-end notification observed here goes to rechargeEnded for as long as
    // rechargeEnded_ holds the observation.
    rechargeEnded_ = kit::Observation(this, RechargeEnd::kNotification, nullptr,
                                      [this](const kit::Notification& n) { rechargeEnded(n.userInfo); });
    // The first load starts after kFirstRefreshDelay by starting the header, so the spinner shows
    // and refreshLoansInfo runs from its handler.
    firstRefresh_.start(kFirstRefreshDelay, [this] { refreshHeader_->beginRefreshing(); });
}

void MVCapitalDetailController::setupTableView() {
    tableView_ = std::make_shared<kit::TableView>(view()->bounds(), kit::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(Palette::headerGround());
    tableView_->setSeparatorStyle(kit::TableViewSeparatorStyle::None);
    // The bottom inset equals the bar height plus the navigation allowance, so the last rows can
    // scroll clear of the bar.
    tableView_->setContentInset({0, 0, barHeight() + kBarsHeight, 0});
    tableView_->setDataSource(kit::weakOf(this));
    tableView_->setDelegate(kit::weakOf(this));
    view()->addSubview(tableView_);
}

// --- the loan -----------------------------------------------------------------------------

void MVCapitalDetailController::refreshLoansInfo() {
    // A failure only ends the spinner; a success goes through loanArrived, which ends it too.
    MVLoansTool::getLoansDteailWithID(
        openedId_,
        kit::weakBind(this, [](MVCapitalDetailController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.loanArrived(reply); }),
        kit::weakBind(&MVCapitalDetailController::endRefreshing, this));
    // The safety timer ends the spinner after kRefreshSafetySeconds even when neither callback has
    // run.
    endRefreshingAfter(kRefreshSafetySeconds);
}

void MVCapitalDetailController::endRefreshingAfter(int seconds) {
    refreshSafety_.start(seconds, [this] { endRefreshing(); });
}

void MVCapitalDetailController::endRefreshing() {
    // Does nothing when the header is missing or idle, so the reply, the failure and the timer may
    // each call it.
    if (refreshHeader_ && refreshHeader_->isRefreshing()) refreshHeader_->endRefreshing();
}

void MVCapitalDetailController::loanArrived(const kit::Json& reply) {
    endRefreshing();
    const kit::Json data = kit::valueForKey(reply, "data");
    // The stored detail may be another loan's.
    if (!data.is_object() || Service::whetherAnEmptyString(openedId_) ||
        kit::textOfValue(kit::valueForKey(data, "id")) != openedId_)
        return;
    // Reached only by a record for the opened loan; data that is not an object, an empty opened id
    // or another id leaves the model and bar as they were.
    loansModel_ = MVLoansModel::fromDict(data);
    // A record that names no status offers nothing to do.
    if (hasStatus()) setupBottom();
    else removeBottom();
    tableView_->reloadData();
}

// --- the bar ---------------------------------------------------------------------------------

void MVCapitalDetailController::removeBottom() {
    // Clears every bar pointer and the bar kind together, so nothing from the previous status
    // remains; setupBottom always starts here.
    if (bottomView_) bottomView_->removeFromSuperview();
    bottomView_ = nullptr;
    cancelBtn_ = rechargeBtn_ = addBtn_ = minusBtn_ = paybackBar_ = nullptr;
    bar_ = Bar::none;
}

void MVCapitalDetailController::setupBottom() {
    removeBottom();
    const kit::Size screen = kit::Screen::size();
    // The bar view is rebuilt from scratch on every accepted load, at the foot of the screen above
    // the navigation allowance.
    bottomView_ = std::make_shared<kit::View>(
        kit::Rect(0, screen.height - barHeight() - kBarsHeight, screen.width, barHeight()));
    bottomView_->setAccessibilityIdentifier("bottomView");
    view()->addSubview(bottomView_);
    // Status 0 gets cancel and recharge, 8 the overdue strip, and every other code that passed
    // hasStatus the renew and repay pair, including codes that statusLook does not know.
    switch (status()) {
        case 0: setupBottomView(); break;
        case 8: setupBottomCell(); break;
        default: setupBottomBtn(); break;
    }
}

std::shared_ptr<kit::Button> MVCapitalDetailController::barButton(double x, const std::string& title,
                                                                  kit::Color ground, kit::Color pressed,
                                                                  const char* identifier) {
    // Each button is half the screen width; the x passed in puts it in the left or right half.
    const kit::Size size{scaleScreenWidth() / 2, barHeight()};
    auto button = std::make_shared<kit::Button>(kit::Rect(x, 0, size.width, size.height));
    button->setTitle(title, kit::ControlStateNormal);
    button->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    button->setTitleFont(Fonts::grid(36));
    button->setBackgroundColor(ground);
    // The pressed look is a solid image of the pressed colour, sized to the button.
    button->setBackgroundImage(imageViewColor(pressed, size), kit::ControlStateHighlighted);
    button->setAccessibilityIdentifier(identifier);
    bottomView_->addSubview(button);
    return button;
}

void MVCapitalDetailController::setupBottomView() {
    bar_ = Bar::recharge;
    const double half = scaleScreenWidth() / 2;
    cancelBtn_ = barButton(0, "取消订单", Palette::quietAction(), Palette::quietActionPressed(), "cancelDeal");
    cancelBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { cancelDeal(); });
    rechargeBtn_ = barButton(half, "去充值", Palette::accent(), Palette::accentHighlighted(), "gotoRecharge");
    rechargeBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { gotoRecharge(); });
    auto divider = std::make_shared<kit::View>(kit::Rect(scaleWidth(160), 0, 0.5, barHeight()));
    divider->setBackgroundColor(Palette::accentDivider());
    bottomView_->addSubview(divider);
}

// Status 8 bar: the whole strip is one button showing the amount due, and a tap opens the
// repayment detail.
void MVCapitalDetailController::setupBottomCell() {
    bar_ = Bar::overdue;
    bottomView_->setBackgroundColor(Palette::accent());
    paybackBar_ = std::make_shared<kit::Button>(bottomView_->bounds());
    paybackBar_->setAccessibilityIdentifier("seePaybackAmount");
    paybackBar_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { seePaybackAmount(); });
    auto title = std::make_shared<kit::Label>(kit::Rect(scaleWidth6(30), 0, scaleWidth6(300), barHeight()));
    title->setText("逾期待还款金额");
    title->setTextColor(kit::Color::white());
    title->setFont(Fonts::grid(32));
    auto amount = std::make_shared<kit::Label>(kit::Rect(scaleWidth6(330), 0, scaleWidth6(360), barHeight()));
    amount->setTextAlignment(kit::TextAlignment::Right);
    amount->setTextColor(kit::Color::white());
    amount->setFont(Fonts::grid(32));
    amount->setAccessibilityIdentifier("overdueAmount");
    setAmountWithYuan(*amount, loansModel_.shouldRepaymentMoney);
    auto arrow = std::make_shared<kit::ImageView>(scaleFrame6({708, 48, 14, 26}));
    arrow->setImage(kit::Image::named("common_cell_accessory"));
    paybackBar_->addSubview(title);
    paybackBar_->addSubview(amount);
    paybackBar_->addSubview(arrow);
    bottomView_->addSubview(paybackBar_);
}

void MVCapitalDetailController::setupBottomBtn() {
    bar_ = Bar::running;
    const double half = scaleScreenWidth() / 2;
    addBtn_ = barButton(0, " 续借", Palette::accent(), Palette::accentHighlighted(), "addBtn");
    addBtn_->setImage(kit::Image::named("cash_detail_capital"), kit::ControlStateNormal);
    addBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { addBtnClick(); });
    minusBtn_ = barButton(half, " 还款", Palette::accent(), Palette::accentHighlighted(), "minusBtn");
    minusBtn_->setImage(kit::Image::named("cash_detail_payback"), kit::ControlStateNormal);
    minusBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { minusBtnClick(); });
    auto divider = std::make_shared<kit::View>(kit::Rect(scaleWidth(160), 0, 0.5, barHeight()));
    divider->setBackgroundColor(Palette::accentDivider());
    bottomView_->addSubview(divider);

    // A disabled button loses both its enabled state and its touches and takes the disabled
    // colour, so it looks and acts off.
    const auto enable = [](kit::Button& button, bool on) {
        button.setEnabled(on);
        button.setUserInteractionEnabled(on);
        button.setBackgroundColor(on ? Palette::accent() : Palette::accentDisabled());
    };
    const long long s = status();
    // Raising, repaid (either code) or already renewed: nothing to act on.
    const bool settled = s == 1 || s == 4 || s == 5 || s == 9;
    enable(*minusBtn_, !settled);
    // Renewal also needs at least kRenewAheadDays left before repayment: if that were 3, 2 days
    // left would disable the button and 3 would keep it on.
    enable(*addBtn_, !settled && kit::integerValue(loansModel_.leftRepaymentDays) >= kRenewAheadDays);
}

// --- the table ----------------------------------------------------------------------------

int MVCapitalDetailController::numberOfSections(kit::TableView&) { return 2; }

// These counts must match kFacts and kMoney, which cellForRowAtIndexPath indexes by row.
int MVCapitalDetailController::numberOfRowsInSection(kit::TableView&, int section) { return section == 0 ? 7 : 3; }

std::shared_ptr<kit::TableViewCell> MVCapitalDetailController::cellForRowAtIndexPath(kit::TableView&,
                                                                                    kit::IndexPath indexPath) {
    const RowLook& look = indexPath.section == 0 ? kFacts[indexPath.row] : kMoney[indexPath.row];
    auto cell = FinancingRoad::darkRow(kReuseIdentifier, look.title, look.image, Palette::lightText());
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->detailTextLabel()->setTextColor(Palette::lightText());
    cell->setCellType(indexPath.row == numberOfRowsInSection(*tableView_, indexPath.section) - 1 ? 1 : 0);
    auto& detail = *cell->detailTextLabel();
    const long long s = status();
    const MVLoansModel& loan = loansModel_;
    if (indexPath.section == 0) {
        switch (indexPath.row) {
            case 0:
                if (!Service::whetherAnEmptyString(loan.id)) detail.setText(loan.id);
                break;
            case 1:
                detail.setText(typeText(loan.type));
                // A type with no label also loses its icon, so the row shows only its title.
                if (detail.text().empty()) cell->imageView()->setImage(nullptr);
                break;
            case 2: setAmount(detail, loan.borrowMoney); break;
            case 3: detail.setText(dayText(loan.borrowAt, s)); break;
            case 4: detail.setText(dayText(loan.plannedRepaymentAt, s)); break;
            case 5:
                // Text and colour come from statusLook; an unknown or missing status leaves the
                // detail unset.
                if (const auto look = statusLook(loan.status)) {
                    detail.setText(look->text);
                    detail.setTextColor(look->color);
                }
                break;
            // Row 6, the agreement, shows a link text with an accessory; its tap is handled in
            // didSelectRowAtIndexPath.
            default:
                detail.setText("查看");
                cell->setShowGrayAccssory(true);
                cell->setAccessibilityIdentifier("capital_protocol");
                break;
        }
    } else {
        switch (indexPath.row) {
            case 0: setAmount(detail, loan.margin); break;
            case 1: setAmount(detail, loan.totalFee); break;
            default: detail.setText(rateText(loan.combinedRate)); break;
        }
    }
    return cell;
}

double MVCapitalDetailController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight6(131);
}

double MVCapitalDetailController::heightForHeaderInSection(kit::TableView&, int) { return 0.1; }

double MVCapitalDetailController::heightForFooterInSection(kit::TableView&, int section) {
    if (section == 0) return scaleHeight(17.5);
    // For status 8 the second section ends with a near-zero footer and no note; otherwise it
    // carries the renewal notice drawn by viewForFooterInSection.
    return status() == 8 ? 0.1 : scaleHeight(30);
}

std::shared_ptr<kit::View> MVCapitalDetailController::viewForFooterInSection(kit::TableView&, int section) {
    // Section 0's footer is an empty spacer with the same height that heightForFooterInSection
    // gives.
    if (section == 0) return std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), scaleHeight(17.5)));
    if (status() == 8) return nullptr;
    auto footer = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), scaleHeight(30)));
    auto note = std::make_shared<kit::Button>(scaleFrame({18, 0, 180, 25}));
    note->setImage(kit::Image::named("capital_warning"), kit::ControlStateNormal);
    note->setTitle(std::string("   续约请提前3天以上进行申请"), kit::ControlStateNormal);
    note->setTitleColor(Palette::headerText(), kit::ControlStateNormal);
    note->setTitleFont(Fonts::grid(26));
    footer->addSubview(note);
    return footer;
}

void MVCapitalDetailController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    // Only the agreement row, section 0 row 6, acts on a tap.
    if (indexPath.section == 0 && indexPath.row == 6) seeProtocol();
}

void MVCapitalDetailController::seeProtocol() {
    const std::string url = ZTHTTPClient::baseURL() + "loans/" + kit::percentEncode(loansModel_.id) + "/protocol_id";
    auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("委托操盘协议", url));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

// --- actions -------------------------------------------------------------------------------

void MVCapitalDetailController::gotoStockCapital() { FinancingRoad::returnToList(*this); }

// A recharge this screen opened brings it back to the list however it ended.
// One opened by a screen over it (renewal, repayment) does so only when the
// money came in: the loan has changed, and the list shows it; otherwise the
// user stays there to try again.
void MVCapitalDetailController::rechargeEnded(const kit::Json& info) {
    // The flag is cleared first, so a later notification no longer counts as this screen's own
    // recharge.
    if (rechargeOpened_) {
        rechargeOpened_ = false;
        gotoStockCapital();
        FinancingRoad::tellRechargeShortfall(info, status() == 0);
        return;
    }
    const auto nav = navigationController();
    // Another screen on top of this one marks a recharge opened from above; when this screen
    // itself is on top, the notification is ignored.
    const bool covered = nav && nav->topViewController().get() != this;
    if (!covered) return;
    if (kit::boolValue(kit::valueForKey(info, RechargeEnd::kSucceededKey))) {
        gotoStockCapital();
        return;
    }
    FinancingRoad::tellRechargeShortfall(info, false);
}

void MVCapitalDetailController::cancelDeal() {
    // mayStart is given cancelDeal itself; when it returns false, nothing is sent now.
    if (!cancelling_.mayStart(kit::weakBind(&MVCapitalDetailController::cancelDeal, this))) return;
    // The send goes through the guard together with the cancel's request description, so a lost
    // reply can be settled from my financing by the handlers set in viewDidLoad.
    cancelling_.send(
        [&] {
            // A success shows the cancelled alert; a failure is ignored here.
            MVLoansTool::putCancelLoansWithParam({{"loanid", loansModel_.id}},
                                                 kit::weakBind(&MVCapitalDetailController::cancelled, this),
                                                 [](const auto&, const auto&) {});
        },
        LoanTruth::cancelling(loansModel_));
}

void MVCapitalDetailController::cancelled() {
    auto alert = MVEnsureAlertView::ensureAlertView();
    alert->setEnsureModel({.titleText = "取消订单成功", .contentText = "", .ensureTitle = "确定"});
    // Confirming the alert returns to the loans list, bound weakly to the screen.
    alert->setEnsureHandler(std::function<void()>(kit::weakBind(&MVCapitalDetailController::gotoStockCapital, this)));
    alert->show();
}

void MVCapitalDetailController::gotoRecharge() {
    // Recharges are whole yuan: margin and interest, rounded up so the loan is paid.
    gotoRechargeMoney_ = loansModel_.amountToRecharge().toString(0);
    toRecharge();
}

void MVCapitalDetailController::toRecharge() {
    // Status 0 recharges the rounded amount set by gotoRecharge; any other status recharges the
    // shortfall a repayment reported, converted by LoanRepayment::rechargeAmount.
    const std::string amount =
        status() == 0 ? gotoRechargeMoney_ : LoanRepayment::rechargeAmount(needRechargeMoney_);
    // Marks the recharge as this screen's own, so rechargeEnded returns to the list whatever the
    // outcome.
    rechargeOpened_ = true;
    MVRechargeGate::open(*this, {.hasEnsuranceCash = true, .amount = amount, .loanId = loansModel_.id});
}

void MVCapitalDetailController::addBtnClick() {
    auto renewal = std::make_shared<MVRenewalEnsureController>();
    renewal->setLoansModel(loansModel_);
    if (auto nav = navigationController()) nav->pushViewController(renewal, true);
}

void MVCapitalDetailController::seePaybackAmount() {
    auto repayment = std::make_shared<MVRepaymentDetailController>();
    repayment->setLoansModel(loansModel_);
    if (auto nav = navigationController()) nav->pushViewController(repayment, true);
}

void MVCapitalDetailController::minusBtnClick() {
    if (status() == 8) {
        seePaybackAmount();
        return;
    }
    // The confirm text shows the amount due, grouped and with two decimals.
    const std::string sum = kit::Decimal::parse(loansModel_.shouldRepaymentMoney).groupedText(2);
    // The confirmation runs through the repayment guard. A shortfall stores the needed amount that
    // toRecharge reads for a loan past status 0, recharge opens the gate, and reload fetches the
    // loan again.
    LoanRepayment::confirm(
        *this, "本次还款金额为 " + sum + "元", loansModel_, repaying_,
        {.shortfall = kit::weakBind(this, [](MVCapitalDetailController& screen,
                                             const std::string& need) { screen.needRechargeMoney_ = need; }),
         .recharge = kit::weakBind(&MVCapitalDetailController::toRecharge, this),
         .reload = kit::weakBind(&MVCapitalDetailController::refreshLoansInfo, this)});
}
