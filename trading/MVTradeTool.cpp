/*
 * Each trading call hands one endpoint to one of four MVToolSupport helpers (cachedGet, gated,
 * ungated or forwarded), with the path made into a full URL by MVToolSupport::url. Cached reads
 * name a cache key and may pass CacheOptions; the other helpers take a method, an optional
 * indicator and, for the cancel, one extra flag. Parameters travel unchanged, except that two
 * calls build the stock code into the query string and send no body. orderStatusFromReply turns
 * the order-status reply into one of three outcomes.
 */
#include "trading/MVTradeTool.h"

#include "app/MVToolSupport.h"
#include "kit/foundation/Values.h"
#include "kit/net/FormEncoding.h"

namespace {
using M = MVToolSupport::Method;
using I = MVToolSupport::Indicator;
// Puts "trade/" before the name: tradeURL("withdraw") asks MVToolSupport::url for
// "trade/withdraw".
std::string tradeURL(const char* last) { return MVToolSupport::url(std::string("trade/") + last); }
// Default options with only the indicator changed to silent; only the fryPage read uses them.
MVToolSupport::CacheOptions silentCache() {
    MVToolSupport::CacheOptions options;
    options.indicator = I::Silent;
    return options;
}
}  // namespace

void MVTradeTool::getFryPageWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url("fryPage"), param, "FryPage", std::move(success), std::move(andError),
                             silentCache());
}

void MVTradeTool::getBuyPageWithParam(const kit::Json& param, Success success, Failure andError) {
    // No options argument, so the helper's default CacheOptions apply, unlike fryPage.
    MVToolSupport::cachedGet(MVToolSupport::url("buyPage"), param, "BuyPage", std::move(success), std::move(andError));
}

void MVTradeTool::postCreatBuyWithParam(const kit::Json& param, Success success, Failure andError) {
    // Orders go through ungated with the helper's default indicator; buy and sell differ only in
    // the path.
    MVToolSupport::ungated(M::POST, MVToolSupport::url("entrust/createBuy"), param, std::move(success),
                           std::move(andError));
}

void MVTradeTool::postCreatSellWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, MVToolSupport::url("entrust/createSell"), param, std::move(success),
                           std::move(andError));
}

void MVTradeTool::postQueryEntrustNoWithParam(const kit::Json& param, Success success, Failure andError) {
    // Silent, since this query runs without the user pressing anything.
    MVToolSupport::gated(M::POST, MVToolSupport::url("entrust/queryEntrustNo"), param, std::move(success),
                         std::move(andError), I::Silent);
}

void MVTradeTool::getHoldingWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url("holding"), param, "Holding", std::move(success), std::move(andError));
}

void MVTradeTool::getCallBackPageWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url(kCallBackPagePath), param, "CallBackPage", std::move(success),
                             std::move(andError));
}

void MVTradeTool::postCreateCancelWithParam(const kit::Json& param, Success success, Failure andError) {
    // Shown indicator and the extra true: after acceptance the controller takes over the indicator
    // and hides it itself with Service::hideWaitingProgressView.
    MVToolSupport::gated(M::POST, MVToolSupport::url("entrust/createCancel"), param, std::move(success),
                         std::move(andError), I::Shown, true);
}

void MVTradeTool::postQueryWithDrawStatusWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::POST, MVToolSupport::url("entrust/queryWithDrawStatus"), param, std::move(success),
                         std::move(andError), I::Silent);
}

void MVTradeTool::getDetailsTodayWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url("detailsToday"), param, "DetailsToday", std::move(success),
                             std::move(andError));
}

void MVTradeTool::getEntrustsTodayWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::cachedGet(MVToolSupport::url(kEntrustsTodayPath), param, "EntrustsToday", std::move(success),
                             std::move(andError));
}

namespace {
// Silent and not cached; the callers also pass an empty cache key, so these reads neither fill nor
// come from the stored lists.
MVToolSupport::CacheOptions fresh() {
    MVToolSupport::CacheOptions options;
    options.indicator = I::Silent;
    options.cached = false;
    return options;
}
}  // namespace

void MVTradeTool::readEntrustsToday(Success success, Failure andError) {
    // The page is fixed at 0, the first page, the one the list screen shows.
    MVToolSupport::cachedGet(MVToolSupport::url(kEntrustsTodayPath), {{"page", 0}}, "", std::move(success),
                             std::move(andError), fresh());
}

void MVTradeTool::readCallBackPage(Success success, Failure andError) {
    // No parameters, the same request the cancel screen sends for its list, only read fresh.
    MVToolSupport::cachedGet(MVToolSupport::url(kCallBackPagePath), nullptr, "", std::move(success), std::move(andError),
                             fresh());
}

void MVTradeTool::getWarnInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, MVToolSupport::url("warnInfo"), param, std::move(success), std::move(andError));
}

void MVTradeTool::getTimelyInfoWithStockCode(const kit::Json& stockCode, Success success, Failure andError) {
    // The code goes through kit::encodedValue before it is joined into the query; the body is
    // null, so nothing else is sent.
    MVToolSupport::forwarded(M::GET,
                             MVToolSupport::url("timelyInfo/timelyOrderForm?stockCode=" + kit::encodedValue(stockCode)),
                             nullptr, std::move(success), std::move(andError), I::Silent);
}

void MVTradeTool::getStockDetailWithRequestWithParam(const kit::Json& param, Success success, Failure andError) {
    // Only param's "stockCode" is used; every other key in param is dropped.
    MVToolSupport::gated(
        M::GET,
        MVToolSupport::url("stockDetailPage?stockCode=" + kit::encodedValue(kit::valueForKey(param, "stockCode"))),
        nullptr, std::move(success), std::move(andError));
}

void MVTradeTool::getTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, MVToolSupport::url(kRechargePath), param, std::move(success), std::move(andError));
}

void MVTradeTool::readTradeRecharge(Success success, Failure andError) {
    // Same path as getTradeRechargeWithParam, but without parameters and silent.
    MVToolSupport::gated(M::GET, MVToolSupport::url(kRechargePath), nullptr, std::move(success), std::move(andError), I::Silent);
}

void MVTradeTool::postTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, MVToolSupport::url(kRechargePath), param, std::move(success), std::move(andError));
}

void MVTradeTool::postVerifyRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    // Forwarded with the helper's default indicator, unlike the silent order-book read.
    MVToolSupport::forwarded(M::POST, tradeURL("verify_recharge"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postQueryOrderStatusWithParam(const kit::Json& param, Success success, Failure andError) {
    // Despite the name this is a GET: param goes with a GET request.
    MVToolSupport::gated(M::GET, MVToolSupport::url(kOrderStatusPath), param, std::move(success), std::move(andError),
                         I::Silent);
}

void MVTradeTool::getShowWithdrawInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, tradeURL("show_withdraw"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postVerfyWithdrawCodeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, tradeURL("withdraw"), param, std::move(success), std::move(andError));
}

MVTradeTool::OrderStatus MVTradeTool::orderStatusFromReply(const kit::Json& reply) {
    // Reads data.trade_status: 1, 4 and 6 are success, 2 is failure, and any other integer,
    // including whatever kit::integerValue yields for a missing or non-numeric field, stays
    // Pending; a status of 3 therefore keeps polling.
    const long long status = kit::integerValue(kit::valueForKey(kit::valueForKey(reply, "data"), "trade_status"));
    if (status == 1 || status == 4 || status == 6) return OrderStatus::Succeeded;
    if (status == 2) return OrderStatus::Failed;
    return OrderStatus::Pending;
}
