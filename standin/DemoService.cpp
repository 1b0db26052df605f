#include "standin/DemoService.h"

#include "kit/foundation/Bundle.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoUsers.h"
#include "standin/DemoPages.h"
#include "standin/DemoWallet.h"

namespace standin {

DemoService::DemoService(StubServer& server, std::string stateFile) : server_(server) {
    loadStocks();
    server_.route("GET", "info", [this](const LoggedRequest& r) { return info(r); });
    server_.route("GET", "userIndex", [this](const LoggedRequest& r) { return userIndex(r); });
    users_ = std::make_shared<DemoUsers>(*this, server_, std::move(stateFile));
    registerDemoPages(server_);
    DemoLoanBook book = registerDemoLoans(server_, *this);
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
    a.stockValue = "68342.17";
    a.frozenMoney = "2000.00";
    a.borrowMoney = "60000.00";
    a.profitMoney = "3421.36";
    a.profitRate = "0.0527";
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

kit::Json DemoService::assetOf(const Account& a) const {
    const kit::Decimal total = kit::Decimal::parse(a.availableMoney) + kit::Decimal::parse(a.stockValue) +
                               kit::Decimal::parse(a.frozenMoney);
    return {{"availableMoney", a.availableMoney}, {"stockValue", a.stockValue},
            {"totalAsset", total.toString(2)},   {"profitMoney", a.profitMoney},
            {"profitRate", a.profitRate},         {"accountStatus", a.userAccountStatus},
            {"borrowMoney", a.borrowMoney},       {"frozenMoney", a.frozenMoney},
            {"id", a.cell},                       {"nick", a.nick},
            {"totalMoney", total.toString(2)}};
}

StubReply DemoService::userIndex(const LoggedRequest& request) {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(request.header("api_token"));
    if (it == accounts_.end()) return StubReply::json(reply(false, "请先登录"));
    const Account& a = it->second;
    kit::Json data = {{"userAccountStatus", a.userAccountStatus}, {"asset", assetOf(a)}};
    return StubReply::json(reply(true, "", std::move(data)));
}

}  // namespace standin
