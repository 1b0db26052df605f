/*
 * Runs the waiting screen of a recharge. While visible it polls the order's status every
 * kPollInterval seconds, and the first final answer ends it once, flagged by ended_. Success
 * without a loan pushes the detail, full or partial; with a loan, RechargeEnd closes the stack
 * with the outcome and the sum that arrived. Failure pushes the failure screen, and "完成" leaves
 * the order unsettled. Polling stops at every end and whenever the screen disappears, and it
 * restarts if the screen reappears before an end.
 */
#include "wallet/MVRechargingController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "trading/MVTradeTool.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MVRechargeFailController.h"
#include "wallet/MVRechargeResultController.h"
#include "wallet/RechargeEnd.h"

namespace {

// The trade_status a successful reply carries when only part of the sum went through.
constexpr long long kPartlySucceeded = 4;

std::shared_ptr<kit::Label> makeCentredLabel(kit::Rect frame6, double fontUnits, const char* text) {
    auto label = std::make_shared<kit::Label>(scaleFrame6(frame6));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setFont(Fonts::grid(fontUnits));
    label->setTextColor(Palette::text());
    label->setText(text);
    return label;
}

}  // namespace

MVRechargingController::MVRechargingController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::tableGray()}) {}

void MVRechargingController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("正在充值");
    createNavLeftItemWithTitle(std::string());
    view()->setBackgroundColor(Palette::tableGray());

    loadingView_ = std::make_shared<kit::DotsLoadingView>(scaleFrame6({300, 150, 150, 36}));
    // Red dots on the screen's ground: a red ground would hide them.
    loadingView_->setDotColor(Palette::accent());
    loadingView_->startAnimating();
    view()->addSubview(loadingView_);
    view()->addSubview(makeCentredLabel({0, 264, 750, 46}, 36, "新浪支付正在努力为您充值"));
    auto line = std::make_shared<kit::View>(kit::Rect(scaleWidth6(30), scaleHeight6(387), scaleWidth6(690), 0.5));
    line->setBackgroundColor(Palette::resultLine());
    view()->addSubview(line);
    view()->addSubview(makeCentredLabel({0, 420, 750, 40}, 32, "充值成功后，Marvolt将以短信的形式通知您"));

    finishBtn_ = std::make_shared<MVFinishBtn>();
    setY(*finishBtn_, scaleHeight6(570));
    finishBtn_->setTitle(std::string("完成"));
    finishBtn_->setAccessibilityIdentifier("finishBtn");
    // The screen's own button.
    finishBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { finishBtnClick(); });
    setDefaultButton(finishBtn_);
    view()->addSubview(finishBtn_);
}

void MVRechargingController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    // Each appearance restarts polling, so returning to this screen resumes it; after an end it
    // stays stopped.
    if (!ended_) timer_.startRepeating(kPollInterval, [this] { queryOrderStatus(); });
}

void MVRechargingController::viewDidDisappear(bool animated) {
    ZTBaseController::viewDidDisappear(animated);
    stopPolling();
}

void MVRechargingController::stopPolling() { timer_.cancel(); }

void MVRechargingController::finishBtnClick() {
    if (ended_) return;
    ended_ = true;
    // Stopping the timer here keeps new polls from going out while the stack closes.
    stopPolling();
    RechargeEnd::close(*this, loanId_, RechargeEnd::Outcome::Unsettled);
}

// --- polling --------------------------------------------------------------------------------

void MVRechargingController::queryOrderStatus() {
    // Each tick sends one request with no failure handler, so a failed request is followed only by
    // the next tick; the reply reaches the screen through kit::weakBind.
    MVTradeTool::postQueryOrderStatusWithParam(
        {{"orderId", orderId_}},
        kit::weakBind(this, [](MVRechargingController& screen, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { screen.statusArrived(reply); }),
        nullptr);
}

void MVRechargingController::statusArrived(const kit::Json& reply) {
    // Replies that arrive after an end, or after the screen left, are dropped, so a slow reply to
    // an earlier poll cannot push a second screen.
    if (ended_ || !isPolling()) return;
    const kit::Json data = kit::valueForKey(reply, "data");
    switch (MVTradeTool::orderStatusFromReply(reply)) {
    case MVTradeTool::OrderStatus::Succeeded:
        toResultController(kit::integerValue(kit::valueForKey(data, "trade_status")), data);
        return;
    case MVTradeTool::OrderStatus::Failed:
        toFailController();
        return;
    // A pending order waits for the timer's next tick.
    case MVTradeTool::OrderStatus::Pending:
        return;
    }
}

void MVRechargingController::toResultController(long long status, const kit::Json& data) {
    ended_ = true;
    stopPolling();
    kit::NotificationCenter::defaultCenter().post("refreshAccount");
    hidenWaitngView();
    // For example, trade_status 4 with money "50.00" gives partly true and arrived "50.00"; an
    // empty money value gives an empty arrived text.
    const bool partly = status == kPartlySucceeded;
    const std::string arrived = kit::isEmptyValue(kit::valueForKey(data, "money"))
                                    ? std::string()
                                    : kit::textOfValue(kit::valueForKey(data, "money"));
    if (!Service::whetherAnEmptyString(loanId_)) {
        // Part of the sum does not pay the loan: the financing screens say what arrived.
        RechargeEnd::close(*this, loanId_, partly ? RechargeEnd::Outcome::Partly : RechargeEnd::Outcome::Succeeded,
                           arrived);
        return;
    }
    auto result = std::make_shared<MVRechargeResultController>();
    result->setIsRechargeType(true);
    if (partly) {
        // Shown as the record of a partial recharge: never as the full amount arrived.
        MVFundDetailModel record;
        // The status is written as text, as a record carries it, so MVRechargeResultView derives
        // the title and outcome from it through FundStatus.
        record.tradeType = "1";
        record.tradeStatus = std::to_string(status);
        record.money = arrived;
        if (rechargeModel_) {
            record.bankName = rechargeModel_->bankName;
            record.bankCardTailNumber = rechargeModel_->endNumber;
        }
        result->setFundDetailModel(std::make_shared<MVFundDetailModel>(record));
    } else {
        // A full success shows the model's buyAmount, the amount the form ordered.
        result->setRechargeModel(rechargeModel_);
    }
    // Without a navigation controller nothing is shown, though polling has already stopped.
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

void MVRechargingController::toFailController() {
    ended_ = true;
    stopPolling();
    hidenWaitngView();
    auto fail = std::make_shared<MVRechargeFailController>();
    // An empty loanId is not copied, which leaves the failure screen's own empty default.
    if (!Service::whetherAnEmptyString(loanId_)) fail->setLoanId(loanId_);
    if (auto nav = navigationController()) nav->pushViewController(fail, true);
    // After the push: leaving this screen takes the notices away.
    Service::showErrorWithMsg("充值失败");
}
