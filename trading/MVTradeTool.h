#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the trading service and of the money endpoints under "trade/".
class MVTradeTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // The service paths whose replies also tell what became of a request
    // whose reply was lost: one spelling, for the call and for the check.
    static constexpr const char* kEntrustsTodayPath = "entrustsToday";
    static constexpr const char* kCallBackPagePath = "callBackPage";
    static constexpr const char* kOrderStatusPath = "trade/query_order_status";
    static constexpr const char* kRechargePath = "trade/recharge";

    // GET fryPage: the account summary and positions. Cached "FryPage", no indicator.
    static void getFryPageWithParam(const kit::Json& param, Success success, Failure andError);
    // GET buyPage: the usable amount. Cached "BuyPage".
    static void getBuyPageWithParam(const kit::Json& param, Success success, Failure andError);
    // POST entrust/createBuy (stockCode, entrustShares, entrustPrice, tradePassword). Ungated.
    static void postCreatBuyWithParam(const kit::Json& param, Success success, Failure andError);
    // POST entrust/createSell, as buying. Ungated.
    static void postCreatSellWithParam(const kit::Json& param, Success success, Failure andError);
    // POST entrust/queryEntrustNo. Gated, silent.
    static void postQueryEntrustNoWithParam(const kit::Json& param, Success success, Failure andError);
    // GET holding: the holdings that can be sold. Cached "Holding".
    static void getHoldingWithParam(const kit::Json& param, Success success, Failure andError);
    // GET callBackPage: the orders that can be cancelled. Cached "CallBackPage".
    static void getCallBackPageWithParam(const kit::Json& param, Success success, Failure andError);
    // POST entrust/createCancel (tradeEntrustNo). Gated; the indicator stays up for the poll.
    static void postCreateCancelWithParam(const kit::Json& param, Success success, Failure andError);
    // POST entrust/queryWithDrawStatus (id). Gated, silent.
    static void postQueryWithDrawStatusWithParam(const kit::Json& param, Success success, Failure andError);
    // GET detailsToday (page). Cached "DetailsToday".
    static void getDetailsTodayWithParam(const kit::Json& param, Success success, Failure andError);
    // GET entrustsToday (page). Cached "EntrustsToday".
    static void getEntrustsTodayWithParam(const kit::Json& param, Success success, Failure andError);
    // The same two lists read fresh: silent, never from or into the store (what
    // tells whether an order or a cancel that got no reply went through).
    // Today's orders are read from the page the list shows, the first.
    static void readEntrustsToday(Success success, Failure andError);
    static void readCallBackPage(Success success, Failure andError);
    // GET warnInfo: the warning and close-out lines. Gated.
    static void getWarnInfoWithParam(const kit::Json& param, Success success, Failure andError);
    // GET timelyInfo/timelyOrderForm?stockCode=<code>: the order book. Forwarded, no indicator.
    static void getTimelyInfoWithStockCode(const kit::Json& stockCode, Success success, Failure andError);
    // GET stockDetailPage?stockCode=<param stockCode>: one position; nothing else is sent. Gated.
    static void getStockDetailWithRequestWithParam(const kit::Json& param, Success success, Failure andError);

    // GET trade/recharge: the recharge entry (next_step and the recharge data). Gated.
    static void getTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError);
    // The same entry read quietly (what tells whether a card binding that got
    // no reply went through): gated, silent.
    static void readTradeRecharge(Success success, Failure andError);
    // POST trade/recharge ("amount", "loanId"): creates a recharge order. Ungated.
    static void postTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError);
    // POST trade/verify_recharge ("code", "orderId", "tradePassword"). Forwarded; the
    // indicator stays up on success.
    static void postVerifyRechargeWithParam(const kit::Json& param, Success success, Failure andError);
    // GET (not POST) trade/query_order_status ("orderId"). Gated, silent.
    static void postQueryOrderStatusWithParam(const kit::Json& param, Success success, Failure andError);
    // GET trade/show_withdraw: the withdrawal data. Gated.
    static void getShowWithdrawInfoWithParam(const kit::Json& param, Success success, Failure andError);
    // POST trade/withdraw ("amount", "tradePass"). Ungated.
    static void postVerfyWithdrawCodeWithParam(const kit::Json& param, Success success, Failure andError);

    // What an order-status reply's data.trade_status says.
    enum class OrderStatus { Succeeded, Failed, Pending };
    static OrderStatus orderStatusFromReply(const kit::Json& reply);
};
