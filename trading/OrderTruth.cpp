/*
 * Decides whether an order or a cancel that got no reply took effect, reading the day's order list
 * and the cancel list, and registers both kinds of request with PendingRequests. placing stores
 * the order's terms together with today's orders as they were listed before sending. When a later
 * reply to one of the reads below arrives, the road's find or judge holds it against those stored
 * terms. Orders match by stock, side, price and count, and must not have been listed before. A
 * cancel is judged by the order's status in the cancel list.
 */
#include "trading/OrderTruth.h"

#include <ctime>
#include <tuple>

#include "kit/foundation/Clock.h"
#include "kit/foundation/Values.h"
#include "trading/MVTradeTool.h"
#include "wallet/WalletTruth.h"

namespace OrderTruth {

namespace {

using RecordTruth::text;

// Where an order whose outcome the day's lists cannot tell is looked for.
constexpr const char* kHistory = "历史委托、成交";

// What tells one order from another: its id, else its number, else its stamp and terms.
const RecordTruth::Identity& orderIdentity() {
    static const RecordTruth::Identity identity{{"id", "entrustNo"},
                                                {"stockCode", "type", "entrustPrice", "entrustShares"}};
    return identity;
}

// The order the terms kept describe.
Order orderOf(const kit::Json& terms, const kit::Json& before) {
    // Reads back the keys placing writes; stockName stays empty because matching never needs it.
    Order order;
    order.stockCode = text(terms, "stockCode");
    order.buying = kit::boolValue(kit::valueForKey(terms, "buying"));
    order.price = kit::Decimal::parse(text(terms, "price"));
    order.shares = kit::integerValue(kit::valueForKey(terms, "shares"));
    order.listedBefore = RecordTruth::listedFrom(before);
    return order;
}

// The stock as a person knows it: its name, else its code.
std::string nameOf(const kit::Json& terms) {
    const std::string name = text(terms, "stockName");
    return name.empty() ? text(terms, "stockCode") : name;
}

}  // namespace

RecordTruth::Listed listed(const kit::Json& todaysOrders) {
    return RecordTruth::listed(todaysOrders, orderIdentity());
}

std::vector<kit::Json> placed(const kit::Json& todaysOrders, const Order& order) {
    std::vector<kit::Json> found;
    if (!todaysOrders.is_array()) return found;
    for (const auto& record : todaysOrders) {
        // Anything but 1 is a sell.
        const bool buy = kit::integerValue(kit::valueForKey(record, "type")) == 1;
        if (text(record, "stockCode") != order.stockCode || buy != order.buying) continue;
        // Prices are compared as decimals, so "10.5" in the list matches the stored "10.50".
        if (kit::Decimal::parse(text(record, "entrustPrice")) != order.price) continue;
        if (kit::integerValue(kit::valueForKey(record, "entrustShares")) != order.shares) continue;
        // This drops orders that were already listed before the press, so an older order with the
        // same terms is not taken for it.
        if (!RecordTruth::mayBeThePress(record, order.listedBefore, orderIdentity())) continue;
        found.push_back(record);
    }
    return found;
}

bool todayShows(long long sentAtWallMillis) {
    // Two moments are the same day when their local calendar year and day of year agree; a send
    // just before midnight no longer shows after it.
    const auto dayOf = [](long long millis) {
        const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
        std::tm local{};
        localtime_r(&seconds, &local);
        return std::tuple(local.tm_year, local.tm_yday);
    };
    return dayOf(sentAtWallMillis) == dayOf(kit::wallClockMillis());
}

PendingRequests::Request placing(const Order& order, const kit::Json& todaysBefore) {
    // The price goes in as two-decimal text, and orderOf parses it back the same way.
    return {kOrderRoad,
            {{"stockCode", order.stockCode},
             {"stockName", order.stockName},
             {"buying", order.buying},
             {"price", order.price.toString(2)},
             {"shares", order.shares}},
            RecordTruth::toJson(listed(todaysBefore))};
}

bool cancelTaken(const kit::Json& cancellable, const std::string& entrustNo) {
    if (!cancellable.is_array()) return false;
    for (const auto& record : cancellable) {
        // The first record with that number decides; later duplicates are not looked at.
        if (text(record, "entrustNo") != entrustNo) continue;
        // 3-4 being cancelled, 5-6 cancelled.
        const long long status = kit::integerValue(kit::valueForKey(record, "status"));
        return status >= 3 && status <= 6;
    }
    // An order the list no longer offers counts as taken, and an empty list takes every cancel.
    return true;
}

PendingRequests::Request cancelling(const std::string& entrustNo, const std::string& stockName) {
    return {kCancelRoad, {{"entrustNo", entrustNo}, {"stockName", stockName}}};
}

std::string cancelSubject(const std::string& entrustNo) { return "order-cancel:" + entrustNo; }

void addRoads() {
    using Judgement = std::optional<PendingRequests::Judgement>;
    using Verdict = PendingRequests::Verdict;
    PendingRequests::addRoad(
        {.name = kOrderRoad,
         .read = [](const kit::Json&) { MVTradeTool::readEntrustsToday(nullptr, nullptr); },
         .find = [](const kit::Json& terms, const kit::Json& before, const std::string& path, const kit::Json& asked,
                    const kit::Json& reply) -> std::optional<PendingRequests::Records> {
             // Today's orders as their own screen opens on them.
             if (path != MVTradeTool::kEntrustsTodayPath || kit::integerValue(kit::valueForKey(asked, "page")) != 0)
                 return std::nullopt;
             // A list that is not there tells nothing; read in place, as every
             // reply is read for each request in doubt.
             const kit::Json* todays = kit::memberAt(reply, "data");
             // nullopt means the reply tells nothing. A returned list, even an empty one, means
             // the orders were read.
             if (!todays || !todays->is_array()) return std::nullopt;
             return placed(*todays, orderOf(terms, before));
         },
         .describe = [](const kit::Json& terms) {
             return std::string(kit::boolValue(kit::valueForKey(terms, "buying")) ? "委托买入" : "委托卖出") +
                    nameOf(terms) + text(terms, "shares") + "股";
         },
         .found = WalletTruth::refreshAccount,
         // Another stock, side, price or count is never taken for it.
         .confusable = [](const kit::Json& a, const kit::Json& b) {
             // Both sides are read without a prior list, since only the four terms are compared.
             const Order x = orderOf(a, nullptr);
             const Order y = orderOf(b, nullptr);
             return x.stockCode == y.stockCode && x.buying == y.buying && x.price == y.price && x.shares == y.shares;
         },
         .shows = todayShows,
         .whereToLook = kHistory});
    PendingRequests::addRoad(
        {.name = kCancelRoad,
         .read = [](const kit::Json&) { MVTradeTool::readCallBackPage(nullptr, nullptr); },
         .judge = [](const kit::Json& terms, const kit::Json&, const std::string& path, const kit::Json&,
                     const kit::Json& reply) -> Judgement {
             if (path != MVTradeTool::kCallBackPagePath) return std::nullopt;
             const kit::Json cancellable = kit::valueForKey(reply, "data");
             if (!cancellable.is_array()) return std::nullopt;
             // Not offered or in status 3 to 6 gives Done; any other status gives NotDone, and the
             // reply travels with the verdict.
             const bool taken = cancelTaken(cancellable, text(terms, "entrustNo"));
             return PendingRequests::Judgement{taken ? Verdict::Done : Verdict::NotDone, reply};
         },
         .describe = [](const kit::Json& terms) {
             const std::string name = nameOf(terms);
             // Without a stock name or code, the text is the bare "撤单".
             return name.empty() ? std::string("撤单") : "撤单（" + name + "）";
         },
         .found = WalletTruth::refreshAccount,
         .shows = todayShows,
         .whereToLook = kHistory});
}

}  // namespace OrderTruth
