#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kit/foundation/Json.h"
#include "standin/StubServer.h"

namespace standin {

class DemoService;

// The user side of the demo service: SMS codes, sign-in and registration,
// nickname, real name, trade password, bank card, and the lists the user
// endpoints read. State is kept per phone number, each user with one token
// from registration on. Codes go to standard error, or
// are the fixed code when one is set, and are refused once used, after five
// wrong tries, or when older than their lifetime.
class DemoUsers {
public:
    struct User {
        std::string cell;
        std::string token;
        std::string nick;
        std::string name;        // legal name, empty until the real-name step
        std::string idCard;
        std::string inviteCode;  // the user's own code
        std::string invitedBy;
        std::string tradePassword;
        std::string cardNo;
        std::string bankName;
        std::string bankCell;
    };

    // Registers the routes on server; service keeps the tokens' accounts.
    DemoUsers(DemoService& service, StubServer& server);
    DemoUsers(const DemoUsers&) = delete;
    DemoUsers& operator=(const DemoUsers&) = delete;

    // Empty: a random six-digit code per request.
    void setSmsCode(std::string code);
    // How long a code stays good (real seconds; 300 by default).
    void setCodeLifetime(double seconds);
    // Where the codes are told (standard error by default).
    void setCodeSink(std::function<void(const std::string& cell, const std::string& code)> sink);

    void addUser(User user);
    std::optional<User> user(const std::string& cell) const;
    std::optional<User> userWithToken(const std::string& token) const;
    // The code last sent to that number (tests); empty when none is pending.
    std::string pendingCode(const std::string& cell) const;

    static constexpr long long kBizRegistered = 1002;
    static constexpr long long kBizNew = 1001;
    static constexpr long long kBizPasswordReset = 2001;

    // Handlers (also callable directly).
    StubReply start(const LoggedRequest& r);
    StubReply verify(const LoggedRequest& r);
    StubReply setNick(const LoggedRequest& r);
    StubReply setRealName(const LoggedRequest& r);
    StubReply bindCard(const LoggedRequest& r);
    StubReply verifyBind(const LoggedRequest& r);
    StubReply bankList(const LoggedRequest& r);
    StubReply setPassword(const LoggedRequest& r);
    StubReply updatePasswordSms(const LoggedRequest& r);
    StubReply updateVerify(const LoggedRequest& r);
    StubReply verifyIdCard(const LoggedRequest& r);
    StubReply updatePassword(const LoggedRequest& r);
    StubReply canUpdatePassword(const LoggedRequest& r);
    StubReply walletRecords(const LoggedRequest& r);
    StubReply commissions(const LoggedRequest& r);
    StubReply uploadImage(const LoggedRequest& r);

private:
    struct Pending {
        std::string code;
        long long bizCode = 0;
        double sentAt = 0;
        int wrongTries = 0;
        std::string orderId;  // bank-card binding
    };
    enum class CodeCheck { Good, Missing, Expired, Wrong };

    // The signed-in user of the request's token, or null.
    User* signedIn(const LoggedRequest& r);
    std::string sendCode(const std::string& key, const std::string& cell, long long bizCode);
    CodeCheck checkCode(const std::string& key, const std::string& code);
    static std::string codeMessage(CodeCheck check);
    std::string newToken();
    std::string newInviteCode();
    void syncAccount(const User& u);
    kit::Json userData(const User& u, bool registered) const;

    DemoService& service_;
    mutable std::mutex mutex_;
    std::map<std::string, User> users_;     // by cell
    std::map<std::string, std::string> tokens_;  // token -> cell
    std::map<std::string, Pending> pending_;     // by purpose and cell
    std::string fixedCode_;
    double lifetime_ = 300;
    std::function<void(const std::string&, const std::string&)> sink_;
    unsigned long long counter_ = 0;
};

}  // namespace standin
