#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {
namespace {

using kit::Decimal;

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Position {
    std::string code, name;
    long long shares = 0;
    Decimal cost;  // money spent on what is held
};

struct Book {
    std::map<std::string, Position> positions;  // by code
    kit::Json orders = demoTodayOrders();
    kit::Json deals = demoTodayDeals();
};

struct Market {
    explicit Market(DemoService& d) : service(d) {}
    DemoService& service;
    std::mutex mutex;
    std::map<std::string, int> ticks;  // looks at each stock
    std::map<std::string, Book> books;  // by token
    std::set<std::string> unlocked;     // tokens whose trade password was given
    long long next = 5000;

    std::string nameOf(const std::string& code) const {
        for (const auto& row : service.stockList())
            if (row.value("c", "") == code) return row.value("n", "");
        return "";
    }
    // A base price from the code, drifting a cent a look within a 20-cent swing.
    Decimal priceOf(const std::string& code) {
        unsigned long long h = 1469598103934665603ULL;
        for (char ch : code) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
        const int step = ticks[code] % 40;
        const int swing = step < 20 ? step - 10 : 30 - step;
        return Decimal::fromUnits(300 + static_cast<long long>(h % 4700) * 10 + swing, 2);
    }
    Decimal look(const std::string& code) {
        ++ticks[code];
        return priceOf(code);
    }
    kit::Json positionOf(const Position& p) {
        const Decimal price = priceOf(p.code);
        const Decimal value = price * Decimal(p.shares);
        const Decimal profit = value - p.cost;
        const Decimal perShare = p.shares ? p.cost.divide(Decimal(p.shares), 2) : Decimal();
        const Decimal ratio = p.cost.isZero() ? Decimal() : profit.divide(p.cost, 4);
        return {{"stockCode", p.code},           {"stockName", p.name},
                {"shares", std::to_string(p.shares)}, {"availableShares", std::to_string(p.shares)},
                {"costPerShare", perShare.toString(2)}, {"currentPrice", price.toString(2)},
                {"totalValue", value.toString(2)},  {"profitMoney", profit.toString(2)},
                {"profitRate", ratio.toString()},   {"profitRatio", ratio.toString()},
                {"accumulatedProfitMoney", profit.toString(2)}, {"profitCostPerShare", perShare.toString(2)},
                {"closeTrading", false}};
    }
    Decimal stockValue(Book& b) {
        Decimal total;
        for (const auto& [code, p] : b.positions) total += priceOf(code) * Decimal(p.shares);
        return total;
    }
    void syncAccount(const std::string& token, Book& b, const Decimal& cashChange) {
        auto a = service.account(token);
        a.availableMoney = (Decimal::parse(a.availableMoney) + cashChange).toString(2);
        a.stockValue = stockValue(b).toString(2);
        Decimal cost;
        for (const auto& [code, p] : b.positions) cost += p.cost;
        a.profitMoney = (stockValue(b) - cost).toString(2);
        a.profitRate = cost.isZero() ? "0.0000" : (stockValue(b) - cost).divide(cost, 4).toString(4);
        service.addAccount(a);
    }

    // Null when the order may go on: the first order of a session carries the
    // six-digit trade password, which must match the user's when one is set.
    std::optional<StubReply> passwordRefusal(const std::string& token, const std::string& password) {
        auto refuse = [](long long code, const char* message) {
            kit::Json reply = DemoService::reply(false, message);
            reply["code"] = code;
            return StubReply::json(reply);
        };
        if (password.empty()) {
            if (unlocked.count(token)) return std::nullopt;
            return refuse(DemoUsers::kCodeNeedsPassword, "请输入交易密码");
        }
        const bool sixDigits = password.size() == 6 &&
                               password.find_first_not_of("0123456789") == std::string::npos;
        const auto user = service.users().userWithToken(token);
        if (!sixDigits || (user && !user->tradePassword.empty() && !user->tradePassword.matches(password))) {
            unlocked.erase(token);
            return refuse(DemoUsers::kCodeWrongPassword, "交易密码错误，请重新输入");
        }
        unlocked.insert(token);
        return std::nullopt;
    }

    StubReply order(const LoggedRequest& r, bool buying) {
        const std::string token = r.header("api_token");
        if (!service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
        if (auto refusal = passwordRefusal(token, r.param("tradePassword"))) return *refusal;
        const std::string code = r.param("stockCode");
        const std::string name = nameOf(code);
        const long long shares = kit::integerValue(r.param("entrustShares"));
        const Decimal price = Decimal::parse(r.param("entrustPrice"));
        if (name.empty()) return StubReply::json(DemoService::reply(false, "请输入正确的股票代码"));
        if (shares < 100 || shares % 100 || price <= Decimal()) return StubReply::json(DemoService::reply(false, "委托参数不正确"));
        Book& b = books[token];
        const Decimal money = price * Decimal(shares);
        if (buying && Decimal::parse(service.account(token).availableMoney) < money)
            return StubReply::json(DemoService::reply(false, "可用资金不足"));
        Position& p = b.positions[code];
        if (!buying && p.shares < shares) return StubReply::json(DemoService::reply(false, "可卖数量不足"));
        p.code = code;
        p.name = name;
        if (buying) {
            p.shares += shares;
            p.cost += money;
        } else {
            p.cost = p.cost - p.cost.divide(Decimal(p.shares), 6) * Decimal(shares);
            p.shares -= shares;
            if (!p.shares) b.positions.erase(code);
        }
        const std::string id = std::to_string(++next);
        const std::string at = std::to_string(nowMs());
        const std::string type = buying ? "1" : "2";
        b.orders.push_back({{"id", id}, {"stockCode", code}, {"stockName", name}, {"entrustNo", "E" + id},
                            {"entrustPrice", price.toString(2)}, {"type", type}, {"status", "8"},
                            {"entrustShares", std::to_string(shares)}, {"businessShares", std::to_string(shares)},
                            {"businessPrice", price.toString(2)}, {"isForced", false}, {"createdAt", at}});
        b.deals.push_back({{"id", "D" + id}, {"entrustId", id}, {"stockCode", code}, {"stockName", name},
                           {"entrustPrice", price.toString(2)}, {"type", type},
                           {"businessShares", std::to_string(shares)}, {"businessPrice", price.toString(2)},
                           {"businessMoney", money.toString(2)}, {"exchangeType", code[0] == '6' ? "上海A股" : "深圳A股"},
                           {"updatedAt", at}});
        syncAccount(token, b, buying ? -money : money);
        return StubReply::json(DemoService::reply(true, "委托成功", {{"id", id}}));
    }
};

}  // namespace

void registerDemoMarket(StubServer& server, DemoService& service) {
    auto market = std::make_shared<Market>(service);
    // Every signed-in answer of the market, under the market's lock.
    auto signedIn = [market](auto answer) {
        return [market, answer](const LoggedRequest& r) {
            std::lock_guard lock(market->mutex);
            const std::string token = r.header("api_token");
            if (!market->service.hasAccount(token)) return StubReply::json(DemoService::reply(false, "请先登录"));
            return StubReply::json(DemoService::reply(true, "", answer(token, market->books[token], r)));
        };
    };
    server.route("GET", "timelyInfo/timelyOrderForm", [market](const LoggedRequest& r) {
        std::lock_guard lock(market->mutex);
        const std::string code = r.queryValue("stockCode");
        if (market->nameOf(code).empty()) return StubReply::json(DemoService::reply(false, "没有这只股票"));
        const Decimal price = market->look(code);
        kit::Json buy = kit::Json::array(), sell = kit::Json::array();
        for (int i = 0; i < 10; ++i) {
            const Decimal step = Decimal::fromUnits(i + 1, 2);
            buy.push_back({{"price", (price - step).toString(2)}, {"volume", std::to_string(100 * (3 + 7 * i % 11))}});
            sell.push_back({{"price", (price + step).toString(2)}, {"volume", std::to_string(100 * (5 + 3 * i % 13))}});
        }
        return StubReply::json(
            DemoService::reply(true, "", {{"buyPankou", buy}, {"sellPankou", sell}, {"match", price.toString(2)}}));
    });
    server.route("GET", "fryPage", signedIn([market](const std::string& token, Book& b, const LoggedRequest&) {
        kit::Json stocks = kit::Json::array();
        for (const auto& [code, p] : b.positions) stocks.push_back(market->positionOf(p));
        const auto a = market->service.account(token);
        return kit::Json{{"profit", a.profitMoney}, {"availableMoney", a.availableMoney},
                         {"stockValue", market->stockValue(b).toString(2)}, {"frozenMoney", a.frozenMoney},
                         {"stocks", stocks}};
    }));
    server.route("GET", "buyPage", signedIn([market](const std::string& token, Book&, const LoggedRequest&) {
        return kit::Json(Decimal::parse(market->service.account(token).availableMoney).toDouble());
    }));
    server.route("GET", "holding", signedIn([market](const std::string&, Book& b, const LoggedRequest&) {
        kit::Json rows = kit::Json::array();
        for (const auto& [code, p] : b.positions) rows.push_back(market->positionOf(p));
        return rows;
    }));
    server.route("GET", "stockDetailPage", signedIn([market](const std::string&, Book& b, const LoggedRequest& r) {
        auto it = b.positions.find(r.queryValue("stockCode"));
        return it == b.positions.end() ? kit::Json() : market->positionOf(it->second);
    }));
    server.route("GET", "entrustsToday",
                 signedIn([](const std::string&, Book& b, const LoggedRequest&) { return b.orders; }));
    server.route("GET", "detailsToday",
                 signedIn([](const std::string&, Book& b, const LoggedRequest&) { return b.deals; }));
    server.route("POST", "entrust/createBuy", [market](const LoggedRequest& r) {
        std::lock_guard lock(market->mutex);
        return market->order(r, true);
    });
    server.route("POST", "entrust/createSell", [market](const LoggedRequest& r) {
        std::lock_guard lock(market->mutex);
        return market->order(r, false);
    });
    // Orders placed here fill at once; the pending ones live beside them in the book.
    registerDemoOrders(server, service, [market](const std::string& token, const std::function<void(kit::Json&)>& use) {
        std::lock_guard lock(market->mutex);
        if (!market->service.hasAccount(token)) return false;
        use(market->books[token].orders);
        return true;
    });
}

}  // namespace standin
