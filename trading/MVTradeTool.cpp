#include "trading/MVTradeTool.h"

#include "app/MVToolSupport.h"
#include "kit/foundation/Values.h"

namespace {
using M = MVToolSupport::Method;
using I = MVToolSupport::Indicator;
std::string tradeURL(const char* last) { return MVToolSupport::url(std::string("trade/") + last); }
}  // namespace

void MVTradeTool::getTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, tradeURL("recharge"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postTradeRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, tradeURL("recharge"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postVerifyRechargeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::forwarded(M::POST, tradeURL("verify_recharge"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postQueryOrderStatusWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, tradeURL("query_order_status"), param, std::move(success), std::move(andError),
                         I::Silent);
}

void MVTradeTool::getShowWithdrawInfoWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::gated(M::GET, tradeURL("show_withdraw"), param, std::move(success), std::move(andError));
}

void MVTradeTool::postVerfyWithdrawCodeWithParam(const kit::Json& param, Success success, Failure andError) {
    MVToolSupport::ungated(M::POST, tradeURL("withdraw"), param, std::move(success), std::move(andError));
}

MVTradeTool::OrderStatus MVTradeTool::orderStatusFromReply(const kit::Json& reply) {
    const long long status = kit::integerValue(kit::valueForKey(kit::valueForKey(reply, "data"), "trade_status"));
    if (status == 1 || status == 4 || status == 6) return OrderStatus::Succeeded;
    if (status == 2) return OrderStatus::Failed;
    return OrderStatus::Pending;
}
