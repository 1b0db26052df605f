// The showcase wallet a new account in the window comes with: cash, shares
// bought over the last weeks, and the orders of the day up to the moment it
// is made. The number chooses where the account stands against the lines of
// the showcase's loans (given by the financing desk): one ending in 0001 holds
// fewer shares, bought dearer, and stands under its warning line ("预警");
// one ending in 0002 holds fewer still, some of them in stocks whose trading
// has stopped, and stands under its close-out line ("风险"). Every other
// number stands well above its lines with money to withdraw.
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"

namespace standin {
namespace {

using kit::Decimal;

bool endsWith(const std::string& text, const char* tail) {
    const std::string t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
}

}  // namespace

std::vector<DemoService::Holding> DemoService::showcaseShares(const std::string& cell) {
    if (endsWith(cell, "0001"))
        return {{"600036", "招商银行", 300, Decimal::parse("11790.00")},
                {"601318", "中国平安", 200, Decimal::parse("10580.00")},
                {"000333", "美的集团", 100, Decimal::parse("7190.00")}};
    if (endsWith(cell, "0002"))
        return {{"600036", "招商银行", 200, Decimal::parse("8560.00")},
                {"601318", "中国平安", 100, Decimal::parse("5675.00")},
                {"000333", "美的集团", 100, Decimal::parse("8160.00")},
                {"600837", "海通证券", 1000, Decimal::parse("13480.00")},
                {"000725", "京东方A", 1000, Decimal::parse("5320.00")}};
    // Bought over the last weeks, a little under today's prices on the whole.
    return {{"600036", "招商银行", 1000, Decimal::parse("33850.00")},
            {"601318", "中国平安", 600, Decimal::parse("27540.00")},
            {"000333", "美的集团", 300, Decimal::parse("17523.00")},
            {"600000", "浦发银行", 2000, Decimal::parse("18720.00")}};
}

void DemoService::furnish(Account& a, long long at) {
    const bool underCloseLine = endsWith(a.cell, "0002");
    a.availableMoney = underCloseLine ? "25860.50" : "42860.50";
    a.frozenMoney = "0.00";
    a.holdings = showcaseShares(a.cell);
    a.orders = kit::Json::array();
    a.deals = kit::Json::array();
    furnishDemoDay(a, at, underCloseLine);
}

}  // namespace standin
