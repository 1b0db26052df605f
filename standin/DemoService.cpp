#include "standin/DemoService.h"

#include <chrono>
#include <tuple>
#include <utility>

#include "kit/foundation/Bundle.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoUsers.h"
#include "standin/DemoPages.h"
#include "standin/DemoPrices.h"
#include "standin/DemoWallet.h"

namespace standin {

using kit::Decimal;

DemoService::DemoService(StubServer& server, std::string stateFile) : server_(server) {
    loadStocks();
    server_.route("GET", "info", [this](const LoggedRequest& r) { return info(r); });
    server_.route("GET", "userIndex", [this](const LoggedRequest& r) { return userIndex(r); });
    users_ = std::make_shared<DemoUsers>(*this, server_, std::move(stateFile));
    registerDemoPages(server_);
    DemoLoanBook book = registerDemoLoans(server_, *this);
    setLoanTotals([book](const std::string& token) {
        const kit::Json held = book(token);
        return std::make_pair(Decimal::parse(held.value("totalBorrowMoney", "0")),
                              Decimal::parse(held.value("totalMargin", "0")));
    });
    registerDemoMarket(server_, *this);
    registerDemoMessages(server_, *this);
    registerDemoWallet(server_, *this);
    registerDemoWarning(server_, *this, std::move(book));
}

void DemoService::loadStocks() {
    const kit::Json shipped = kit::Bundle::loadJson("stocks");
    std::lock_guard lock(mutex_);
    if (shipped.is_object() && shipped.value("stocks", kit::Json()).is_array()) {
        stocks_ = shipped["stocks"];
        stockVersion_ = kit::integerValue(shipped.value("version", kit::Json(1)));
    }
}

kit::Json DemoService::reply(bool success, const std::string& message, kit::Json data) {
    kit::Json r = {{"success", success}, {"message", message}};
    if (!data.is_null()) r["data"] = std::move(data);
    return r;
}

kit::Json DemoService::stockList() const {
    std::lock_guard lock(mutex_);
    return stocks_;
}

long long DemoService::stockListVersion() const {
    std::lock_guard lock(mutex_);
    return stockVersion_;
}

void DemoService::setStockList(long long version, kit::Json rows) {
    std::lock_guard lock(mutex_);
    stockVersion_ = version;
    stocks_ = rows.is_array() ? std::move(rows) : kit::Json::array();
}

void DemoService::addAccount(Account account) {
    std::lock_guard lock(mutex_);
    const std::string token = account.token;
    accounts_[token] = std::move(account);
}

bool DemoService::hasAccount(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return accounts_.count(token) > 0;
}

DemoService::Account DemoService::account(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(token);
    return it == accounts_.end() ? Account{} : it->second;
}

void DemoService::setShowcase(bool on) {
    std::lock_guard lock(mutex_);
    showcase_ = on;
}

bool DemoService::showcase() const {
    std::lock_guard lock(mutex_);
    return showcase_;
}

void DemoService::furnish(Account& a) {
    a.availableMoney = "12860.50";
    a.frozenMoney = "0.00";
    // Bought over the last weeks, a little under today's prices on the whole.
    a.holdings = {{"600036", "招商银行", 1000, Decimal::parse("33850.00")},
                  {"601318", "中国平安", 600, Decimal::parse("27540.00")},
                  {"000333", "美的集团", 300, Decimal::parse("17523.00")},
                  {"600000", "浦发银行", 2000, Decimal::parse("18720.00")}};
}

void DemoService::setMarketTime(long long ms) {
    std::lock_guard lock(mutex_);
    marketTime_ = ms;
}

long long DemoService::marketTime() const {
    {
        std::lock_guard lock(mutex_);
        if (marketTime_) return marketTime_;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Decimal DemoService::price(const std::string& code) const {
    long long looks = 0;
    {
        std::lock_guard lock(mutex_);
        if (auto it = looks_.find(code); it != looks_.end()) looks = it->second;
    }
    return demoPrice(code, marketTime(), looks);
}

void DemoService::look(const std::string& code) {
    std::lock_guard lock(mutex_);
    ++looks_[code];
}

void DemoService::setMarketSettler(std::function<void(const std::string&)> settle) {
    std::lock_guard lock(mutex_);
    settle_ = std::move(settle);
}

void DemoService::setLoanTotals(std::function<std::pair<Decimal, Decimal>(const std::string&)> totals) {
    std::lock_guard lock(mutex_);
    loanTotals_ = std::move(totals);
}

namespace {

// What a pending order still holds: the money of a buy, the shares of a sell.
bool holds(const kit::Json& order) {
    const std::string status = order.value("status", "");
    return status == "2" || status == "3" || status == "7";
}

long long sharesLeft(const kit::Json& order) {
    return kit::integerValue(order.value("entrustShares", kit::Json())) -
           kit::integerValue(order.value("businessShares", kit::Json()));
}

}  // namespace

Decimal DemoService::reservedByOrders(const Account& a) {
    Decimal reserved;
    for (const auto& o : a.orders)
        if (holds(o) && o.value("type", "") == "1")
            reserved += Decimal::parse(o.value("entrustPrice", "")) * Decimal(sharesLeft(o));
    return reserved;
}

Decimal DemoService::spendable(const Account& a) { return Decimal::parse(a.availableMoney) - reservedByOrders(a); }

long long DemoService::sharesOnSale(const Account& a, const std::string& code) {
    long long shares = 0;
    for (const auto& o : a.orders)
        if (holds(o) && o.value("type", "") == "2" && o.value("stockCode", "") == code) shares += sharesLeft(o);
    return shares;
}

DemoService::Figures DemoService::figures(const std::string& token) const {
    // The desks are asked without this lock: they take their own, then this one.
    std::function<void(const std::string&)> settle;
    std::function<std::pair<Decimal, Decimal>(const std::string&)> loanTotals;
    {
        std::lock_guard lock(mutex_);
        settle = settle_;
        loanTotals = loanTotals_;
    }
    if (settle) settle(token);
    const Account a = account(token);
    Figures f;
    const Decimal reserved = reservedByOrders(a);
    f.available = Decimal::parse(a.availableMoney) - reserved;
    f.frozen = Decimal::parse(a.frozenMoney) + reserved;
    for (const auto& h : a.holdings) {
        f.stockValue += price(h.code) * Decimal(h.shares);
        f.cost += h.cost;
    }
    f.profit = f.stockValue - f.cost;
    f.stockValue += Decimal::parse(a.stockValue);
    f.profit += Decimal::parse(a.profitMoney);
    f.profitRate = f.cost.isZero() ? Decimal::parse(a.profitRate) : f.profit.divide(f.cost, 4);
    if (loanTotals) std::tie(f.borrowed, f.margin) = loanTotals(token);
    f.borrowed += Decimal::parse(a.borrowMoney);
    f.total = f.available + f.frozen + f.stockValue;
    f.warnLine = (f.borrowed * Decimal::parse("0.7")).floor(2);
    f.closeLine = (f.borrowed * Decimal::parse("0.6")).floor(2);
    const Decimal funds = f.available + f.stockValue;
    f.status = a.userAccountStatus;
    if (f.status == "0" && !f.borrowed.isZero()) f.status = funds < f.closeLine ? "2" : funds < f.warnLine ? "1" : "0";
    return f;
}

StubReply DemoService::info(const LoggedRequest& request) {
    std::lock_guard lock(mutex_);
    // The client's list is current when it names the version we hold.
    const std::string sent = request.header("info_version");
    if (!sent.empty() && kit::integerValue(sent) == stockVersion_) {
        kit::Json r = reply(true, "");
        r["code"] = stockVersion_;
        return StubReply::json(r);
    }
    kit::Json r = reply(false, "", stocks_);
    r["code"] = stockVersion_;
    return StubReply::json(r);
}

kit::Json DemoService::assetOf(const Account& a, const Figures& f) const {
    return {{"availableMoney", f.available.toString(2)}, {"stockValue", f.stockValue.toString(2)},
            {"totalAsset", f.total.toString(2)},        {"profitMoney", f.profit.toString(2)},
            {"profitRate", f.profitRate.toString(4)},   {"accountStatus", f.status},
            {"borrowMoney", f.borrowed.toString(2)},    {"frozenMoney", f.frozen.toString(2)},
            {"id", a.cell},                             {"nick", a.nick},
            {"totalMoney", f.total.toString(2)}};
}

StubReply DemoService::userIndex(const LoggedRequest& request) {
    const std::string token = request.header("api_token");
    if (!hasAccount(token)) return StubReply::json(reply(false, "请先登录"));
    const Figures f = figures(token);
    kit::Json data = {{"userAccountStatus", f.status}, {"asset", assetOf(account(token), f)}};
    return StubReply::json(reply(true, "", std::move(data)));
}

}  // namespace standin
