#include "wallet/WalletTruth.h"

#include "account/CompletionChain.h"
#include "account/MVUserTool.h"
#include "app/MVToolSupport.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"
#include "trading/MVTradeTool.h"

namespace WalletTruth {

namespace {

using Judgement = std::optional<PendingRequests::Judgement>;
using Verdict = PendingRequests::Verdict;

const RecordTruth::Identity& recordIdentity() {
    static const RecordTruth::Identity identity{{"id"}, {"tradeType", "money", "bankCardTailNumber"}};
    return identity;
}

using RecordTruth::text;

// The first page of the records: what the records screen opens on and what a withdrawal reads first.
constexpr const char* kRecordsPage = "walletRecords?page=1";

Judgement judgeWithdrawal(const kit::Json& terms, const kit::Json& before, const std::string& path,
                          const kit::Json& reply) {
    if (path != kRecordsPage) return std::nullopt;
    // A page that is not there tells nothing.
    const kit::Json records = recordsOf(reply);
    if (!records.is_array()) return std::nullopt;
    const Movement movement{.tradeType = kWithdrawal,
                            .amount = kit::Decimal::parse(text(terms, "amount")),
                            .listedBefore = RecordTruth::listedFrom(before)};
    const kit::Json found = recordOf(records, movement);
    return PendingRequests::Judgement{found.is_null() ? Verdict::NotDone : Verdict::Done, found};
}

Judgement judgeConfirmation(const kit::Json& terms, const std::string& path, const kit::Json& asked,
                            const kit::Json& reply) {
    if (path != "trade/query_order_status" || text(asked, "orderId") != text(terms, "orderId")) return std::nullopt;
    const kit::Json status = kit::valueForKey(kit::valueForKey(reply, "data"), "trade_status");
    if (kit::isEmptyValue(status)) return std::nullopt;
    const long long code = kit::integerValue(status);
    if (code == 0) return PendingRequests::Judgement{Verdict::NotDone, reply};
    if (code >= 1 && code <= 6) return PendingRequests::Judgement{Verdict::Done, reply};
    return std::nullopt;
}

Judgement judgeBinding(const std::string& path, const kit::Json& reply) {
    if (path != "trade/recharge" || !MVToolSupport::isSuccess(reply)) return std::nullopt;
    const bool lacksCard = CompletionChain::nextStep(reply) == CompletionChain::bankCard;
    return PendingRequests::Judgement{lacksCard ? Verdict::NotDone : Verdict::Done, reply};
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

PendingRequests::Request withdrawal(const kit::Decimal& amount, const kit::Json& recordsBefore) {
    return {kWithdrawalRoad, {{"amount", amount.toString(2)}}, RecordTruth::toJson(listed(recordsBefore))};
}

PendingRequests::Request rechargeConfirmation(const std::string& orderId, const std::string& amount) {
    return {kRechargeConfirmationRoad, {{"orderId", orderId}, {"amount", amount}}};
}

PendingRequests::Request cardBinding() { return {kCardBindingRoad}; }

void refreshAccount() { kit::NotificationCenter::defaultCenter().post("refreshAccount"); }

void addRoads() {
    PendingRequests::addRoad(
        {.name = kWithdrawalRoad,
         .read = [](const kit::Json&) { MVUserTool::readWalletRecords(1, nullptr, nullptr); },
         .judge = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json&,
                     const kit::Json& reply) { return judgeWithdrawal(terms, before, path, reply); },
         .describe = [](const kit::Json& terms) { return "提现" + text(terms, "amount") + "元"; },
         .found = refreshAccount});
    PendingRequests::addRoad(
        {.name = kRechargeConfirmationRoad,
         .read =
             [](const kit::Json& terms) {
                 MVTradeTool::postQueryOrderStatusWithParam({{"orderId", text(terms, "orderId")}}, nullptr, nullptr);
             },
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json& asked,
                     const kit::Json& reply) { return judgeConfirmation(terms, path, asked, reply); },
         .describe = [](const kit::Json& terms) { return "充值" + text(terms, "amount") + "元"; },
         .found = refreshAccount});
    PendingRequests::addRoad(
        {.name = kCardBindingRoad,
         .read = [](const kit::Json&) { MVTradeTool::readTradeRecharge(nullptr, nullptr); },
         .judge = [](const kit::Json&, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) { return judgeBinding(path, reply); },
         .describe = [](const kit::Json&) { return std::string("银行卡绑定"); },
         .found = refreshAccount});
}

}  // namespace WalletTruth
