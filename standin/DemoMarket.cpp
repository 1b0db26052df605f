/*
 * Simulates a stock market for signed-in accounts: order-book quotes, positions, fund figures, and
 * buy and sell orders, all priced from DemoService's current price for a code. One Market object
 * is shared by every route registered here. It keeps the tokens that have given their trade
 * password, and it settles an account's book before answering. Settling deals pending orders the
 * price has reached, confirms cancels already taken and drops orders from an earlier day. A new
 * order is checked for login, password, code, suspension, lot size, tick, daily limits, and funds
 * or shares, in that order. It is then appended and dealt at once when it crosses the spread. The
 * cancel desk in DemoOrders reaches the same orders through a callback that also settles first.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {
namespace {

using kit::Decimal;

// One price step. The best ask and bid sit one step on either side of the current price, so at
// 10.00 a buy at 10.01 or more deals at once and a buy at 10.00 waits.
const Decimal kTick = Decimal::parse("0.01");

// Order states as the order lists read them.
constexpr const char* kWaiting = "2";
// Set by the cancel desk; settle turns it into kCancelled once the order carries cancelAt.
constexpr const char* kCancelling = "3";
constexpr const char* kCancelled = "5";
// The reply to a new order says it was dealt only when the order's status has become this one.
constexpr const char* kDealt = "8";

// Waiting for its price: placed (0 to 2) or dealt in part (7).
bool waiting(const kit::Json& order) {
    // A missing status reads as empty and so counts as not waiting.
    const std::string status = order.value("status", "");
    return status == "0" || status == "1" || status == kWaiting || status == "7";
}

StubReply refuse(const std::string& message) { return StubReply::json(DemoService::reply(false, message)); }

// Codes starting with 6 go to one exchange and every other code to the other. The only caller
// rejects unknown codes first, so the code is never empty here.
std::string exchangeOf(const std::string& code) { return code[0] == '6' ? "上海A股" : "深圳A股"; }

struct Market {
    explicit Market(DemoService& d) : service(d) {}
    DemoService& service;
    // Once a token is in this set, later orders may leave the password empty. A wrong password
    // removes the token again.
    std::set<std::string> unlocked;  // tokens whose trade password was given

    // Linear search of the stock list. An unknown code gives an empty name, which callers treat as
    // no such stock.
    std::string nameOf(const std::string& code) const {
        for (const auto& row : service.stockList())
            if (row.value("c", "") == code) return row.value("n", "");
        return "";
    }
    Decimal bestAsk(const std::string& code) const { return service.price(code) + kTick; }
    Decimal bestBid(const std::string& code) const { return service.price(code) - kTick; }

    // Builds ten levels on each side, a cent apart from the match price. At a price of 10.00 the
    // first buy level is 9.99 for 300 shares and the first sell level is 10.01 for 500 shares. The
    // second buy level is (7 % 11) = 7, giving 1000 shares. Buy levels stop short of zero, so a
    // price of 0.05 has only four buy levels but ten sell levels.
    kit::Json pankou(const std::string& code) const {
        const Decimal price = service.price(code);
        kit::Json buy = kit::Json::array(), sell = kit::Json::array();
        for (int i = 0; i < 10; ++i) {
            const Decimal step = Decimal::fromUnits(i + 1, 2);
            if (price - step > Decimal())
                buy.push_back({{"price", (price - step).toString(2)}, {"volume", std::to_string(100 * (3 + 7 * i % 11))}});
            sell.push_back({{"price", (price + step).toString(2)}, {"volume", std::to_string(100 * (5 + 3 * i % 13))}});
        }
        return {{"buyPankou", buy}, {"sellPankou", sell}, {"match", price.toString(2)}};
    }

    // Example: 1000 shares costing 9500 in total at a price of 10.00 give a value of 10000, a
    // profit of 500, a cost per share of 9.50 and a ratio of 0.0526. Zero shares or a zero cost
    // give zero instead of dividing.
    kit::Json positionOf(const DemoService::Account& a, const DemoService::Holding& h) const {
        const Decimal price = service.price(h.code);
        const Decimal value = price * Decimal(h.shares);
        const Decimal profit = value - h.cost;
        const Decimal perShare = h.shares ? h.cost.divide(Decimal(h.shares), 2) : Decimal();
        const Decimal ratio = h.cost.isZero() ? Decimal() : profit.divide(h.cost, 4);
        const std::string free = std::to_string(service.sellable(a, h));
        return {{"stockCode", h.code},
                {"stockName", h.name},
                {"shares", std::to_string(h.shares)},
                {"availableShares", free},
                {"costPerShare", perShare.toString(2)},
                {"currentPrice", price.toString(2)},
                {"totalValue", value.toString(2)},
                {"profitMoney", profit.toString(2)},
                {"profitRate", ratio.toString(4)},
                {"profitRatio", ratio.toString(4)},
                {"accumulatedProfitMoney", profit.toString(2)},
                {"profitCostPerShare", perShare.toString(2)},
                {"closeTrading", demoSuspended(h.code)}};
    }
    kit::Json positions(const std::string& token) const {
        const auto a = service.account(token);
        kit::Json rows = kit::Json::array();
        for (const auto& h : a.holdings) rows.push_back(positionOf(a, h));
        return rows;
    }

    // Pending orders the price has reached are dealt at their own price; a
    // cancel taken (DemoOrders) is confirmed, and its order holds nothing more;
    // the orders and deals of an earlier day are gone (what was pending lapsed
    // with the day, and the money it held with it). True when anything changed.
    bool settle(const std::string& token) {
        return service.change(token, [&](DemoService::Account& a) { return settle(a); });
    }
    // Rows created before the start of today's market day are removed from both lists first, and a
    // shorter list counts as a change. Each order whose status is 3 and which carries cancelAt
    // then becomes cancelled. Each waiting order on a trading code deals its remaining shares at
    // its own limit when a buy reaches the best ask or a sell falls to the best bid.
    bool settle(DemoService::Account& a) {
        bool changed = false;
        const long long today = DemoService::dayStart(service.marketTime());
        for (kit::Json* list : {&a.orders, &a.deals}) {
            kit::Json kept = kit::Json::array();
            for (auto& row : *list)
                if (kit::integerValue(row.value("createdAt", kit::Json())) >= today) kept.push_back(row);
            changed = changed || kept.size() != list->size();
            *list = std::move(kept);
        }
        for (auto& o : a.orders) {
            // An order being cancelled, or just cancelled, is not waiting, so it cannot also deal
            // in the same pass.
            if (o.value("status", "") == kCancelling && o.contains("cancelAt")) {
                o["status"] = kCancelled;
                o["updatedAt"] = std::to_string(service.marketTime());
                changed = true;
            }
            const std::string code = o.value("stockCode", "");
            // Suspended codes keep their orders waiting until trading resumes.
            if (!waiting(o) || demoSuspended(code)) continue;
            const Decimal limit = Decimal::parse(o["entrustPrice"].get<std::string>());
            const bool buying = o["type"] == "1";
            if (buying ? limit >= bestAsk(code) : limit <= bestBid(code)) {
                // What is left to deal: for example, 500 entrusted with 200 already dealt gives
                // 300.
                const long long rest = kit::integerValue(o["entrustShares"]) - kit::integerValue(o["businessShares"]);
                dealDemoOrder(a, o, limit, rest, service.marketTime());
                changed = true;
            }
        }
        return changed;
    }

    // Null when the order may go on: the first order of a session carries the
    // six-digit trade password, which must match the user's when one is set.
    std::optional<StubReply> passwordRefusal(const std::string& token, const std::string& password) {
        // Replies carry DemoUsers' codes so the client can tell a missing password from a wrong
        // one.
        auto refuseWith = [](long long code, const char* message) {
            kit::Json reply = DemoService::reply(false, message);
            reply["code"] = code;
            return StubReply::json(reply);
        };
        // An empty password passes only for a token that gave a correct one earlier.
        if (password.empty()) {
            if (unlocked.count(token)) return std::nullopt;
            return refuseWith(DemoUsers::kCodeNeedsPassword, "请输入交易密码");
        }
        const bool sixDigits = password.size() == 6 &&
                               password.find_first_not_of("0123456789") == std::string::npos;
        const auto user = service.users().userWithToken(token);
        // When no user is found for the token, or the user has no trade password, any six digits
        // unlock. A string such as 12345a is refused either way.
        if (!sixDigits || (user && !user->tradePassword.empty() && !user->tradePassword.matches(password))) {
            unlocked.erase(token);
            return refuseWith(DemoUsers::kCodeWrongPassword, "交易密码错误，请重新输入");
        }
        unlocked.insert(token);
        return std::nullopt;
    }

    // A buy at or above the best ask, a sell at or below the best bid, is dealt
    // at once at its own price; any other order waits in the book for the
    // price, holding its money or its shares.
    StubReply order(const LoggedRequest& r, bool buying) {
        const std::string token = r.header("api_token");
        if (!service.hasAccount(token)) return refuse("请先登录");
        if (auto refusal = passwordRefusal(token, r.param("tradePassword"))) return *refusal;
        // Settled before the checks so that spendable money and sellable shares include anything
        // dealt since the last look.
        settle(token);
        const std::string code = r.param("stockCode");
        const std::string name = nameOf(code);
        const long long shares = kit::integerValue(r.param("entrustShares"));
        const Decimal price = Decimal::parse(r.param("entrustPrice"));
        if (name.empty()) return refuse("请输入正确的股票代码");
        if (demoSuspended(code)) return refuse(name + "停牌中，暂停交易");
        // Example: 150 shares is refused, while 100 and 200 pass.
        if (shares < 100 || shares % 100) return refuse("委托数量须为100股的整数倍");
        // A price with more than two decimals, such as 10.005, fails the floor comparison.
        if (price <= Decimal() || price.floor(2) != price) return refuse("请输入正确的委托价格");
        const Decimal up = demoLimitUp(code), down = demoLimitDown(code);
        if (price > up || price < down)
            return refuse("委托价格超出今日涨跌幅限制，" + name + "今日可委托价格为" + down.toString(2) + "至" +
                          up.toString(2) + "元");
        auto a = service.account(token);
        // Example: 200 shares at 10.00 need at least 2000 spendable.
        if (buying && DemoService::spendable(a) < price * Decimal(shares)) return refuse("可用资金不足");
        if (!buying) {
            long long free = 0;
            for (const auto& h : a.holdings)
                if (h.code == code) free = service.sellable(a, h);
            if (free < shares) return refuse("可卖数量不足");
        }
        // Numbered after the account's own, so a number is never given twice.
        long long highest = 5000;
        // With no orders the first id is 5001 and its entrustNo is E5001. Ids are compared as
        // integers, whatever form they are stored in.
        for (const auto& o : a.orders) highest = std::max(highest, kit::integerValue(o.value("id", kit::Json())));
        const std::string id = std::to_string(highest + 1);
        const long long at = service.marketTime();
        kit::Json order = {{"id", id},
                           {"stockCode", code},
                           {"stockName", name},
                           {"entrustNo", "E" + id},
                           {"entrustPrice", price.toString(2)},
                           {"type", buying ? "1" : "2"},
                           {"status", kWaiting},
                           {"entrustShares", std::to_string(shares)},
                           {"businessShares", "0"},
                           {"businessPrice", ""},
                           {"exchangeType", exchangeOf(code)},
                           {"isForced", false},
                           {"createdAt", std::to_string(at)},
                           {"updatedAt", std::to_string(at)}};
        // The order is appended and possibly dealt inside one change on the fresh account. It is
        // then copied back out so the reply can read the status the deal left.
        service.change(token, [&](DemoService::Account& placed) {
            placed.orders.push_back(order);
            if (buying ? price >= bestAsk(code) : price <= bestBid(code))
                dealDemoOrder(placed, placed.orders.back(), price, shares, at);
            order = placed.orders.back();
        });
        return StubReply::json(DemoService::reply(true, order["status"] == kDealt ? "委托成功，已成交" : "委托已提交",
                                                  {{"id", id}}));
    }
};

}  // namespace

void registerDemoMarket(DemoService& service) {
    auto market = std::make_shared<Market>(service);
    // What the price has dealt is kept at once, whichever screen's figures saw it.
    service.setMarketSettler([weak = std::weak_ptr<Market>(market)](const std::string& token) {
        // Routes hold the Market by shared_ptr, but this settler holds only a weak pointer, so it
        // does nothing once no route keeps the Market.
        if (auto m = weak.lock()) m->settle(token);
    });
    // Every signed-in answer of the market, with the book settled first.
    auto signedIn = [market](auto answer) {
        // Wraps an answer in the login check and a settle. Whatever the answer returns becomes the
        // data of a success reply.
        return [market, answer](const LoggedRequest& r) {
            const std::string token = r.header("api_token");
            if (!market->service.hasAccount(token)) return refuse("请先登录");
            market->settle(token);
            return StubReply::json(DemoService::reply(true, "", answer(token, r)));
        };
    };
    // Needs no login. Only a code with a name in the stock list gets a quote.
    service.route("GET", "timelyInfo/timelyOrderForm", [market](const LoggedRequest& r) {
        const std::string code = r.queryValue("stockCode");
        if (market->nameOf(code).empty()) return refuse("没有这只股票");
        market->service.look(code);
        return StubReply::json(DemoService::reply(true, "", market->pankou(code)));
    });
    service.route("GET", "fryPage", signedIn([market](const std::string& token, const LoggedRequest&) {
        const auto f = market->service.figures(token);
        return kit::Json{{"profit", f.profit.toString(2)},         {"availableMoney", f.available.toString(2)},
                         {"stockValue", f.stockValue.toString(2)}, {"frozenMoney", f.frozen.toString(2)},
                         {"stocks", market->positions(token)}};
    }));
    service.route("GET", "buyPage", signedIn([market](const std::string& token, const LoggedRequest&) {
        // Only the available money, sent as a plain number rather than a formatted string.
        return kit::Json(market->service.figures(token).available.toDouble());
    }));
    service.route("GET", "holding", signedIn([market](const std::string& token, const LoggedRequest&) {
        return market->positions(token);
    }));
    service.route("GET", "stockDetailPage", signedIn([market](const std::string& token, const LoggedRequest& r) {
        const auto a = market->service.account(token);
        for (const auto& h : a.holdings)
            if (h.code == r.queryValue("stockCode")) return market->positionOf(a, h);
        // A code the account does not hold gives null data in a success reply.
        return kit::Json();
    }));
    service.route("GET", "entrustsToday", signedIn([market](const std::string& token, const LoggedRequest&) {
        return market->service.account(token).orders;
    }));
    service.route("GET", "detailsToday", signedIn([market](const std::string& token, const LoggedRequest&) {
        return market->service.account(token).deals;
    }));
    for (const bool buying : {true, false})
        service.route("POST", buying ? "entrust/createBuy" : "entrust/createSell",
                      [market, buying](const LoggedRequest& r) { return market->order(r, buying); });
    // The cancel desk changes the day's orders; a cancelled order holds nothing.
    registerDemoOrders(service, [market](const std::string& token, const std::function<void(kit::Json&)>& use) {
        // Returns false only for an unknown token. The use callback edits a copy, and the
        // account's orders are replaced only when that copy differs. The settle's own changes
        // count as well.
        if (!market->service.hasAccount(token)) return false;
        market->service.change(token, [&](DemoService::Account& a) {
            bool changed = market->settle(a);
            kit::Json orders = a.orders;
            use(orders);
            if (orders != a.orders) {
                a.orders = std::move(orders);
                changed = true;
            }
            return changed;
        });
        return true;
    });
}

}  // namespace standin
