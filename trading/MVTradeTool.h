#pragma once
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Json.h"

// Endpoint wrapper of the trading service and of the money endpoints under "trade/".
class MVTradeTool {
public:
    using Success = ZTHTTPClient::Success;
    using Failure = ZTHTTPClient::Failure;

    // GET trade/recharge: the recharge entry (next_step and the recharge data). Gated.
    static void getTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError);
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
