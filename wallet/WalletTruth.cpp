#include "wallet/WalletTruth.h"

#include "account/CompletionChain.h"
#include "account/MVUserTool.h"
#include "app/RecordTruth.h"
#include "kit/foundation/Values.h"
#include "trading/MVTradeTool.h"

namespace WalletTruth {

namespace {

const RecordTruth::Identity& recordIdentity() {
    static const RecordTruth::Identity identity{{"id"}, {"tradeType", "money", "bankCardTailNumber"}};
    return identity;
}

}  // namespace

RecordTruth::Listed listed(const kit::Json& records) { return RecordTruth::listed(records, recordIdentity()); }

kit::Json recordOf(const kit::Json& records, const Movement& movement) {
    if (!records.is_array()) return nullptr;
    for (const auto& record : records) {
        if (kit::integerValue(kit::valueForKey(record, "tradeType")) != movement.tradeType) continue;
        if (kit::Decimal::fromJson(kit::valueForKey(record, "money")) != movement.amount) continue;
        if (!RecordTruth::mayBeThePress(record, movement.listedBefore, recordIdentity())) continue;
        return record;
    }
    return nullptr;
}

kit::Json recordsOf(const kit::Json& reply) { return kit::valueForKey(kit::valueForKey(reply, "data"), "data"); }

InFlight::Check recorded(Movement movement) {
    return [movement = std::move(movement)](const InFlight::Answer& answer) {
        MVUserTool::readWalletRecords(
            1,
            [movement, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                // A page that is not there tells nothing.
                const kit::Json records = recordsOf(reply);
                if (!records.is_array()) return;
                const kit::Json found = recordOf(records, movement);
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
