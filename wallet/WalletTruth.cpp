#include "wallet/WalletTruth.h"

#include "account/CompletionChain.h"
#include "account/MVUserTool.h"
#include "kit/foundation/Values.h"
#include "trading/MVTradeTool.h"

namespace WalletTruth {

kit::Json recordSince(const kit::Json& records, int tradeType, const kit::Decimal& amount, long long since) {
    if (!records.is_array()) return nullptr;
    for (const auto& record : records) {
        if (kit::integerValue(kit::valueForKey(record, "tradeType")) != tradeType) continue;
        if (kit::Decimal::fromJson(kit::valueForKey(record, "money")) != amount) continue;
        if (kit::integerValue(kit::valueForKey(record, "createdAt")) < since) continue;
        return record;
    }
    return nullptr;
}

InFlight::Check recorded(int tradeType, kit::Decimal amount, long long since) {
    return [tradeType, amount, since](const InFlight::Answer& answer) {
        MVUserTool::readWalletRecords(
            1,
            [tradeType, amount, since, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const kit::Json found =
                    recordSince(kit::valueForKey(kit::valueForKey(reply, "data"), "data"), tradeType, amount, since);
                answer(found.is_null() ? InFlight::Verdict::NotDone : InFlight::Verdict::Done, found);
            },
            nullptr);
    };
}

InFlight::Check orderTaken(std::string orderId) {
    return [orderId = std::move(orderId)](const InFlight::Answer& answer) {
        MVTradeTool::postQueryOrderStatusWithParam(
            {{"orderId", orderId}},
            [answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const kit::Json status = kit::valueForKey(kit::valueForKey(reply, "data"), "trade_status");
                if (kit::isEmptyValue(status)) return;
                const long long code = kit::integerValue(status);
                if (code == 0) answer(InFlight::Verdict::NotDone, reply);
                else if (code >= 1 && code <= 6) answer(InFlight::Verdict::Done, reply);
            },
            nullptr);
    };
}

InFlight::Check cardBound() {
    return [](const InFlight::Answer& answer) {
        MVTradeTool::readTradeRecharge(
            [answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const bool lacksCard = CompletionChain::nextStep(reply) == CompletionChain::bankCard;
                answer(lacksCard ? InFlight::Verdict::NotDone : InFlight::Verdict::Done, reply);
            },
            nullptr);
    };
}

}  // namespace WalletTruth
