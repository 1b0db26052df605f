/*
 * Gives PendingRequests three roads for wallet requests whose reply was lost. A withdrawal is
 * settled by a new matching record on the first records page. A recharge confirmation is settled
 * by the order status, and a card binding by whether the account's next step still asks for a
 * card. Each road's read sends the query, and its find or judge callback examines the reply. A
 * settled request refreshes the account.
 */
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
    // The identity leaves out the status, so a record whose review status changes still matches
    // its earlier listing.
    static const RecordTruth::Identity identity{{"id"}, {"tradeType", "money", "bankCardTailNumber"}};
    return identity;
}

using RecordTruth::text;

// Where a movement never found is looked for.
constexpr const char* kRecordsScreen = "充值提现记录";

// The first page of the records: what the records screen opens on and what a withdrawal reads first.
const std::string& recordsPage() {
    // The path is built once, on first use, and compared as a string with every reply's path.
    static const std::string path = MVUserTool::walletRecordsPath(1);
    return path;
}

std::optional<PendingRequests::Records> findWithdrawals(const kit::Json& terms, const kit::Json& before,
                                                        const std::string& path, const kit::Json& reply) {
    // Only replies to the first records page count; other pages give nothing.
    if (path != recordsPage()) return std::nullopt;
    // A page that is not there tells nothing.
    const kit::Json* records = recordsOf(reply);
    if (!records) return std::nullopt;
    const Movement movement{.tradeType = kWithdrawal,
                            .amount = kit::Decimal::parse(text(terms, "amount")),
                            .listedBefore = RecordTruth::listedFrom(before)};
    return recordsOf(*records, movement);
}

Judgement judgeConfirmation(const kit::Json& terms, const std::string& path, const kit::Json& asked,
                            const kit::Json& reply) {
    // Only an order-status reply about this very order counts; a query about another order is
    // ignored.
    if (path != MVTradeTool::kOrderStatusPath || text(asked, "orderId") != text(terms, "orderId")) return std::nullopt;
    const kit::Json status = kit::valueForKey(kit::valueForKey(reply, "data"), "trade_status");
    if (kit::isEmptyValue(status)) return std::nullopt;
    const long long code = kit::integerValue(status);
    // trade_status 0 means still waiting for payment, and 1 through 6 mean taken. Any other value,
    // or a missing status, leaves the request undecided.
    if (code == 0) return PendingRequests::Judgement{Verdict::NotDone, reply};
    if (code >= 1 && code <= 6) return PendingRequests::Judgement{Verdict::Done, reply};
    return std::nullopt;
}

Judgement judgeBinding(const std::string& path, const kit::Json& reply) {
    // Only a successful reply to the recharge path is evidence; a failed one says nothing about
    // the binding.
    if (path != MVTradeTool::kRechargePath || !MVToolSupport::isSuccess(reply)) return std::nullopt;
    // A next step that is still the bank card means the binding did not take; any other step means
    // it did.
    const bool lacksCard = CompletionChain::nextStep(reply) == CompletionChain::bankCard;
    return PendingRequests::Judgement{lacksCard ? Verdict::NotDone : Verdict::Done, reply};
}

}  // namespace

RecordTruth::Listed listed(const kit::Json& records) { return RecordTruth::listed(records, recordIdentity()); }

std::vector<kit::Json> recordsOf(const kit::Json& records, const Movement& movement) {
    std::vector<kit::Json> found;
    // A page that is not an array gives an empty list.
    if (!records.is_array()) return found;
    for (const auto& record : records) {
        if (kit::integerValue(kit::valueForKey(record, "tradeType")) != movement.tradeType) continue;
        if (kit::Decimal::fromJson(kit::valueForKey(record, "money")) != movement.amount) continue;
        // mayBeThePress applies the listed-before and stamp rules, so an older withdrawal of the
        // same sum is skipped.
        if (!RecordTruth::mayBeThePress(record, movement.listedBefore, recordIdentity())) continue;
        found.push_back(record);
    }
    return found;
}

const kit::Json* recordsOf(const kit::Json& reply) {
    const kit::Json* data = kit::memberAt(reply, "data");
    // Looks two levels down, at reply["data"]["data"], and accepts it only when it is an array.
    const kit::Json* records = data ? kit::memberAt(*data, "data") : nullptr;
    return records && records->is_array() ? records : nullptr;
}

PendingRequests::Request withdrawal(const kit::Decimal& amount, const kit::Json& recordsBefore) {
    // The amount goes out with two decimals, so 1200.5 becomes "1200.50". The records as they
    // stood are kept with it for find to compare against.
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
         .find = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json&,
                    const kit::Json& reply) { return findWithdrawals(terms, before, path, reply); },
         .describe = [](const kit::Json& terms) { return "提现" + text(terms, "amount") + "元"; },
         .found = refreshAccount,
         .whereToLook = kRecordsScreen});
    PendingRequests::addRoad(
        {.name = kRechargeConfirmationRoad,
         .read =
             [](const kit::Json& terms) {
                 MVTradeTool::postQueryOrderStatusWithParam({{"orderId", text(terms, "orderId")}}, nullptr, nullptr);
             },
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json& asked,
                     const kit::Json& reply) { return judgeConfirmation(terms, path, asked, reply); },
         .describe = [](const kit::Json& terms) { return "充值" + text(terms, "amount") + "元"; },
         .found = refreshAccount,
         .readKey = [](const kit::Json& terms) { return text(terms, "orderId"); },
         .whereToLook = kRecordsScreen});
    // The binding is read through the recharge query, whose reply judgeBinding examines. The user
    // is sent to the account page rather than the records screen.
    PendingRequests::addRoad(
        {.name = kCardBindingRoad,
         .read = [](const kit::Json&) { MVTradeTool::readTradeRecharge(nullptr, nullptr); },
         .judge = [](const kit::Json&, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) { return judgeBinding(path, reply); },
         .describe = [](const kit::Json&) { return std::string("绑定银行卡"); },
         .found = refreshAccount,
         .whereToLook = "我的账户"});
}

}  // namespace WalletTruth
