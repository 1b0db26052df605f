#include <algorithm>
#include <chrono>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"

namespace standin {
namespace {

using kit::Decimal;

constexpr long long kMinuteMs = 60'000;
constexpr long long kHourMs = 60 * kMinuteMs;

// How the price of an order of the day was chosen.
enum class Limit {
    Under,  // a buy 5 % under the previous close: more than the price wanders, so it waits all day
    Over,   // a sell 5 % over it, likewise
    Ask,    // the best ask when it was placed: dealt at once
    Close,  // the previous close
};

struct SeedOrder {
    const char* code;
    const char* name;
    const char* type;  // 1 buy, 2 sell
    int status;
    long long shares;
    long long dealt;  // shares dealt when it was placed
    Limit limit;
    int minute;  // minutes after the first order of the day, when the list is not drawn closer
    bool forced;
};

// One order in every status the lists show, in the order they were placed:
// waiting (0 to 2), being cancelled (3, 4: they hold until the exchange
// confirms), cancelled (5, 6), dealt in part (7: the book offered 500 at the
// ask, then trading in the stock stopped, so the rest waits), dealt (8) and
// refused by the exchange (9: more than the cash could pay). The sells name
// shares every standing held before today, so none sells what was bought
// today. A forced close-out of a suspended holding (it waits until trading
// resumes) only where the account stands under its close-out line.
constexpr SeedOrder kSeed[] = {
    {"000001", "平安银行", "1", 0, 500, 0, Limit::Under, 0, false},
    {"601318", "中国平安", "2", 1, 100, 0, Limit::Over, 6, false},
    {"601398", "工商银行", "1", 2, 500, 0, Limit::Under, 15, false},
    {"000002", "万科A", "1", 3, 300, 0, Limit::Under, 23, false},
    {"000333", "美的集团", "2", 4, 100, 0, Limit::Over, 37, false},
    {"002415", "海康威视", "1", 5, 100, 0, Limit::Under, 44, false},
    {"600036", "招商银行", "2", 6, 200, 0, Limit::Over, 60, false},
    {"000725", "京东方A", "1", 7, 1000, 500, Limit::Ask, 76, false},
    {"600036", "招商银行", "1", 8, 200, 200, Limit::Ask, 92, false},
    {"600519", "贵州茅台", "1", 9, 100, 0, Limit::Close, 103, false},
    {"600837", "海通证券", "2", 2, 1000, 0, Limit::Close, 109, true},
};
constexpr int kDayMinutes = 110;

std::string exchangeOf(const std::string& code) { return code[0] == '6' ? "上海A股" : "深圳A股"; }

Decimal limitOf(const SeedOrder& s, long long at) {
    const Decimal close = demoPreviousClose(s.code);
    switch (s.limit) {
        case Limit::Under: return (close * Decimal::parse("0.95")).floor(2);
        case Limit::Over: return (close * Decimal::parse("1.05")).ceil(2);
        case Limit::Ask: return demoPrice(s.code, at) + Decimal::parse("0.01");
        case Limit::Close: break;
    }
    return close;
}

// When the order placed `minute` into the list was placed on the day of `at`:
// from the market's opening (9:31) on, the list drawn closer when the account
// is made before it would end; before the opening when made earlier still.
long long placedAt(long long at, int minute) {
    const long long start = DemoService::dayStart(at);
    const long long opening = start + 9 * kHourMs + 31 * kMinuteMs;
    const long long whole = kDayMinutes * kMinuteMs;
    long long first = opening, span = whole;
    if (at - kMinuteMs < opening + whole) {
        if (at - kMinuteMs - opening >= 10 * kMinuteMs) {
            span = at - kMinuteMs - opening;
        } else {
            first = std::max(start + kMinuteMs, at - kMinuteMs - whole);
            span = std::max(0LL, std::min(whole, at - kMinuteMs - first));
        }
    }
    return first + minute * kMinuteMs * span / whole;
}

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void dealDemoOrder(DemoService::Account& a, kit::Json& order, const Decimal& price, long long shares, long long at) {
    const std::string code = order["stockCode"];
    const Decimal money = price * Decimal(shares);
    const bool buying = order["type"] == "1";
    auto it = a.holdings.begin();
    while (it != a.holdings.end() && it->code != code) ++it;
    if (buying) {
        if (it == a.holdings.end())
            it = a.holdings.insert(a.holdings.end(), {code, order["stockName"].get<std::string>(), 0, Decimal()});
        it->shares += shares;
        it->cost += money;
        a.availableMoney = (Decimal::parse(a.availableMoney) - money).toString(2);
    } else if (it != a.holdings.end()) {
        // What is left keeps its cost per share, to the cent.
        it->cost = (it->cost * Decimal(it->shares - shares)).divide(Decimal(it->shares), 2, kit::Rounding::HalfUp);
        it->shares -= shares;
        if (it->shares <= 0) a.holdings.erase(it);
        a.availableMoney = (Decimal::parse(a.availableMoney) + money).toString(2);
    }
    const long long dealt = kit::integerValue(order["businessShares"]) + shares;
    const bool whole = dealt >= kit::integerValue(order["entrustShares"]);
    const std::string when = std::to_string(at);
    order["status"] = whole ? "8" : "7";
    order["businessShares"] = std::to_string(dealt);
    order["businessPrice"] = price.toString(2);
    order["updatedAt"] = when;
    // A second deal of the same order gets an id of its own.
    const std::string orderId = order["id"].get<std::string>();
    std::string id = 'D' + orderId;
    for (const auto& d : a.deals)
        if (d.value("entrustId", "") == orderId) id = 'D' + orderId + '-' + std::to_string(a.deals.size());
    a.deals.push_back({{"id", id},
                       {"entrustId", order["id"]},
                       {"entrutsId", order["id"]},
                       {"stockCode", code},
                       {"stockName", order["stockName"]},
                       {"entrustNo", order["entrustNo"]},
                       {"entrustPrice", order["entrustPrice"]},
                       {"type", order["type"]},
                       {"entrustStatus", order["status"]},
                       {"businessShares", std::to_string(shares)},
                       {"businessPrice", price.toString(2)},
                       {"businessMoney", money.toString(2)},
                       {"exchangeType", exchangeOf(code)},
                       {"createdAt", when},
                       {"updatedAt", when}});
}

void furnishDemoDay(DemoService::Account& a, long long at, bool underCloseLine) {
    for (const SeedOrder& s : kSeed) {
        if (s.forced && !underCloseLine) continue;
        const std::string id = s.forced ? std::string("4011") : std::to_string(4001 + s.status);
        const long long placed = placedAt(at, s.minute) + 1'000LL * s.status;
        const std::string when = std::to_string(placed);
        const Decimal limit = limitOf(s, placed);
        a.orders.push_back({{"id", id},
                            {"stockCode", s.code},
                            {"stockName", s.name},
                            {"entrustNo", "E" + id},
                            {"entrustPrice", limit.toString(2)},
                            {"type", s.type},
                            {"status", std::to_string(s.status)},
                            {"entrustShares", std::to_string(s.shares)},
                            {"businessShares", "0"},
                            {"businessPrice", ""},
                            {"exchangeType", exchangeOf(s.code)},
                            {"isForced", s.forced},
                            {"createdAt", when},
                            {"updatedAt", when}});
        if (s.dealt) dealDemoOrder(a, a.orders.back(), limit, s.dealt, placed);
    }
}

kit::Json demoOrderPush(int n) {
    // The service tells of an order when shares of it are dealt: those of a
    // showcase account's day.
    DemoService::Account a;
    DemoService::furnish(a, nowMs());
    kit::Json dealt = kit::Json::array();
    for (const auto& o : a.orders)
        if (o.value("businessShares", "") != "0") dealt.push_back(o);
    const auto count = static_cast<int>(dealt.size());
    const kit::Json& order = dealt[static_cast<std::size_t>(((n % count) + count) % count)];
    return {{"pageId", 3}, {"data", order.dump()}};
}

}  // namespace standin
