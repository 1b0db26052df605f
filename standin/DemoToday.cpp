#include <chrono>
#include <string>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"

namespace standin {
namespace {

struct SeedOrder {
    const char* code;
    const char* name;
    const char* price;
    long long shares;
    long long dealt;  // shares dealt so far
    const char* type;
    int status;
    int minute;  // minutes after the 9:30 opening
};

// One order in every status of the day, from the opening on.
constexpr SeedOrder kSeed[] = {
    {"600036", "招商银行", "35.62", 1000, 0, "1", 0, 1},   {"000001", "平安银行", "11.08", 2000, 0, "1", 1, 7},
    {"600519", "贵州茅台", "1688.00", 100, 0, "2", 2, 16}, {"000858", "五粮液", "142.35", 300, 0, "1", 3, 24},
    {"601318", "中国平安", "44.90", 500, 0, "2", 4, 38},   {"600000", "浦发银行", "9.60", 3000, 0, "1", 5, 45},
    {"000333", "美的集团", "63.47", 400, 0, "2", 6, 61},   {"002415", "海康威视", "31.15", 1200, 600, "1", 7, 77},
    {"300750", "宁德时代", "186.20", 200, 200, "1", 8, 93}, {"601398", "工商银行", "5.43", 5000, 0, "2", 9, 104},
};

constexpr long long kMinuteMs = 60'000;
constexpr long long kHourMs = 60 * kMinuteMs;
constexpr long long kDayMs = 24 * kHourMs;

// The market's 9:30 today, in the exchange's time zone (UTC+8).
long long openingMs() {
    using namespace std::chrono;
    const long long now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const long long zone = 8 * kHourMs;
    return (now + zone) / kDayMs * kDayMs - zone + 9 * kHourMs + 30 * kMinuteMs;
}

std::string exchangeOf(const std::string& code) { return code[0] == '6' ? "上海A股" : "深圳A股"; }

kit::Json orderOf(const SeedOrder& s, long long opening) {
    const std::string id = std::to_string(4001 + s.status);
    const std::string at = std::to_string(opening + s.minute * kMinuteMs + 13'000LL * s.status);
    return {{"id", id},
            {"stockCode", s.code},
            {"stockName", s.name},
            {"entrustNo", "E" + id},
            {"entrustPrice", s.price},
            {"type", s.type},
            {"status", std::to_string(s.status)},
            {"entrustShares", std::to_string(s.shares)},
            {"businessShares", std::to_string(s.dealt)},
            {"businessPrice", s.dealt ? s.price : ""},
            {"exchangeType", exchangeOf(s.code)},
            {"isForced", false},
            {"createdAt", at},
            {"updatedAt", at}};
}

}  // namespace

kit::Json demoTodayOrders() {
    const long long opening = openingMs();
    kit::Json rows = kit::Json::array();
    for (const SeedOrder& s : kSeed) rows.push_back(orderOf(s, opening));
    return rows;
}

kit::Json demoTodayDeals() {
    const long long opening = openingMs();
    kit::Json rows = kit::Json::array();
    for (const SeedOrder& s : kSeed) {
        if (!s.dealt) continue;
        const kit::Json order = orderOf(s, opening);
        const kit::Decimal money = kit::Decimal::parse(s.price) * kit::Decimal(s.dealt);
        // Dealt a few minutes after it was placed.
        const std::string at = std::to_string(kit::integerValue(order["createdAt"]) + 4 * kMinuteMs + 21'000);
        rows.push_back({{"id", "D" + order["id"].get<std::string>()},
                        {"entrustId", order["id"]},
                        {"entrutsId", order["id"]},
                        {"stockCode", s.code},
                        {"stockName", s.name},
                        {"entrustNo", order["entrustNo"]},
                        {"entrustPrice", s.price},
                        {"type", s.type},
                        {"entrustStatus", order["status"]},
                        {"businessShares", std::to_string(s.dealt)},
                        {"businessPrice", s.price},
                        {"businessMoney", money.toString(2)},
                        {"exchangeType", exchangeOf(s.code)},
                        {"createdAt", at},
                        {"updatedAt", at}});
    }
    return rows;
}

kit::Json demoOrderPush(int n) {
    // The service tells of an order when shares of it are dealt.
    kit::Json dealt = kit::Json::array();
    for (const auto& o : demoTodayOrders())
        if (o["businessShares"] != "0") dealt.push_back(o);
    const auto count = static_cast<int>(dealt.size());
    const kit::Json& order = dealt[static_cast<std::size_t>(((n % count) + count) % count)];
    return {{"pageId", 3}, {"data", order.dump()}};
}

}  // namespace standin
