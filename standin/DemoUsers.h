#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "standin/DemoChecks.h"
#include "standin/DemoStore.h"
#include "standin/StubServer.h"

namespace standin {

class DemoService;

// The user side of the demo service: SMS codes, sign-in and registration, the
// account-completion chain (phone, nickname, trade password, real name, bank
// card) and recharges; the wallet records are the wallet desk's
// (standin/DemoWallet.h). State is kept per phone number, each user with one
// token from registration on. Codes go to standard error, or are the fixed
// code when one is set, and are refused once used, after five wrong tries, or
// when older than their lifetime. A code used by a step refused because a
// change could not be written (its own, or one it saw) is good again, as the
// step is undone whole.
//
// With a state file, users and their wallets survive a restart: the file is
// read at construction and replaced after every change, by a writer thread
// that takes many changes in one write (StateWriter). A request is answered
// only once what it saw and changed is written (DemoService's reply hold);
// when a write fails, every user changed since the last good write is put
// back as that write left it; a user whose record the file cannot hold is put
// back alone. The end of the service writes what is left. A line of the file
// whose fields are not of the types written is read as a damaged line.
// Trade passwords and identity numbers are kept only as salted hashes, bank
// cards only by their last four digits. State is guarded by the service's
// state lock (DemoService.h).
class DemoUsers {
public:
    // One recharge order; `status` is the record's tradeStatus once confirmed:
    // 3 pending, 1 succeeded, 2 failed, 4 partly succeeded.
    struct Recharge {
        std::string orderId;
        std::string amount;  // yuan, as ordered ("100.40")
        std::string loanId;
        std::string bankName;
        std::string cardTail;
        std::string failReason;
        long long createdAt = 0;  // milliseconds since 1970
        bool needsPassword = false;
        bool confirmed = false;
        int status = 3;
        int polls = 0;  // status queries since confirmation
        long long confirmedAt = 0;  // milliseconds; 0 for one that settles only when asked
        bool operator==(const Recharge&) const = default;
    };

    // One withdrawal: the amount asked for, the fee taken for the part above
    // the fee-free quota, and its review status (0 pending, 1 approved,
    // 2 paid, 3 to 6 failed).
    struct Withdrawal {
        std::string amount;    // yuan, "1200.00"
        std::string fee;       // yuan
        std::string freePart;  // the part of the amount the fee-free quota covered
        std::string arrival;   // what reaches the card when paid
        int confirmStatus = 0;
        long long createdAt = 0;
        std::string bankName;
        std::string cardTail;
        int looks = 0;       // record lists seen since it was made
        bool fixed = false;  // made with its status: not reviewed further
        bool operator==(const Withdrawal&) const = default;
    };

    struct User {
        std::string cell;
        std::string token;
        std::string nick;
        std::string name;        // legal name, empty until the real-name step
        std::string inviteCode;  // the user's own code
        std::string invitedBy;
        bool phoneVerified = true;  // false: the chain asks for phone verification first
        SecretHash tradePassword;
        SecretHash idCard;
        std::string bankCode;  // the bound card's channel code, empty until one is bound
        std::string cardTail;  // its last four digits
        std::string bankCell;  // the number the bank holds for it
        std::vector<Recharge> recharges;  // oldest first
        std::vector<Withdrawal> withdrawals;  // oldest first
        bool operator==(const User&) const = default;
    };

    // Registers the routes on the service's server; service keeps the tokens'
    // accounts. A non-empty stateFile is where users are kept across restarts,
    // put on the disk by `write` (StateWriter's).
    DemoUsers(DemoService& service, std::string stateFile = {}, StateWriter::Write write = {});
    ~DemoUsers();
    DemoUsers(const DemoUsers&) = delete;
    DemoUsers& operator=(const DemoUsers&) = delete;

    // Empty: a random six-digit code per request.
    void setSmsCode(std::string code);
    // How long a code stays good (real seconds; 300 by default).
    void setCodeLifetime(double seconds);
    // Where the codes are told (standard error by default).
    void setCodeSink(std::function<void(const std::string& cell, const std::string& code)> sink);

    void addUser(User user);
    // The one way to change a user from outside: in place, under the state
    // lock, counted for the file when it changed the user; false when there is none.
    bool update(const std::string& token, const std::function<void(User&)>& change);
    // Returns once every change made so far is settled in the file (for a caller
    // outside a request that reads the file: the server's replies wait by themselves).
    void flush();
    // A handler begins and ends (state lock held): the accounts it changes
    // are noted in between, with the token it came with.
    void beginStep(const std::string& token = {});
    void endStep();
    // The changes not yet written when a handler ends (state lock held), and
    // the wait for them: true when all of them were written. An account that
    // could not be written fails the steps that changed it or came with its token alone.
    struct Unwritten {
        std::uint64_t after = 0, upTo = 0;
        std::vector<std::string> tokens;
    };
    Unwritten unwritten() const;
    bool awaitWritten(const Unwritten& changes) const;
    // A change of the account with that token was made (state lock held): counted for the writer.
    void counted(const std::string& token);
    // Writes what is left and writes no more: the end of the service, once no request runs.
    void close();
    // Settles the user's recharges paid for a while ago, as a bank would
    // whether or not anyone asks for their status. Takes this object's lock.
    void settleDueRecharges(const std::string& token);
    std::optional<User> user(const std::string& cell) const;
    std::optional<User> userWithToken(const std::string& token) const;
    // The code last sent to that number for signing in (tests); empty when none is pending.
    std::string pendingCode(const std::string& cell) const;
    // The code of a recharge order, of a card binding, of a password reset (tests).
    std::string rechargeCode(const std::string& orderId) const;
    std::string bindCode(const std::string& cell) const;
    std::string resetCode(const std::string& cell) const;
    // The next missing step of the account-completion chain: 1 phone, 2 nickname,
    // 3 trade password, 4 real name, 5 bank card, 6 nothing missing.
    static int nextStep(const User& u);
    const std::string& stateFile() const { return stateFile_; }

    static constexpr long long kBizRegistered = 1002;
    static constexpr long long kBizNew = 1001;
    static constexpr long long kBizPasswordReset = 2001;
    static constexpr long long kCodeNeedsPassword = 12000;
    static constexpr long long kCodeWrongPassword = 12002;
    // A recharge of this much or more asks for the trade password.
    static constexpr long long kPasswordFrom = 5000;
    static constexpr int kRecordsPerPage = 10;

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
    StubReply uploadImage(const LoggedRequest& r);
    // The recharge road (standin/DemoRecharge.cpp).
    StubReply rechargeInfo(const LoggedRequest& r);    // GET trade/recharge
    StubReply rechargeOrder(const LoggedRequest& r);   // POST trade/recharge
    StubReply verifyRecharge(const LoggedRequest& r);  // POST trade/verify_recharge
    StubReply orderStatus(const LoggedRequest& r);     // GET trade/query_order_status
    // A confirmed recharge as a wallet record.
    kit::Json recordOf(const Recharge& recharge) const;
    // What the user's recharges for that loan have brought, in full or in part.
    static kit::Decimal arrivedFor(const User& user, const std::string& loanId);

private:
    struct Pending {
        std::string code;
        long long bizCode = 0;
        double sentAt = 0;
        int wrongTries = 0;
        std::string orderId;  // card binding
        std::string cardNo;   // the card waiting for its code, never stored
        std::string bankCode;
        std::string bankCell;
    };
    enum class CodeCheck { Good, Missing, Expired, Wrong };

    // The signed-in user of the request's token, or null.
    User* signedIn(const LoggedRequest& r);
    std::string sendCode(const std::string& key, const std::string& cell, long long bizCode);
    CodeCheck checkCode(const std::string& key, const std::string& code);
    std::string codeOf(const std::string& key) const;
    static std::string codeMessage(CodeCheck check);
    std::string newToken();
    std::string newInviteCode();
    std::string newOrderId(const char* prefix);
    void syncAccount(const User& u);
    kit::Json userData(const User& u, bool registered) const;
    kit::Json rechargeData(const User& u) const;
    // A successful reply naming the user's next missing step.
    static StubReply withNextStep(const User& u, const std::string& message, kit::Json data = nullptr);
    void settle(User& u, Recharge& recharge);
    bool settleDue(User& u);

    // The state file (called with the lock held): read at start (true when
    // it held what was left out, to be written anew); save() counts a change
    // for the writer.
    bool load();
    bool loadUser(kit::Json& entry, long long version, std::string text);
    // Puts the user back as the last good write left it, or removes one made since.
    void putBack(const std::string& cell);
    // Keeps beside the file what the start could not read: `bytes`, or the
    // file itself when null, under the first free name of the kind `suffix`.
    // What cannot be kept yet is tried again before each write, which fails
    // until it is: the file is never written over what only it holds.
    void keepAside(const std::string& what, const char* suffix, const std::string* bytes);
    bool keptAside();  // the writer's thread
    void save(const std::string& token);
    // A code used up by the step under way, whether or not it changed
    // anything: it comes back if the step is refused, for a change of its own
    // or one it saw that could not be written. `grants`: a pending key the
    // step made with it, which goes back to what it was then.
    void spendCode(const std::string& key, const std::string& token, const std::string& grants = {});
    // What the writer writes: every user and account at one moment, with the
    // changes counted up to it. Only the users whose record or account changed
    // since the last write are written out again; the others keep the text
    // they had (made_).
    StateWriter::Snapshot snapshot();
    // After a failed write: every user that changed since the last good write
    // is put back as that write left it (one it did not hold is removed), and
    // the changes not yet written fail.
    void restore();
    // A user's text in the file, and what it was made of.
    struct Text {
        User user;
        std::uint64_t accountVersion = 0;
        std::string json;
    };
    using TextPtr = std::shared_ptr<const Text>;

    DemoService& service_;
    std::recursive_mutex& mutex_;  // the service's state lock
    std::map<std::string, User> users_;          // by cell
    std::map<std::string, std::string> tokens_;  // token -> cell
    std::map<std::string, Pending> pending_;     // by purpose and cell
    std::string fixedCode_;
    double lifetime_ = 300;
    std::function<void(const std::string&, const std::string&)> sink_;
    unsigned long long counter_ = 0;
    std::string stateFile_;
    // By cell: the texts of the latest snapshot, and those of the last write
    // that succeeded (state lock held).
    std::map<std::string, TextPtr> made_, durable_;
    std::function<bool()> aside_;  // what keepAside could not keep yet
    std::vector<std::string> touched_;  // by token: the accounts the current handler changed
    bool stepping_ = false;
    struct Spent {
        std::string key;
        Pending code;
        std::string token;
        std::uint64_t change = 0;  // the changes counted when it was used: those it waits for
        bool keyed = true;         // it waits with the account's token: refused when that account alone is
        std::string granted;
        std::optional<Pending> grantedBefore;
    };
    std::vector<Spent> spent_;  // codes used up by steps whose changes are not yet all written
    // The codes of the steps `undone` picks are good again, latest first, unless a newer one was sent since.
    void giveBack(const std::function<bool(const Spent&)>& undone);
    std::unique_ptr<StateWriter> writer_;  // last: it goes first, while what it writes is whole
};

}  // namespace standin
