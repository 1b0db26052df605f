#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "kit/foundation/Json.h"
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
class DemoService {
public:
    struct Account {
        std::string token;
        std::string cell;
        std::string nick;
        std::string userAccountStatus = "0";  // "0" normal, "1" warning, "2" risk
        std::string availableMoney = "0.00";
        std::string stockValue = "0.00";
        std::string borrowMoney = "0.00";
        std::string frozenMoney = "0.00";
        std::string profitMoney = "0.00";
        std::string profitRate = "0.0000";
    };

    // Registers the routes on server, which must outlive this object's use.
    // A non-empty stateFile keeps the users and their wallets across restarts.
    explicit DemoService(StubServer& server, std::string stateFile = {});
    DemoService(const DemoService&) = delete;
    DemoService& operator=(const DemoService&) = delete;

    // The stock list: loaded from the shipped "stocks" resource at start.
    kit::Json stockList() const;            // array of {c, n, s}
    long long stockListVersion() const;
    void setStockList(long long version, kit::Json rows);

    // Users known to the service, by token.
    void addAccount(Account account);
    bool hasAccount(const std::string& token) const;
    Account account(const std::string& token) const;

    // Showcase: a new account comes with a wallet that has made a profit and
    // with loans in several states, so a person trying the window sees
    // believable screens. Off by default: tests start from nothing.
    void setShowcase(bool on);
    bool showcase() const;
    // The showcase wallet on an account (its token, number and nickname stay).
    static void furnish(Account& account);

    // Handlers (also callable directly).
    StubReply info(const LoggedRequest& request);
    StubReply userIndex(const LoggedRequest& request);

    static kit::Json reply(bool success, const std::string& message, kit::Json data = nullptr);

    // The user endpoints and their state per phone number (standin/DemoUsers.h).
    DemoUsers& users() const { return *users_; }

private:
    void loadStocks();
    kit::Json assetOf(const Account& a) const;

    StubServer& server_;
    mutable std::mutex mutex_;
    kit::Json stocks_ = kit::Json::array();
    long long stockVersion_ = 1;
    std::map<std::string, Account> accounts_;
    bool showcase_ = false;
    std::shared_ptr<DemoUsers> users_;
};

}  // namespace standin
