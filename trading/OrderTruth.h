#pragma once
#include <string>
#include <vector>

#include "app/PendingRequests.h"
#include "app/RecordTruth.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"

// What tells whether an order or a cancel that got no reply went through:
// today's orders and the list of orders that can still be cancelled.
namespace OrderTruth {

// The kinds of request.
inline constexpr const char* kOrderRoad = "order";
inline constexpr const char* kCancelRoad = "order-cancel";

// An order as it was sent, and what today's orders listed just before it left.
struct Order {
    std::string stockCode;
    std::string stockName;
    bool buying = true;
    kit::Decimal price;
    long long shares = 0;
    RecordTruth::Listed listedBefore;
};

// The orders of a list of today's orders, each by what tells it from the others.
RecordTruth::Listed listed(const kit::Json& todaysOrders);
// The orders of today's orders (a list of records) that may be orders of
// these terms: of that stock, side, price and count, and not listed before it
// (by its number; one without a number also stamped no earlier than the
// newest order listed then). An older order of the same terms is never taken for it.
std::vector<kit::Json> placed(const kit::Json& todaysOrders, const Order& order);
// An order about to leave, with today's orders as they stood just before (a
// list; null while the press has not read them).
PendingRequests::Request placing(const Order& order, const kit::Json& todaysBefore);
// Whether today's orders still show an order sent at that moment (on this
// machine's calendar): yesterday's are in the history alone.
bool todayShows(long long sentAtWallMillis);

// A cancel was taken when the cancel list (a list of records) no longer
// offers the order, or shows it being or having been cancelled.
bool cancelTaken(const kit::Json& cancellable, const std::string& entrustNo);
// A cancel of the order of that number (and stock, to name it) about to leave.
PendingRequests::Request cancelling(const std::string& entrustNo, const std::string& stockName);

// Tells the account's memory how to read these.
void addRoads();

// The subject of the guards of one order's cancel.
std::string cancelSubject(const std::string& entrustNo);

}  // namespace OrderTruth
