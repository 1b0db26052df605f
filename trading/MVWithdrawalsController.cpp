/*
 * The cancel screen shows the cancellable orders, loaded on pull-to-refresh, and cancels one when
 * its row's button is pressed. A press passes two guards, cancelTaken_ and the order's InFlight in
 * cancelling_, then waits kCancelDelay in a per-order DelayedCall before withdrawals sends the
 * cancel. An accepted cancel with an id is polled with queryWithDrawStatus every kPollInterval
 * until the service says done or kMaxQueries are spent, and then the list is reloaded.
 * holdsIndicator_ records whether this screen still has to hide the indicator the cancel left up.
 */
#include "trading/MVWithdrawalsController.h"

#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "trading/MVTradeTool.h"
#include "trading/OrderTruth.h"
#include "trading/TradeList.h"
#include "trading/MVWithdrawalsCell.h"

MVWithdrawalsController::MVWithdrawalsController() = default;

void MVWithdrawalsController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("撤单");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"), std::nullopt, std::nullopt);
    leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    tableView_ = TradeList::table(*view(), kit::weakOf(this));
    noDataView_ = std::make_shared<KDNoDataView>();
    // Pulling calls refreshData; the callback captures this.
    pull_.attach(tableView_, [this] { refreshData(); });
}

// Appearing again does not ask for the list, and a poll that ended does not resume.
void MVWithdrawalsController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
    changeBlueBgColor();
}

void MVWithdrawalsController::viewDidDisappear(bool animated) {
    ZTBaseController::viewDidDisappear(animated);
    // Leaving stops the poll, and with holdsIndicator_ false later calls to releaseIndicator do
    // nothing.
    timer_.cancel();
    holdsIndicator_ = false;
}

// --- the list ---------------------------------------------------------------------------

void MVWithdrawalsController::refreshData() {
    // No parameters; success shows the list, failure only ends the pull.
    MVTradeTool::getCallBackPageWithParam(
        nullptr,
        kit::weakBind(this, [](MVWithdrawalsController& s, const ZTHTTPClient::OperationPtr&,
                               const kit::Json& reply) { s.listLoaded(reply); }),
        kit::weakBind(this, [](MVWithdrawalsController& s) { s.pull_.end(); }));
    pull_.requestSent();
}

void MVWithdrawalsController::listLoaded(const kit::Json& reply) {
    // A new list lifts every accepted mark, and only idle InFlight entries are dropped, so cancels
    // still in flight keep their settle hooks.
    cancelTaken_.clear();
    std::erase_if(cancelling_, [](const auto& entry) { return !entry.second.busy(); });
    // The rows come from "data"; cellForRowAtIndexPath indexes this vector.
    withdrawalsArray_ = MVCallBackPageModel::arrayFromDicts(kit::valueForKey(reply, "data"));
    pull_.end();
    TradeList::showEmpty(*tableView_, noDataView_, withdrawalsArray_.empty());
    tableView_->reloadData();
}

// --- cancelling -------------------------------------------------------------------------

void MVWithdrawalsController::withdrawalsBtnDidClick(const MVCallBackPageModel& callBackPageModel) {
    // Stored even if the press is refused below.
    callBackPageModel_ = callBackPageModel;
    // Without its number the service cannot tell which order to cancel.
    if (Service::whetherAnEmptyString(callBackPageModel.entrustNo)) return;
    // Refused when this order's cancel was accepted since the last list, or when its InFlight
    // declines to start; the retry given to mayStart presses again with the same order.
    if (cancelTaken_.contains(callBackPageModel.entrustNo) || !cancelling(callBackPageModel)
                                                                           .mayStart(kit::weakBind(this, [callBackPageModel](MVWithdrawalsController& screen) {
                                                                               screen.withdrawalsBtnDidClick(callBackPageModel);
                                                                           })))
        return;
    // Drops the delayed calls already fired, so the map holds only those still waiting besides
    // this order's.
    std::erase_if(pendingCancels_, [](const auto& entry) { return !entry.second->isPending(); });
    auto& guard = pendingCancels_[callBackPageModel.entrustNo];
    // One DelayedCall per entrust number, made on first use; later presses of that number start
    // the same one again.
    if (!guard) guard = std::make_unique<kit::DelayedCall>();
    guard->start(kCancelDelay, [this, callBackPageModel] { withdrawals(callBackPageModel); });
}

InFlight& MVWithdrawalsController::cancelling(const MVCallBackPageModel& order) {
    const std::string entrustNo = order.entrustNo;
    // try_emplace builds the InFlight only on this number's first use, so the hooks below are
    // attached once per entry.
    auto [entry, made] = cancelling_.try_emplace(entrustNo, OrderTruth::cancelSubject(entrustNo));
    if (made) {
        // An empty id means cancelAccepted will not poll.
        const std::string id = Service::whetherAnEmptyString(order.id) ? std::string() : order.id;
        // The cancel list read afterwards is shown either way.
        entry->second.settleWith(
            {.done = kit::weakBind(this, [entrustNo, id](MVWithdrawalsController& s, const kit::Json& list) {
                 s.listLoaded(list);
                 s.cancelAccepted(entrustNo, id);
             }),
             .notDone = kit::weakBind(this, [](MVWithdrawalsController& s, const kit::Json& list) {
                 s.listLoaded(list);
             }),
             .screen = kit::weakOf(this)});
        // A cancel settled that this list did not send: the list as it is now.
        entry->second.reloadWith(kit::weakBind(&MVWithdrawalsController::refreshData, this));
    }
    return entry->second;
}

void MVWithdrawalsController::withdrawals(const MVCallBackPageModel& order) {
    const std::string id = Service::whetherAnEmptyString(order.id) ? std::string() : order.id;
    const std::string entrustNo = order.entrustNo;
    InFlight& guard = cancelling(order);
    // Checked again after the delay: a cancel now busy or accepted meanwhile sends nothing.
    if (guard.busy() || cancelTaken_.contains(entrustNo)) return;
    // No failure handler is passed to the cancel call; the InFlight is given the OrderTruth
    // subject of this order's cancel.
    guard.send(
        [&] {
            MVTradeTool::postCreateCancelWithParam(
                {{"tradeEntrustNo", entrustNo}},
                kit::weakBind(this, [entrustNo, id](MVWithdrawalsController& s) { s.cancelAccepted(entrustNo, id); }),
                nullptr);
        },
        OrderTruth::cancelling(entrustNo, order.stockName));
}

void MVWithdrawalsController::cancelAccepted(const std::string& entrustNo, const std::string& id) {
    // Further presses of this order are refused until the next list; the screen now owns the
    // indicator the cancel left up.
    cancelTaken_.insert(entrustNo);
    holdsIndicator_ = true;
    // An order without an id cannot be followed; the list tells how it went.
    if (id.empty()) {
        releaseIndicator();
        refreshData();
        return;
    }
    // A later acceptance redirects the poll to its id; statusAnswered then drops answers about the
    // earlier one.
    orderId_ = id;
    queries_ = 0;
    // The first query goes out at once; the timer starts only when none runs, so two acceptances
    // share one timer.
    queryWithDrawStatus();
    if (!timer_.isPending()) timer_.startRepeating(kPollInterval, [this] { pollTick(); });
}

void MVWithdrawalsController::pollTick() {
    // queries_ counts the immediate query too: with kMaxQueries 5, four ticks query and the fifth
    // tick ends the poll, five queries in all.
    if (queries_ >= kMaxQueries) {
        endPoll();
        return;
    }
    queryWithDrawStatus();
}

void MVWithdrawalsController::queryWithDrawStatus() {
    // No followed order, nothing to ask.
    if (orderId_.empty()) return;
    ++queries_;
    const std::string id = orderId_;
    MVTradeTool::postQueryWithDrawStatusWithParam(
        {{"id", id}},
        kit::weakBind(this, [id](MVWithdrawalsController& s, const ZTHTTPClient::OperationPtr&,
                                 const kit::Json& reply) { s.statusAnswered(id, reply); }),
        kit::weakBind(&MVWithdrawalsController::releaseIndicator, this));
}

void MVWithdrawalsController::statusAnswered(const std::string& id, const kit::Json& reply) {
    // A late answer about an order no longer followed says nothing of this one.
    if (id != orderId_ || !timer_.isPending()) return;
    releaseIndicator();
    // A true "data" means the cancel settled; anything else leaves the poll running.
    if (kit::boolValue(kit::valueForKey(reply, "data"))) endPoll();
}

void MVWithdrawalsController::endPoll() {
    timer_.cancel();
    releaseIndicator();
    // The list is reloaded also when kMaxQueries pass without a true answer.
    refreshData();
}

void MVWithdrawalsController::releaseIndicator() {
    // The indicator is hidden at most once per acceptance.
    if (!holdsIndicator_) return;
    holdsIndicator_ = false;
    Service::hideWaitingProgressView();
}

// --- rows -------------------------------------------------------------------------------

std::shared_ptr<kit::TableViewCell> MVWithdrawalsController::cellForRowAtIndexPath(kit::TableView& tableView,
                                                                                   kit::IndexPath indexPath) {
    auto cell = MVWithdrawalsCell::cellWithTableView(tableView);
    cell->setDelegate(kit::weakOf(this));
    // The delegate is set on every dequeue, so reused cells always report to this screen.
    cell->setCallBackPageModel(withdrawalsArray_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

double MVWithdrawalsController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(151); }

void MVWithdrawalsController::didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) {
    // Selecting a row only clears the selection; cancelling is done by the row's button.
    tableView.deselectRowAtIndexPath(indexPath, true);
}
