#pragma once
#include <functional>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace standin {

// A user's loans as the desk lists them (totalBorrowMoney and the loans' records), by token.
using DemoLoanBook = std::function<kit::Json(const std::string& token)>;

// The financing desk: loan terms with leverage tiers, loans on a deposit, their
// interest, cancelling, renewing and repaying, the warning lines and the home
// overview. The loans are kept on the accounts. Returns the desk's book, which
// lives as long as the server's routes.
DemoLoanBook registerDemoLoans(DemoService& service);
// The days from `now` to `due` as the calendar counts them (in local time, as
// the loan cards show dates): due the day after tomorrow is 2, whatever the hour.
long long demoDaysLeft(long long due, long long now);
// A recharge has brought `arrived` into the account. Tied to a loan waiting for
// its money, it is held for that loan, which is lent (the interest taken, the
// rest of what arrived free to spend) once `arrivedForLoan`, all its recharges
// have brought, covers margin and interest. Any other recharge is cash to
// spend. True when the loan was lent.
bool creditDemoRecharge(DemoService::Account& account, const std::string& loanId, const kit::Decimal& arrived,
                        const kit::Decimal& arrivedForLoan, long long at);
// Where an account stands against its warning and close-out lines: the warning
// screen's data and the margin to add, from the account's funds and its loans.
void registerDemoWarning(DemoService& service, DemoLoanBook book);
// The market: the shipped stocks priced by standin/DemoPrices.h, the order
// book around the price, positions, today's orders and deals. A buy at or above
// the best ask, a sell at or below the best bid, deals at once at its own
// price; other orders wait, holding their money or shares, until the price
// reaches them; prices outside the day's ±10 % band are refused, and so is
// every order in a stock whose trading is suspended. Shares bought today are
// sold from the next day on. The first order of a session carries the
// six-digit trade password (12000 without it, 12002 when it is wrong).
void registerDemoMarket(DemoService& service);
// The message centre: system and activity pages, the unread count, read marks.
void registerDemoMessages(DemoService& service);
// The remote notification that announces system message n (1 the newest), its
// record as JSON text, as the push service delivers it.
kit::Json demoMessagePush(int n);
// The orders a showcase account placed on the day of `at` before it was
// made, one in each status the lists show, with their deals in its holdings
// and cash (standin/DemoToday.cpp); a forced close-out only when it stands
// under its close-out line.
void furnishDemoDay(DemoService::Account& account, long long at, bool underCloseLine);
// `shares` more of the order change hands at `price`: the cash and the
// holding move, the order is dealt (in part: 7, whole: 8) and its deal recorded.
void dealDemoOrder(DemoService::Account& account, kit::Json& order, const kit::Decimal& price, long long shares,
                   long long at);
// The remote notification that announces a deal of a showcase account's day:
// the n-th of its orders dealt (taken round), its record as JSON text.
kit::Json demoOrderPush(int n);

}  // namespace standin

namespace standin {

// Today's orders of the user with that token, settled by the market, handed
// to `use`, what it changes of them kept; false, without calling `use`, when
// the token has no account.
using DemoOrderBook =
    std::function<bool(const std::string& token, const std::function<void(kit::Json& orders)>& use)>;
// Cancelling: the pending orders of the day; a cancel taken is confirmed at
// the next look at the account's orders or figures (the status query is one),
// and its order then holds nothing; forced close-outs are refused.
void registerDemoOrders(DemoService& service, DemoOrderBook orders);

}  // namespace standin
