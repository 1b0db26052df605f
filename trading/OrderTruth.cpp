#include "trading/OrderTruth.h"

#include "kit/foundation/Values.h"
#include "trading/MVTradeTool.h"

namespace OrderTruth {

namespace {

std::string text(const kit::Json& record, const char* key) {
    const kit::Json value = kit::valueForKey(record, key);
    return kit::isEmptyValue(value) ? std::string() : kit::textOfValue(value);
}

// What tells one order from another: its id, else its number, else its stamp and terms.
const RecordTruth::Identity& orderIdentity() {
    static const RecordTruth::Identity identity{{"id", "entrustNo"},
                                                {"stockCode", "type", "entrustPrice", "entrustShares"}};
    return identity;
}

}  // namespace

RecordTruth::Listed listed(const kit::Json& todaysOrders) {
    return RecordTruth::listed(todaysOrders, orderIdentity());
}

kit::Json placed(const kit::Json& todaysOrders, const Order& order) {
    if (!todaysOrders.is_array()) return nullptr;
    for (const auto& record : todaysOrders) {
        // Anything but 1 is a sell.
        const bool buy = kit::integerValue(kit::valueForKey(record, "type")) == 1;
        if (text(record, "stockCode") != order.stockCode || buy != order.buying) continue;
        if (kit::Decimal::parse(text(record, "entrustPrice")) != order.price) continue;
        if (kit::integerValue(kit::valueForKey(record, "entrustShares")) != order.shares) continue;
        if (!RecordTruth::mayBeThePress(record, order.listedBefore, orderIdentity())) continue;
        return record;
    }
    return nullptr;
}

InFlight::Check placedCheck(Order order) {
    return [order = std::move(order)](const InFlight::Answer& answer) {
        MVTradeTool::readEntrustsToday(
            [order, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                // A list that is not there tells nothing.
                const kit::Json todays = kit::valueForKey(reply, "data");
                if (!todays.is_array()) return;
                const kit::Json found = placed(todays, order);
                answer(found.is_null() ? InFlight::Verdict::NotDone : InFlight::Verdict::Done, found);
            },
            nullptr);
    };
}

bool cancelTaken(const kit::Json& cancellable, const std::string& entrustNo) {
    if (!cancellable.is_array()) return false;
    for (const auto& record : cancellable) {
        if (text(record, "entrustNo") != entrustNo) continue;
        // 3-4 being cancelled, 5-6 cancelled.
        const long long status = kit::integerValue(kit::valueForKey(record, "status"));
        return status >= 3 && status <= 6;
    }
    return true;
}

InFlight::Check cancelCheck(std::string entrustNo) {
    return [entrustNo = std::move(entrustNo)](const InFlight::Answer& answer) {
        MVTradeTool::readCallBackPage(
            [entrustNo, answer](const ZTHTTPClient::OperationPtr&, const kit::Json& reply) {
                const kit::Json cancellable = kit::valueForKey(reply, "data");
                if (!cancellable.is_array()) return;
                const bool taken = cancelTaken(cancellable, entrustNo);
                answer(taken ? InFlight::Verdict::Done : InFlight::Verdict::NotDone, reply);
            },
            nullptr);
    };
}

std::string cancelSubject(const std::string& entrustNo) { return "order-cancel:" + entrustNo; }

}  // namespace OrderTruth
