#pragma once
#include <functional>
#include <string>

#include "kit/foundation/Json.h"
#include "standin/StubServer.h"

namespace standin {

class DemoService;

// A user's loans as the desk lists them (totalBorrowMoney and the loans' records), by token.
using DemoLoanBook = std::function<kit::Json(const std::string& token)>;

// The financing desk: loan terms with leverage tiers, loans on a deposit, their
// interest, cancelling and repaying, the warning lines and the home overview.
// Returns the desk's book, which lives as long as the server's routes.
DemoLoanBook registerDemoLoans(StubServer& server, DemoService& service);
// Where an account stands against its warning and close-out lines: the warning
// screen's data and the margin to add, from the account's funds and its loans.
void registerDemoWarning(StubServer& server, DemoService& service, DemoLoanBook book);
// The market: the shipped stocks priced by standin/DemoPrices.h, the order
// book around the price, positions, today's orders and deals. A buy at or above
// the best ask, a sell at or below the best bid, deals at once at its own
// price; other orders wait, holding their money or shares, until the price
// reaches them; prices outside the day's ±10 % band are refused. The first
// order of a session carries the six-digit trade password (12000 without it,
// 12002 when it is wrong).
void registerDemoMarket(StubServer& server, DemoService& service);
// The message centre: system and activity pages, the unread count, read marks.
void registerDemoMessages(StubServer& server, DemoService& service);
// The remote notification that announces system message n (1 the newest), its
// record as JSON text, as the push service delivers it.
kit::Json demoMessagePush(int n);
// Today's orders every account starts the day with, one in each status 0 to
// 9 at times of today's session, and the deals of those dealt.
kit::Json demoTodayOrders();
kit::Json demoTodayDeals();
// The remote notification that announces a deal of today's order: the n-th
// of those dealt (taken round), its record as JSON text.
kit::Json demoOrderPush(int n);

}  // namespace standin

namespace standin {

// Today's orders of the user with that token, handed to `use` under the
// market's lock; false, without calling `use`, when the token has no account.
using DemoOrderBook =
    std::function<bool(const std::string& token, const std::function<void(kit::Json& orders)>& use)>;
// Cancelling: pending orders kept in the market's book of today's orders (a
// few put there at a user's first look, one forced by the service), cancels
// confirmed after a few status queries, and one cancel never confirmed.
void registerDemoOrders(StubServer& server, DemoService& service, DemoOrderBook orders);

}  // namespace standin
