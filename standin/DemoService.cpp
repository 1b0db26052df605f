/*
 * Holds the demo accounts in memory and serves the routes built on them. Every route goes through
 * oneStep. oneStep rejects requests that are not UTF-8, takes the service mutex, brackets the
 * handler in a DemoUsers step keyed by the api_token header, and leaves in a thread-local whatever
 * that step did not yet write. The server's reply hold then calls awaitSeen, which waits for those
 * writes and turns the reply into a save failure if they fail. Each account change gets a fresh
 * global version and updates a cached list of recent loans. figures() settles pending work first
 * and then derives the asset numbers. Locked methods call other locked methods, so mutex_ must
 * allow reentrant locking.
 */
#include "standin/DemoService.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "kit/foundation/Bundle.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoChecks.h"
#include "standin/DemoDesks.h"
#include "standin/DemoUsers.h"
#include "standin/DemoPages.h"
#include "standin/DemoPrices.h"
#include "standin/DemoWallet.h"

namespace standin {

using kit::Decimal;

namespace {

// What a handler of this thread saw that was not yet written: its reply waits for it.
struct Seen {
    // The service whose handler ran. awaitSeen ignores a value left by another service.
    const DemoService* service = nullptr;
    DemoUsers::Unwritten unwritten;
};
// The reply hold reads this thread's value, so it only sees what a handler on the same thread
// left.
thread_local Seen t_seen;

}  // namespace

DemoService::DemoService(StubServer& server, Settings settings) : server_(server) {
    // Registered first, so requests reaching the server while the service is starting can be
    // answered with the kStarting refusal.
    server_.holdRequests(StubReply::json(reply(false, kStarting)));
    loadStocks();
    // First: a file that cannot be read ends the start before any route names this object.
    users_ = std::make_shared<DemoUsers>(*this, std::move(settings.stateFile), std::move(settings.writeFile));
    route("GET", "info", [this](const LoggedRequest& r) { return info(r); });
    route("GET", "userIndex", [this](const LoggedRequest& r) { return userIndex(r); });
    registerDemoPages(server_);
    // The loan book returned by the loan routes is handed to the warning routes, so loans must be
    // registered before them.
    DemoLoanBook book = registerDemoLoans(*this);
    registerDemoMarket(*this);
    registerDemoMessages(*this);
    registerDemoWallet(*this);
    registerDemoWarning(*this, std::move(book));
    // The SMS code is overridden only when one is given.
    if (!settings.smsCode.empty()) users_->setSmsCode(settings.smsCode);
    setShowcase(settings.showcase);
    // marketTime() reads the current clock here unless a time is already set. Storing that value
    // freezes the time that prices are computed from.
    if (settings.holdMarket) setMarketTime(marketTime());
    // The hold is installed after every route and before open(), so no reply goes out without it.
    server_.setReplyHold([this] { return awaitSeen(); });
    server_.open();
}

DemoService::DemoService(StubServer& server, std::string stateFile)
    : DemoService(server, Settings{.stateFile = std::move(stateFile)}) {}

namespace {

// Every text the request brings: its query, its form, and the fields of a
// multipart body (the files it carries are no text).
bool allText(const LoggedRequest& r) {
    for (const Pairs* pairs : {&r.query, &r.form})
        for (const auto& [name, value] : *pairs)
            if (!isUtf8(name) || !isUtf8(value)) return false;
    for (const auto& part : r.parts)
        if (part.filename.empty() && (!isUtf8(part.name) || !isUtf8(part.content))) return false;
    return true;
}

}  // namespace

// Wraps a handler so that it runs as one locked step.
StubServer::Handler DemoService::oneStep(StubServer::Handler handler) {
    return [this, handler = std::move(handler)](const LoggedRequest& r) {
        // Bytes that are not UTF-8 are no text: no screen shows them, and the
        // file, which is JSON, cannot hold them.
        if (!allText(r)) return StubReply::json(reply(false, kNotText));
        std::lock_guard lock(mutex_);
        // The step is keyed by the caller's token. Requests without the header pass an empty
        // string.
        users_->beginStep(r.header("api_token"));
        StubReply reply = handler(r);
        // The unwritten state is captured after the handler and before endStep closes the step, so
        // the reply hold can wait for exactly this step's writes.
        t_seen = {this, users_->unwritten()};
        users_->endStep();
        return reply;
    };
}

void DemoService::route(const std::string& method, const std::string& path, StubServer::Handler handler) {
    server_.route(method, path, oneStep(std::move(handler)));
}

void DemoService::routePrefix(const std::string& method, const std::string& prefix, StubServer::Handler handler) {
    server_.routePrefix(method, prefix, oneStep(std::move(handler)));
}

std::optional<StubReply> DemoService::awaitSeen() {
    // Resets the thread-local, so a later reply on this thread never waits on writes left by an
    // earlier step.
    const Seen seen = std::exchange(t_seen, {});
    // The original reply goes out unchanged when no step of this service ran, or when its writes
    // completed.
    if (seen.service != this || users_->awaitWritten(seen.unwritten)) return std::nullopt;
    return StubReply::json(reply(false, kCannotSave));
}

DemoService::~DemoService() {
    // The server stops before the user store closes, so no handler can run against a closed store.
    server_.stop();
    users_->close();
}

void DemoService::loadStocks() {
    // The bundle is read outside the lock. A missing or malformed file leaves the current list in
    // place, and a missing version counts as 1.
    const kit::Json shipped = kit::Bundle::loadJson("stocks");
    std::lock_guard lock(mutex_);
    if (shipped.is_object() && shipped.value("stocks", kit::Json()).is_array()) {
        stocks_ = shipped["stocks"];
        stockVersion_ = kit::integerValue(shipped.value("version", kit::Json(1)));
    }
}

kit::Json DemoService::reply(bool success, const std::string& message, kit::Json data) {
    kit::Json r = {{"success", success}, {"message", message}};
    // When data is null, the "data" key is left out entirely.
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
    // Any input that is not an array is stored as an empty list.
    stocks_ = rows.is_array() ? std::move(rows) : kit::Json::array();
}

// Replaces any account that already has the same token.
void DemoService::addAccount(Account account) {
    std::lock_guard lock(mutex_);
    const std::string token = account.token;
    accounts_[token] = std::move(account);
    changed(token);
}

// Callers already hold mutex_. Versions come from one counter shared by all tokens, so each change
// gets a number higher than every earlier one, starting at 1. users_ is null until the constructor
// has built DemoUsers, so changes made before then are not counted there.
void DemoService::changed(const std::string& token) {
    noteLoans(token);
    versions_[token] = ++lastVersion_;
    if (users_) users_->counted(token);
}

// An empty optional removes the account and its version. Unlike changed(), this does not notify
// users_.
void DemoService::restoreAccount(const std::string& token, std::optional<Account> account) {
    std::lock_guard lock(mutex_);
    if (!account) {
        accounts_.erase(token);
        versions_.erase(token);
        noteLoans(token);
        return;
    }
    accounts_[token] = std::move(*account);
    versions_[token] = ++lastVersion_;
    noteLoans(token);
}

namespace {

// Newest first; loans lent at the same moment by account and number.
bool newer(const DemoService::RecentLoan& a, const DemoService::RecentLoan& b) {
    // Order is borrow time descending, then token ascending. Ids are compared longer-first and
    // then by text, so digit-only ids without leading zeros sort as numbers: "10" comes before
    // "9".
    if (a.borrowAt != b.borrowAt) return a.borrowAt > b.borrowAt;
    if (a.token != b.token) return a.token < b.token;
    return a.id.size() != b.id.size() ? a.id.size() > b.id.size() : a.id > b.id;
}

// The account's loans added to the list, which keeps the newest.
void addLoans(std::vector<DemoService::RecentLoan>& recent, const DemoService::Account& a) {
    // Every loan of the account is added, whatever its status.
    for (const auto& l : a.loans) recent.push_back({l.borrowAt, a.token, l.id, a.nick, l.borrowMoney});
    std::sort(recent.begin(), recent.end(), newer);
    if (recent.size() > DemoService::kRecentLoans) recent.resize(DemoService::kRecentLoans);
}

}  // namespace

// Replaces the token's entries in the cached list without rescanning every account.
void DemoService::noteLoans(const std::string& token) {
    // A pending full rebuild will cover this change, so there is nothing to patch.
    if (recentStale_) return;
    // While the list is full, every loan left out is older than its last.
    const std::optional<RecentLoan> last =
        recent_.size() == kRecentLoans ? std::optional(recent_.back()) : std::nullopt;
    std::erase_if(recent_, [&](const RecentLoan& r) { return r.token == token; });
    if (const auto it = accounts_.find(token); it != accounts_.end()) addLoans(recent_, it->second);
    // A list that lost entries or ends older than before may leave out loans newer than its end.
    recentStale_ = last && (recent_.size() < kRecentLoans || newer(*last, recent_.back()));
}

// Rebuilds the cache from all accounts only when it is marked stale, and otherwise returns the
// cached copy.
std::vector<DemoService::RecentLoan> DemoService::recentLoans() const {
    std::lock_guard lock(mutex_);
    if (recentStale_) {
        recent_.clear();
        for (const auto& [token, a] : accounts_) addLoans(recent_, a);
        recentStale_ = false;
    }
    return recent_;
}

std::uint64_t DemoService::accountVersion(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto it = versions_.find(token);
    // Unknown tokens give 0, which no real version ever has.
    return it == versions_.end() ? 0 : it->second;
}

// The account and its version are read under one lock, so they always belong together. An unknown
// token gives a default account and 0.
std::pair<DemoService::Account, std::uint64_t> DemoService::versionedAccount(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(token);
    if (it == accounts_.end()) return {Account{}, 0};
    return {it->second, versions_.at(token)};
}

void DemoService::forEachAccount(const std::function<void(const Account&)>& visit) const {
    std::lock_guard lock(mutex_);
    for (const auto& [token, a] : accounts_) visit(a);
}

bool DemoService::hasAccount(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return accounts_.count(token) > 0;
}

DemoService::Account DemoService::account(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto it = accounts_.find(token);
    // Returns a copy, or a default account for an unknown token.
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

void DemoService::setMarketTime(long long ms) {
    std::lock_guard lock(mutex_);
    marketTime_ = ms;
}

long long DemoService::marketTime() const {
    {
        std::lock_guard lock(mutex_);
        // A value of 0 means no fixed time, so the live clock is used.
        if (marketTime_) return marketTime_;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Decimal DemoService::price(const std::string& code) const {
    long long looks = 0;
    {
        std::lock_guard lock(mutex_);
        // The look count is read under the lock, then released before marketTime() takes it again.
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

void DemoService::setLoanSettler(std::function<void(const std::string&)> settle) {
    std::lock_guard lock(mutex_);
    settleLoans_ = std::move(settle);
}

// Finds midnight in UTC+8 for a millisecond time. For example, at = 0 (08:00 in UTC+8) gives (0 +
// 8 h) / 1 day = 0, then minus 8 h is −28,800,000, which is midnight in UTC+8.
long long DemoService::dayStart(long long at) {
    constexpr long long kHourMs = 3600 * 1000LL, kDayMs = 24 * kHourMs;
    return (at + 8 * kHourMs) / kDayMs * kDayMs - 8 * kHourMs;
}

bool DemoService::lends(const Loan& l) { return l.status != 0 && l.status != 4 && l.status != 9 && l.status != 11; }

namespace {

// What a pending order still holds, waiting (0 to 2, 7 dealt in part) or being
// cancelled (3, 4): the money of a buy, the shares of a sell.
bool holds(const kit::Json& order) {
    const std::string status = order.value("status", "");
    return status == "0" || status == "1" || status == "2" || status == "3" || status == "4" || status == "7";
}

long long sharesLeft(const kit::Json& order) {
    return kit::integerValue(order.value("entrustShares", kit::Json())) -
           kit::integerValue(order.value("businessShares", kit::Json()));
}

}  // namespace

// Money held by pending buy orders (type "1"): entrust price × shares not yet dealt. For example,
// a buy of 200 shares at 10.50 with 100 dealt reserves 1050.00.
Decimal DemoService::reservedByOrders(const Account& a) {
    Decimal reserved;
    for (const auto& o : a.orders)
        if (holds(o) && o.value("type", "") == "1")
            reserved += Decimal::parse(o.value("entrustPrice", "")) * Decimal(sharesLeft(o));
    return reserved;
}

Decimal DemoService::spendable(const Account& a) { return Decimal::parse(a.availableMoney) - reservedByOrders(a); }

// Shares held by pending sell orders (type "2") of this code.
long long DemoService::sharesOnSale(const Account& a, const std::string& code) {
    long long shares = 0;
    for (const auto& o : a.orders)
        if (holds(o) && o.value("type", "") == "2" && o.value("stockCode", "") == code) shares += sharesLeft(o);
    return shares;
}

// Shares of this code bought in deals since start. sellable() passes the start of the current day,
// so today's buys are excluded.
long long DemoService::boughtOn(const Account& a, const std::string& code, long long start) {
    long long shares = 0;
    for (const auto& d : a.deals)
        if (d.value("type", "") == "1" && d.value("stockCode", "") == code &&
            kit::integerValue(d.value("createdAt", kit::Json())) >= start)
            shares += kit::integerValue(d.value("businessShares", kit::Json()));
    return shares;
}

// For example, 1000 held, 300 on sale and 200 bought today leave 500. A negative result is
// reported as 0.
long long DemoService::sellable(const Account& a, const Holding& h) const {
    const long long free = h.shares - sharesOnSale(a, h.code) - boughtOn(a, h.code, dayStart(marketTime()));
    return free > 0 ? free : 0;
}

DemoService::Figures DemoService::figures(const std::string& token) const {
    // One step: the desks bring the account up to date, then it is read.
    std::lock_guard lock(mutex_);
    // Due recharges, loans and market orders are settled first, in that order, so the figures read
    // below include their effects.
    users_->settleDueRecharges(token);
    if (settleLoans_) settleLoans_(token);
    if (settle_) settle_(token);
    const Account a = account(token);
    Figures f;
    const Decimal reserved = reservedByOrders(a);
    // Money reserved by buy orders moves from available to frozen, which leaves the total
    // unchanged.
    f.available = Decimal::parse(a.availableMoney) - reserved;
    f.frozen = Decimal::parse(a.frozenMoney) + reserved;
    for (const auto& h : a.holdings) {
        // Holdings are valued at the live price. Profit is computed from them, and the account's
        // stored stock value and profit are added afterward.
        f.stockValue += price(h.code) * Decimal(h.shares);
        f.cost += h.cost;
    }
    f.profit = f.stockValue - f.cost;
    f.stockValue += Decimal::parse(a.stockValue);
    f.profit += Decimal::parse(a.profitMoney);
    // With no cost, the stored rate is used. Otherwise profit ÷ cost is kept to 4 decimal places.
    f.profitRate = f.cost.isZero() ? Decimal::parse(a.profitRate) : f.profit.divide(f.cost, 4);
    for (const auto& l : a.loans) {
        if (!lends(l)) continue;
        f.borrowed += l.borrowMoney;
        f.margin += l.margin;
    }
    f.borrowed += Decimal::parse(a.borrowMoney);
    f.total = f.available + f.frozen + f.stockValue;
    // For example, 100000 borrowed gives a warning line of 70000.00 and a close line of 60000.00.
    f.warnLine = (f.borrowed * Decimal::parse("0.7")).floor(2);
    f.closeLine = (f.borrowed * Decimal::parse("0.6")).floor(2);
    const Decimal funds = f.available + f.stockValue;
    const Decimal beyond = funds - f.borrowed - f.margin;
    // The smaller of the excess over the loans and the available money. For example, 5000
    // available plus 120000 in stock, with 100000 borrowed and 20000 margin, gives an excess of
    // 5000, so 5000 can be withdrawn.
    f.withdrawable = beyond.isNegative() ? Decimal() : beyond < f.available ? beyond : f.available;
    // Available money can itself be negative when reservations exceed the cash, and that case
    // becomes 0 here.
    if (f.withdrawable.isNegative()) f.withdrawable = Decimal();
    f.status = a.userAccountStatus;
    // The status is recomputed only when the stored status is "0" and something is borrowed. For
    // example, 65000 in funds against 100000 borrowed falls below the warning line, so the status
    // becomes '1'.
    if (f.status == "0" && !f.borrowed.isZero()) f.status.assign(1, funds < f.closeLine ? '2' : funds < f.warnLine ? '1' : '0');
    return f;
}

StubReply DemoService::info(const LoggedRequest& request) {
    std::lock_guard lock(mutex_);
    // The client's list is current when it names the version we hold.
    const std::string sent = request.header("info_version");
    // When the versions match, the reply carries no list. Otherwise the full list is sent with
    // success set to false, and both replies carry the version in "code".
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
    // totalAsset and totalMoney carry the same value.
    return {{"availableMoney", f.available.toString(2)}, {"stockValue", f.stockValue.toString(2)},
            {"totalAsset", f.total.toString(2)},        {"profitMoney", f.profit.toString(2)},
            {"profitRate", f.profitRate.toString(4)},   {"accountStatus", f.status},
            {"borrowMoney", f.borrowed.toString(2)},    {"frozenMoney", f.frozen.toString(2)},
            {"id", a.cell},                             {"nick", a.nick},
            {"totalMoney", f.total.toString(2)}};
}

StubReply DemoService::userIndex(const LoggedRequest& request) {
    const std::string token = request.header("api_token");
    // An unknown token is refused before figures() runs any settlement for it.
    if (!hasAccount(token)) return StubReply::json(reply(false, "请先登录"));
    const Figures f = figures(token);
    kit::Json data = {{"userAccountStatus", f.status}, {"asset", assetOf(account(token), f)}};
    return StubReply::json(reply(true, "", std::move(data)));
}

}  // namespace standin
