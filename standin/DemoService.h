#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "standin/DemoStore.h"
#include "standin/StubServer.h"

namespace standin {

class DemoUsers;

// The stateful stand-in of the application's service, on a StubServer.
// It answers with the replies the application expects and keeps what the
// user did; it grows with every subsystem.
//
// Endpoints here: GET info (the stock list, judged by the info_version
// header) and GET userIndex (the signed-in user's assets); the user, chain and
// recharge endpoints are DemoUsers', the web pages DemoPages', the loans, the
// market and the messages those of standin/DemoDesks.h.
//
// Locking: one lock, the state lock (stateLock()), guards everything the
// service keeps: the accounts, the users and their codes, and what the desks
// keep of their own. Every route runs under it whole (route()), so what a
// handler reads and what it changes are one step, and the file's writer (its
// snapshot, and putting the state back after a failed write) falls between
// handlers, never inside one. Changes are counted for the file under it, and
// the snapshot reads that count under it: a write answers for exactly the
// changes it holds. Direct callers (tests, the tour) take it through
// the same calls; it is recursive so that one step may use them. The desks
// keep no lock of their own.
//
// Nothing is served before the service is whole: until the constructor has
// loaded the state, registered every route and applied the settings, every
// request is answered "服务启动中". A reply goes out only once everything its
// handler saw or changed is in the file; when a write fails, the changes not
// yet written are undone and those replies say "服务暂时无法保存，请稍后再试";
// a change that is in the file is never refused. A handler that changes
// nothing counts nothing, so a read writes nothing. An account the file cannot
// hold (text that is not UTF-8) is put back alone: its changes are refused,
// and only to the requests that changed it or came with its token.
class DemoService {
public:
    // Shares of one stock held, and what was paid for them.
    struct Holding {
        std::string code;
        std::string name;
        long long shares = 0;
        kit::Decimal cost;
    };

    // One loan, as the financing desk keeps it.
    struct Loan {
        std::string id;
        int type = 1;    // 1 on a deposit, 2 added financing, 3 renewal
        int status = 0;  // 0 waiting for its money, 1 raising, 2-3, 6-7, 10 trading, 5 renewal applied,
                         // 8 overdue, 4 repaid early, 9 repaid, 11 cancelled before its money came
        kit::Decimal margin, borrowMoney, rate, totalFee;
        int months = 1;
        long long borrowAt = 0;  // milliseconds since 1970
    };

    // What the service keeps of a user's money. Every figure a screen shows
    // is derived from it (see Figures): the cash, the money in withdrawal
    // review, the holdings, the day's orders and deals, and the loans.
    struct Account {
        std::string token;
        std::string cell;
        std::string nick;
        // "0" lets the lines decide; "1" warning or "2" risk as stated.
        std::string userAccountStatus = "0";
        std::string availableMoney = "0.00";  // cash, less what withdrawals in review hold
        // Held by withdrawals in review, and for loans waiting for the rest of their money.
        std::string frozenMoney = "0.00";
        std::vector<Holding> holdings;
        kit::Json orders = kit::Json::array();  // the orders of the day, as listed
        kit::Json deals = kit::Json::array();   // and their deals
        std::vector<Loan> loans;                // oldest first
        bool showcaseLoans = false;             // the showcase's loans were given
        std::set<std::string> readMessages;     // the messages marked read (msg/mark)
        // Holdings, profit and loans kept elsewhere, added to what the desks
        // hold (screen tests state them; the service's own accounts leave them at 0).
        std::string stockValue = "0.00";
        std::string borrowMoney = "0.00";
        std::string profitMoney = "0.00";
        std::string profitRate = "0.0000";
    };

    // An account's figures at one moment, from one state: the holdings priced
    // by the one market, the loans lent, the cash less what pending buy orders
    // hold.
    struct Figures {
        kit::Decimal available;   // free to spend
        kit::Decimal frozen;      // withdrawals in review and pending buy orders
        kit::Decimal stockValue;  // holdings at the last price
        kit::Decimal cost;        // paid for the holdings
        kit::Decimal profit;      // stockValue - cost: the floating profit
        kit::Decimal profitRate;  // profit / cost, four decimals
        kit::Decimal borrowed;    // lent and not yet repaid
        kit::Decimal margin;      // the margin of those loans
        kit::Decimal total;       // available + frozen + stockValue
        // What may be withdrawn: the available money beyond the loans and their
        // margin, which the funds (available + stockValue) carry first.
        kit::Decimal withdrawable;
        kit::Decimal warnLine, closeLine;  // 70 % and 60 % of borrowed
        std::string status;       // "0", "1" under the warning line, "2" under the close-out line
    };

    // What the command line sets, in force from the first request on (and the
    // disk, which tests may replace).
    struct Settings {
        std::string stateFile{};  // non-empty: the users and their wallets kept across restarts
        std::string smsCode{};    // a fixed SMS code; empty: a random one each time
        bool showcase = false;    // see setShowcase
        bool holdMarket = false;  // the market's time held at the start (the tour's prices do not drift)
        StateWriter::Write writeFile{};  // how the file reaches the disk (tests give one that fails)
    };
    // Registers the routes on server, which must outlive this object, and
    // serves them once everything is in place. Throws StateFileError, having
    // touched nothing and registered no route, when the state file is there and cannot be read.
    DemoService(StubServer& server, Settings settings);
    explicit DemoService(StubServer& server, std::string stateFile = {});
    // The service ends before its state: the server takes no request from
    // then on, the handlers under way finish, what they changed is written.
    ~DemoService();
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // The stock list: loaded from the shipped "stocks" resource at start.
    kit::Json stockList() const;            // array of {c, n, s}
    long long stockListVersion() const;
    void setStockList(long long version, kit::Json rows);

    // The state lock (see above).
    std::recursive_mutex& stateLock() const { return mutex_; }
    // A route whose handler runs under the state lock, its reply held until
    // what it saw and changed is written.
    void route(const std::string& method, const std::string& path, StubServer::Handler handler);
    void routePrefix(const std::string& method, const std::string& prefix, StubServer::Handler handler);

    // Users known to the service, by token. addAccount puts a whole account
    // in (made or replaced) and counts the change for the file.
    void addAccount(Account account);
    // The one way to change an account: under the state lock, in place, the
    // change counted for the file. `change` returns nothing (it changed the
    // account) or whether it changed anything. False when there is no such
    // account, or nothing changed.
    template <class Change>
    bool change(const std::string& token, Change&& change) {
        std::lock_guard lock(mutex_);
        const auto it = accounts_.find(token);
        if (it == accounts_.end()) return false;
        if constexpr (std::is_void_v<std::invoke_result_t<Change&, Account&>>) {
            change(it->second);
        } else {
            if (!change(it->second)) return false;
        }
        changed(token);
        return true;
    }
    // Puts back an account as the file holds it, or removes it, without
    // counting a change (the writer's restore).
    void restoreAccount(const std::string& token, std::optional<Account> account);
    bool hasAccount(const std::string& token) const;
    Account account(const std::string& token) const;
    // The number of the account's latest change (each addAccount gives a higher
    // one; 0 for none), alone or with the account: what a writer compares.
    std::uint64_t accountVersion(const std::string& token) const;
    std::pair<Account, std::uint64_t> versionedAccount(const std::string& token) const;

    // Every account, at one moment, as it stands (the desks' totals over all
    // users): no copies, which a file of thousands of users would make costly.
    void forEachAccount(const std::function<void(const Account&)>& visit) const;

    // One of the latest loans of all accounts, as the home's ticker names it.
    struct RecentLoan {
        long long borrowAt = 0;
        std::string token;
        std::string id;
        std::string nick;
        kit::Decimal borrowMoney;
    };
    // The home's ticker shows five rows at a time and steps a row every two
    // seconds: ten keep it moving before it goes round again.
    static constexpr std::size_t kRecentLoans = 10;
    // The newest loans of all accounts, newest first, at most kRecentLoans:
    // kept as accounts change, not gathered from every account at each look.
    std::vector<RecentLoan> recentLoans() const;

    // Showcase: a new account comes with a wallet that has made a profit, the
    // day's orders and loans in several states, so a person trying the window
    // sees believable screens. Off by default: tests start from nothing.
    void setShowcase(bool on);
    bool showcase() const;
    // The showcase wallet on an account and the day it has traded up to `at`
    // (its token, number and nickname stay; the number chooses its standing).
    // The loans come at the financing desk's first look (showcaseLoans).
    static void furnish(Account& account, long long at);
    // The shares the showcase held before the day, for that number.
    static std::vector<Holding> showcaseShares(const std::string& cell);
    // Lent and not repaid: what the sums borrowed and the margin count.
    static bool lends(const Loan& loan);

    Figures figures(const std::string& token) const;
    // The cash free to spend: the account's, less what its pending buy orders
    // hold (for desks that cannot ask for the whole figures under their lock).
    static kit::Decimal spendable(const Account& account);
    static kit::Decimal reservedByOrders(const Account& account);
    // Shares of a holding that its pending sell orders hold.
    static long long sharesOnSale(const Account& account, const std::string& code);
    // Shares of it bought on the day that starts at dayStart: not to be sold before the next day.
    static long long boughtOn(const Account& account, const std::string& code, long long dayStart);
    // Shares of a holding that may be sold now: neither on sale nor bought today.
    long long sellable(const Account& account, const Holding& holding) const;
    // The moment the market prices (milliseconds since 1970); 0, the default,
    // follows the clock. Tests hold it still.
    void setMarketTime(long long ms);
    long long marketTime() const;
    kit::Decimal price(const std::string& code) const;
    // A look at the stock's order book, which moves its price a cent.
    void look(const std::string& code);
    // Midnight of the market's day (UTC+8) that `at` falls in.
    static long long dayStart(long long at);
    // What the desks bring up to date before the figures are read: the market
    // settles pending orders the price has reached, the financing desk moves
    // its loans on.
    void setMarketSettler(std::function<void(const std::string& token)> settle);
    void setLoanSettler(std::function<void(const std::string& token)> settle);

    // Handlers (also callable directly).
    StubReply info(const LoggedRequest& request);
    StubReply userIndex(const LoggedRequest& request);

    static kit::Json reply(bool success, const std::string& message, kit::Json data = nullptr);
    static constexpr const char* kStarting = "服务启动中";
    static constexpr const char* kCannotSave = "服务暂时无法保存，请稍后再试";
    // A request whose text is not UTF-8 is refused before its route sees it.
    static constexpr const char* kNotText = "输入的内容含有无法识别的字符，请重新输入";

    // The user endpoints and their state per phone number (standin/DemoUsers.h).
    DemoUsers& users() const { return *users_; }

private:
    void loadStocks();
    void changed(const std::string& token);  // state lock held
    // The latest loans brought up to the account's (state lock held). When a
    // change takes loans back (an undone write, an account put back), those they
    // had pushed out of the list may be due again: it is gathered anew at the next look.
    void noteLoans(const std::string& token);
    // A handler run whole under the state lock, noting what its reply waits for.
    StubServer::Handler oneStep(StubServer::Handler handler);
    // The server's reply hold: the reply of this thread's handler once what it saw is written.
    std::optional<StubReply> awaitSeen();
    kit::Json assetOf(const Account& a, const Figures& f) const;

    StubServer& server_;
    mutable std::recursive_mutex mutex_;
    kit::Json stocks_ = kit::Json::array();
    long long stockVersion_ = 1;
    std::map<std::string, Account> accounts_;
    std::map<std::string, std::uint64_t> versions_;  // by token
    std::uint64_t lastVersion_ = 0;
    mutable std::vector<RecentLoan> recent_;  // newest first
    mutable bool recentStale_ = false;
    bool showcase_ = false;
    long long marketTime_ = 0;
    std::map<std::string, long long> looks_;  // at each stock's book
    std::function<void(const std::string&)> settle_;
    std::function<void(const std::string&)> settleLoans_;
    std::shared_ptr<DemoUsers> users_;
};

}  // namespace standin
