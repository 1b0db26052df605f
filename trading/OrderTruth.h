#pragma once
#include <string>

#include "app/InFlight.h"
#include "app/RecordTruth.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether an order or a cancel that got no reply went through:
// today's orders and the list of orders that can still be cancelled.
namespace OrderTruth {

// An order as it was sent, and what today's orders listed just before it left.
struct Order {
    std::string stockCode;
    bool buying = true;
    kit::Decimal price;
    long long shares = 0;
    RecordTruth::Listed listedBefore;
};

// The orders of a list of today's orders, each by what tells it from the others.
RecordTruth::Listed listed(const kit::Json& todaysOrders);
// The order of today's orders (a list of records) that is this one: of that
// stock, side, price and count, and not listed before it (by its number;
// one without a number also stamped no earlier than the newest order listed
// then); null when none. An older order of the same terms is never taken for it.
kit::Json placed(const kit::Json& todaysOrders, const Order& order);
// Reads today's orders where their list shows them: Done with the order
// found, else NotDone; a reply without the list answers nothing.
InFlight::Check placedCheck(Order order);

// A cancel was taken when the cancel list (a list of records) no longer
// offers the order, or shows it being or having been cancelled.
bool cancelTaken(const kit::Json& cancellable, const std::string& entrustNo);
// Reads the cancel list: Done or NotDone, with the list's reply either way;
// a reply without the list answers nothing.
InFlight::Check cancelCheck(std::string entrustNo);

// The subject of the guards of one order's cancel.
std::string cancelSubject(const std::string& entrustNo);

}  // namespace OrderTruth
