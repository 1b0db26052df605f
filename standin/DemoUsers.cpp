/*
 * Keeps the demo's users (sign-in by SMS code, nickname, real name, bank card and trade password)
 * and the state file that holds them together with their service accounts. The constructor loads
 * the file under the service's state lock, registers each handler as a route on the service, and
 * gives a StateWriter snapshot() to make the bytes and restore() to put users back as the file
 * last held them. Every change calls save(token), which tells the writer. snapshot() reuses a
 * user's cached line while neither the record nor its account version has moved. Codes a step used
 * up stay in spent_ until the write covering that step settles, so a failed write can give them
 * back.
 */
#include "standin/DemoUsers.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/Values.h"
#include "standin/DemoService.h"
#include "standin/DemoStore.h"

namespace standin {

namespace {

// Steady-clock seconds, used only to time codes (sentAt against lifetime_), so a change to the
// wall clock neither expires a code early nor keeps it alive.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Six digits: the form both trade-password routes demand.
bool isCode(const std::string& s) { return isDigits(s, 6); }

// Upper-cases ASCII letters byte by byte. The cast to unsigned char keeps bytes above 127 from
// reaching toupper as negative values. Invite codes and identity numbers go through it, so a
// number typed ending in "x" compares equal to one kept with "X".
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Only an 11-character number is partly shown, e.g. "12345678901" gives "123****8901". Any other
// length prints "***", so the log never carries a number whole.
std::string masked(const std::string& cell) {
    return cell.size() == 11 ? cell.substr(0, 3) + "****" + cell.substr(7) : std::string("***");
}

StubReply refuse(const std::string& message) { return StubReply::json(DemoService::reply(false, message)); }

StubReply ok(const std::string& message, kit::Json data = nullptr) {
    return StubReply::json(DemoService::reply(true, message, std::move(data)));
}

// One engine for the process, seeded once. It serves codes, tokens and invite codes, and each
// shown caller holds mutex_ while drawing from it.
std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

}  // namespace

// mutex_ is the service's own state lock, so a user record and its account always change under the
// same lock. The default sink prints each code to stderr with the number masked.
DemoUsers::DemoUsers(DemoService& service, std::string stateFile, StateWriter::Write write)
    : service_(service), mutex_(service.stateLock()), stateFile_(std::move(stateFile)) {
    sink_ = [](const std::string& cell, const std::string& code) {
        std::fprintf(stderr, "marvolt demo: SMS code %s for %s\n", code.c_str(), masked(cell).c_str());
    };
    // Before any route: a file that is there and cannot be read stops the start here.
    bool leftOut = false;
    {
        std::lock_guard lock(mutex_);
        // load() throws StateFileError for a file that exists but cannot be read, so construction
        // stops before any route is added. It returns true when part of the file was kept aside
        // and the rest should be written anew.
        leftOut = load();
    }
    // Each route calls the member handler through a pointer on this object, so the service only
    // reaches handlers while this object lives.
    auto add = [&](const char* method, const char* path, StubReply (DemoUsers::*handler)(const LoggedRequest&)) {
        service_.route(method, path, [this, handler](const LoggedRequest& r) { return (this->*handler)(r); });
    };
    add("POST", "user/start", &DemoUsers::start);
    add("POST", "user/verify", &DemoUsers::verify);
    add("POST", "user/set_nick", &DemoUsers::setNick);
    add("POST", "user/set_real_name", &DemoUsers::setRealName);
    add("POST", "user/bind_card", &DemoUsers::bindCard);
    add("POST", "user/verify_bind", &DemoUsers::verifyBind);
    add("GET", "index/bank_list", &DemoUsers::bankList);
    add("POST", "user/set_password", &DemoUsers::setPassword);
    add("POST", "user/update_password_sms", &DemoUsers::updatePasswordSms);
    add("POST", "user/update_verify", &DemoUsers::updateVerify);
    add("POST", "user/verify_id_card", &DemoUsers::verifyIdCard);
    add("POST", "user/update_password", &DemoUsers::updatePassword);
    add("GET", "user/can_update_password", &DemoUsers::canUpdatePassword);
    add("POST", "image/upload", &DemoUsers::uploadImage);
    add("GET", "trade/recharge", &DemoUsers::rechargeInfo);
    add("POST", "trade/recharge", &DemoUsers::rechargeOrder);
    add("POST", "trade/verify_recharge", &DemoUsers::verifyRecharge);
    add("GET", "trade/query_order_status", &DemoUsers::orderStatus);
    // Without a state file there is no writer: save() only tracks touched tokens, and nothing is
    // ever written or restored.
    if (stateFile_.empty()) return;
    if (!write) write = writeStateFile;
    // Every write first runs keptAside(), so a file that could not be set aside at load is never
    // overwritten until the retry succeeds.
    writer_ = std::make_unique<StateWriter>(
        stateFile_, [this] { return snapshot(); }, [this] { restore(); },
        [this, write = std::move(write)](const std::string& path, const std::string& bytes) {
            return keptAside() && write(path, bytes);
        });
    // The file is made anew without what it held that could not be read, now kept aside.
    if (leftOut) {
        std::lock_guard lock(mutex_);
        // An empty token marks a change that belongs to no single user, so the rewrite is not tied
        // to any step's tokens.
        save({});
    }
}

// Closes the writer first, since its callbacks reach into this object's members.
DemoUsers::~DemoUsers() { close(); }

// The same success reply as ok(), with next_step added beside the data so the client knows which
// setup screen follows.
StubReply DemoUsers::withNextStep(const User& u, const std::string& message, kit::Json data) {
    kit::Json reply = DemoService::reply(true, message, std::move(data));
    reply["next_step"] = nextStep(u);
    return StubReply::json(reply);
}

// Setup is checked in a fixed order, and the first missing piece decides: phone, nickname, trade
// password, real name, bank card, then 6 for complete. A user with a verified phone and a nickname
// but no trade password gets 3, even if a real name is already set.
int DemoUsers::nextStep(const User& u) {
    if (!u.phoneVerified) return 1;
    if (u.nick.empty()) return 2;
    if (u.tradePassword.empty()) return 3;
    if (u.name.empty()) return 4;
    if (u.bankCode.empty()) return 5;
    return 6;
}

// A non-empty fixed code replaces the six random digits of every code sent after this; an empty
// one brings the random digits back.
void DemoUsers::setSmsCode(std::string code) {
    std::lock_guard lock(mutex_);
    fixedCode_ = std::move(code);
}

// Compared with the steady-clock age of a code in checkCode; a code older than this many seconds
// counts as expired.
void DemoUsers::setCodeLifetime(double seconds) {
    std::lock_guard lock(mutex_);
    lifetime_ = seconds;
}

void DemoUsers::setCodeSink(std::function<void(const std::string&, const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

// Adds the user, or replaces the one with the same cell, filling a token and an invite code when
// none are given. The token is copied before the move because save() needs it after the user has
// gone into users_.
void DemoUsers::addUser(User user) {
    std::lock_guard lock(mutex_);
    if (user.token.empty()) user.token = newToken();
    if (user.inviteCode.empty()) user.inviteCode = newInviteCode();
    tokens_[user.token] = user.cell;
    syncAccount(user);
    const std::string token = user.token;
    users_[user.cell] = std::move(user);
    save(token);
}

// Returns false for an unknown token, or for a token whose cell no longer has a user. Otherwise it
// runs the change on the stored record itself and saves only when the record differs from its copy
// taken before.
bool DemoUsers::update(const std::string& token, const std::function<void(User&)>& change) {
    std::lock_guard lock(mutex_);
    auto t = tokens_.find(token);
    if (t == tokens_.end()) return false;
    auto it = users_.find(t->second);
    if (it == users_.end()) return false;
    const User before = it->second;
    change(it->second);
    // A look that changed nothing is no change for the file.
    if (!(it->second == before)) save(token);
    return true;
}

void DemoUsers::flush() {
    if (writer_) writer_->flush();
}

// Opens a step: touched_ collects every token whose user or account changes until endStep().
// unwritten() reports those tokens, and spendCode() uses them to decide whether a code belongs to
// a change of this step.
void DemoUsers::beginStep(const std::string& token) {
    stepping_ = true;
    touched_.clear();
    if (!token.empty()) touched_.push_back(token);
}

void DemoUsers::endStep() {
    stepping_ = false;
    touched_.clear();
}

// Without a writer nothing is pending, so the result is empty. Otherwise it holds the last change
// the file holds, the count of changes so far, and the tokens this step touched.
DemoUsers::Unwritten DemoUsers::unwritten() const {
    if (!writer_) return {};
    return {writer_->settled(), writer_->counted(), touched_};
}

// Returns at once when there is no writer, or when no change was counted after the settled one;
// otherwise the writer waits for that range with these tokens.
bool DemoUsers::awaitWritten(const Unwritten& changes) const {
    return !writer_ || changes.upTo <= changes.after ||
           writer_->awaitWritten(changes.after, changes.upTo, changes.tokens);
}

// Lets the service count one of its account changes as a change of this user, including the step
// bookkeeping.
void DemoUsers::counted(const std::string& token) { save(token); }

void DemoUsers::close() {
    if (writer_) writer_->close();
}

// Returns a copy, so the caller reads it after the lock is released.
std::optional<DemoUsers::User> DemoUsers::user(const std::string& cell) const {
    std::lock_guard lock(mutex_);
    auto it = users_.find(cell);
    if (it == users_.end()) return std::nullopt;
    return it->second;
}

std::optional<DemoUsers::User> DemoUsers::userWithToken(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto t = tokens_.find(token);
    if (t == tokens_.end()) return std::nullopt;
    auto it = users_.find(t->second);
    if (it == users_.end()) return std::nullopt;
    return it->second;
}

// Empty when nothing is pending under the key. A "reset-ok:" grant holds a default Pending, and so
// also reads as empty.
std::string DemoUsers::codeOf(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = pending_.find(key);
    return it == pending_.end() ? std::string() : it->second.code;
}

std::string DemoUsers::pendingCode(const std::string& cell) const { return codeOf("login:" + cell); }
std::string DemoUsers::rechargeCode(const std::string& orderId) const { return codeOf("recharge:" + orderId); }
std::string DemoUsers::bindCode(const std::string& cell) const { return codeOf("bind:" + cell); }
std::string DemoUsers::resetCode(const std::string& cell) const { return codeOf("reset:" + cell); }

// --- helpers (called with the lock held) ------------------------------------------------

DemoUsers::User* DemoUsers::signedIn(const LoggedRequest& r) {
    // The returned pointer points into users_. It stays usable only while the caller holds the
    // lock and no user is erased. It is null for a missing header, an unknown token, or a token
    // whose cell has no user.
    const std::string token = r.header("api_token");
    if (token.empty()) return nullptr;
    auto t = tokens_.find(token);
    if (t == tokens_.end()) return nullptr;
    auto it = users_.find(t->second);
    return it == users_.end() ? nullptr : &it->second;
}

// Replaces any code already pending under the key, which resets its sent time and its wrong tries.
// bizCode is stored so that verify can require the client to echo the value that start returned.
std::string DemoUsers::sendCode(const std::string& key, const std::string& cell, long long bizCode) {
    std::string code = fixedCode_;
    if (code.empty()) {
        std::uniform_int_distribution<int> digit(0, 9);
        for (int i = 0; i < 6; ++i) code += static_cast<char>('0' + digit(engine()));
    }
    Pending p;
    p.code = code;
    p.bizCode = bizCode;
    p.sentAt = nowSeconds();
    pending_[key] = p;
    if (sink_) sink_(cell, code);
    return code;
}

// The checks run in order: missing, expired (the entry is dropped), wrong (counted), good. A good
// code stays pending: the caller spends it only after its change is saved. For example, with a
// lifetime of 300 and a code sent at 1000.0, a check at 1300.5 is Expired, and the next check is
// Missing.
DemoUsers::CodeCheck DemoUsers::checkCode(const std::string& key, const std::string& code) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return CodeCheck::Missing;
    if (nowSeconds() - it->second.sentAt > lifetime_) {
        pending_.erase(it);
        return CodeCheck::Expired;
    }
    if (it->second.code != code) {
        // Guessing ends after five wrong tries.
        if (++it->second.wrongTries >= 5) pending_.erase(it);
        // The fifth wrong try has erased the entry, so every later try reports Missing until a new
        // code is sent.
        return CodeCheck::Wrong;
    }
    return CodeCheck::Good;
}

// Good has no message and gives an empty string; callers only ask for the other three.
std::string DemoUsers::codeMessage(CodeCheck check) {
    switch (check) {
        case CodeCheck::Missing: return "请先获取验证码";
        case CodeCheck::Expired: return "验证码已过期，请重新获取";
        case CodeCheck::Wrong: return "验证码错误，请重新输入";
        case CodeCheck::Good: break;
    }
    return {};
}

// 32 hex characters, or 128 random bits. A new token is not checked against tokens_.
std::string DemoUsers::newToken() {
    static const char* hex = "0123456789abcdef";
    std::uniform_int_distribution<int> d(0, 15);
    std::string t;
    for (int i = 0; i < 32; ++i) t += hex[d(engine())];
    return t;
}

// The prefix, then the wall-clock seconds, then a counter that is kept in the file's head. Ids
// therefore keep rising across restarts even within one second, e.g. "B" followed by the seconds
// and "7".
std::string DemoUsers::newOrderId(const char* prefix) {
    return prefix + std::to_string(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1)) +
           std::to_string(++counter_);
}

std::string DemoUsers::newInviteCode() {
    static const char* chars = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::uniform_int_distribution<int> d(0, 31);
    std::string code;
    do {
        code.clear();
        for (int i = 0; i < 6; ++i) code += chars[d(engine())];
        bool taken = false;
        for (const auto& [cell, u] : users_) taken = taken || u.inviteCode == code;
        if (!taken) break;
    } while (true);
    return code;
}

// An existing account is only touched when its cell or nick differs, and the lambda's false tells
// the service nothing changed. A new account gets the showcase day at market time when the service
// is a showcase. The nick is set after furnishing, so the account keeps the user's own nick.
void DemoUsers::syncAccount(const User& u) {
    if (service_.hasAccount(u.token)) {
        service_.change(u.token, [&](DemoService::Account& a) {
            if (a.cell == u.cell && a.nick == u.nick) return false;
            a.cell = u.cell;
            a.nick = u.nick;
            return true;
        });
        return;
    }
    DemoService::Account a;
    a.token = u.token;
    a.cell = u.cell;
    if (service_.showcase()) DemoService::furnish(a, service_.marketTime());
    a.nick = u.nick;
    service_.addAccount(std::move(a));
}

// Name and nick go out as JSON null while empty, not as "". has_register is "1" for a user who
// already existed before this sign-in.
kit::Json DemoUsers::userData(const User& u, bool registered) const {
    return {{"api_token", u.token}, {"has_register", registered ? "1" : "0"}, {"cell", u.cell},
            {"name", u.name.empty() ? kit::Json() : kit::Json(u.name)},
            {"nick", u.nick.empty() ? kit::Json() : kit::Json(u.nick)},
            {"inviteCode", u.inviteCode}, {"nextStep", nextStep(u)}};
}

// --- sign-in ------------------------------------------------------------------------------

StubReply DemoUsers::start(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    const std::string cell = r.param("cell");
    if (!isMobileNumber(cell)) return refuse("手机号格式不正确，请重新输入");
    // The bizCode tells the client whether this number already has a user, and verify() refuses
    // any other value echoed back.
    const long long biz = users_.count(cell) ? kBizRegistered : kBizNew;
    sendCode("login:" + cell, cell, biz);
    kit::Json reply = DemoService::reply(true, "验证码已发送");
    reply["bizCode"] = biz;
    return StubReply::json(reply);
}

// Checks run in this order: a pending code, the echoed bizCode, the invite code (new users only),
// then the code itself. An unknown invite code is refused before checkCode, so it never uses up
// one of the five tries.
StubReply DemoUsers::verify(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    const std::string cell = r.param("cell");
    const std::string key = "login:" + cell;
    auto pending = pending_.find(key);
    if (pending == pending_.end()) return refuse(codeMessage(CodeCheck::Missing));
    if (kit::integerValue(r.param("bizCode")) != pending->second.bizCode) return refuse("交易码异常，请重新获取验证码");
    const std::string invite = upper(r.param("inviteCode"));
    const bool isNew = users_.count(cell) == 0;
    if (isNew && !invite.empty()) {
        bool known = false;
        for (const auto& [c, u] : users_) known = known || u.inviteCode == invite;
        if (!known) return refuse("邀请码不存在，请重新输入");
    }
    const CodeCheck check = checkCode(key, r.param("userInput"));
    if (check != CodeCheck::Good) return refuse(codeMessage(check));
    if (isNew) {
        User u;
        u.cell = cell;
        u.token = newToken();
        u.inviteCode = newInviteCode();
        u.invitedBy = invite;
        tokens_[u.token] = cell;
        users_[cell] = u;
        syncAccount(u);
        // Saved before the code is spent: spendCode records the writer's count, which now includes
        // this change. A failed write then hands the code back together with undoing the new user.
        save(u.token);
        spendCode(key, u.token);
        return ok("注册成功", userData(u, false));
    }
    // A returning user changes nothing in the record itself. Only syncAccount may change the
    // account, when its cell or nick differs.
    User& u = users_[cell];
    syncAccount(u);
    spendCode(key, u.token);
    return ok("登录成功", userData(u, true));
}

StubReply DemoUsers::setNick(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string nick = r.param("nick");
    // Order of checks: valid UTF-8, not empty, no control characters, at most 10 characters
    // counted in UTF-8 code points rather than bytes.
    if (!isUtf8(nick)) return refuse(DemoService::kNotText);
    if (kit::isEmptyValue(nick)) return refuse("请输入昵称");
    if (hasControlCharacter(nick)) return refuse("昵称不能含有换行、制表符等控制字符");
    if (kit::utf8Length(nick) > 10) return refuse("昵称最多十个汉字");
    // Setting the same nickname again succeeds without a save, so it causes no write.
    if (u->nick != nick) {
        u->nick = nick;
        syncAccount(*u);
        save(u->token);
    }
    return ok("昵称设置成功");
}

// --- account completion -----------------------------------------------------------------------

StubReply DemoUsers::setRealName(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // A real name is set once; a user who already has one is refused.
    if (!u->name.empty()) return refuse("您已开通资金托管账户");
    const std::string name = r.param("realName");
    const std::string id = upper(r.param("idCard"));
    if (!isUtf8(name)) return refuse(DemoService::kNotText);
    if (kit::isEmptyValue(name)) return refuse("请输入姓名");
    if (hasControlCharacter(name)) return refuse("姓名不能含有换行、制表符等控制字符");
    if (!isLegalName(name)) return refuse("请输入正确的姓名");
    // identityNumberProblem checks the number against today's date and returns a message, or empty
    // when the number passes.
    const std::string problem = identityNumberProblem(id, todayYmd());
    if (!problem.empty()) return refuse(problem);
    // Only hashes are kept, so uniqueness is tested by matching this number against every other
    // user's stored hash.
    for (const auto& [cell, other] : users_)
        if (cell != u->cell && other.idCard.matches(id)) return refuse("该身份证号码已开户");
    u->name = name;
    // Only the hash of the identity number is stored, never the number itself.
    u->idCard = SecretHash::of(id);
    save(u->token);
    return withNextStep(*u, "开户成功", {{"name", name}, {"notice", "请绑定本人名下的银行卡"}});
}

StubReply DemoUsers::bindCard(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // Binding needs a real name first, which keeps nextStep's order.
    if (u->name.empty()) return refuse("请先开通资金托管账户");
    const std::string card = r.param("cardNo");
    const std::string cell = r.param("cell");
    const DemoBank* bank = demoBank(r.param("channelCode"));
    if (!bank) return refuse("银行编码错误");
    if (kit::isEmptyValue(r.param("province"))) return refuse("省份名错误");
    if (kit::isEmptyValue(r.param("city"))) return refuse("城市名错误");
    // Length 16 to 19 and all digits are checked first, with one message. isCardNumber then gets
    // only such strings, and a different message for a number that fails it.
    if (card.size() < 16 || card.size() > 19 || !isDigits(card, card.size()))
        return refuse("银行卡格式不正确，请重新输入");
    if (!isCardNumber(card)) return refuse("银行卡号不正确，请核对后重新输入");
    if (!isMobileNumber(cell)) return refuse("手机号格式不正确，请重新输入");
    const std::string key = "bind:" + u->cell;
    // The code goes to the cell given for the bank, but is pending under the user's own cell. A
    // second bind request replaces the first, together with its order id.
    sendCode(key, cell, 0);
    Pending& p = pending_[key];
    p.orderId = newOrderId("B");
    p.cardNo = card;
    p.bankCode = bank->channelCode;
    p.bankCell = cell;
    return ok("验证码已发送", {{"order_id", p.orderId}, {"cell", cell}});
}

StubReply DemoUsers::verifyBind(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string key = "bind:" + u->cell;
    auto p = pending_.find(key);
    // Only the order id of the latest request passes, so a code sent for an earlier request cannot
    // bind that card.
    if (p == pending_.end() || p->second.orderId != r.param("orderId")) return refuse("请重新获取验证码");
    const CodeCheck check = checkCode(key, r.param("code"));
    if (check != CodeCheck::Good) return refuse(codeMessage(check));
    u->bankCode = p->second.bankCode;
    // Only the last four characters of the card number are kept on the user.
    u->cardTail = kit::utf8Suffix(p->second.cardNo, 4);
    u->bankCell = p->second.bankCell;
    save(u->token);
    spendCode(key, u->token);
    return withNextStep(*u, "绑卡成功");
}

// Needs no sign-in and does not take the lock.
StubReply DemoUsers::bankList(const LoggedRequest&) {
    kit::Json list = kit::Json::array();
    for (const auto& b : demoBanks())
        list.push_back({{"bankName", b.bankName}, {"channelName", b.channelName}, {"image", ""},
                        {"channelCode", b.channelCode}});
    return ok("", list);
}

// --- trade password ---------------------------------------------------------------------------

StubReply DemoUsers::setPassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // A set trade password is only changed through the reset path: update_password_sms,
    // update_verify, then update_password.
    if (!u->tradePassword.empty()) return refuse("交易密码已设置，如需修改请重置交易密码");
    const std::string pwd = r.param("password");
    if (!isCode(pwd)) return refuse("交易密码为六位数字");
    u->tradePassword = SecretHash::of(pwd);
    save(u->token);
    return ok("交易密码设置成功");
}

StubReply DemoUsers::updatePasswordSms(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // The reset code goes to the user's own cell, whatever the bank cell is.
    sendCode("reset:" + u->cell, u->cell, kBizPasswordReset);
    kit::Json reply = DemoService::reply(true, "验证码已发送");
    reply["bizCode"] = kBizPasswordReset;
    return StubReply::json(reply);
}

StubReply DemoUsers::updateVerify(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string key = "reset:" + u->cell;
    auto p = pending_.find(key);
    if (p == pending_.end()) return refuse(codeMessage(CodeCheck::Missing));
    if (kit::integerValue(r.param("bizCode")) != p->second.bizCode) return refuse("交易码异常");
    const CodeCheck check = checkCode(key, r.param("userInput"));
    if (check != CodeCheck::Good) return refuse(codeMessage(check));
    // A correct reset code also proves the phone, so a user not yet verified is saved as verified.
    if (!u->phoneVerified) {
        u->phoneVerified = true;
        save(u->token);
    }
    // Spending the reset code grants "reset-ok:" for this cell, and both verifyIdCard and
    // updatePassword require that grant. The spent record keeps the grant, so a failed write takes
    // it away again.
    spendCode(key, u->token, "reset-ok:" + u->cell);
    return ok("", {{"name", u->name}});
}

StubReply DemoUsers::verifyIdCard(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // The grant is only looked at here, not spent, so the identity number can be checked any
    // number of times before the password changes.
    if (!pending_.count("reset-ok:" + u->cell)) return refuse("请先验证手机号");
    if (!u->idCard.matches(upper(r.param("idCard")))) return refuse("身份证号码不正确");
    return ok("");
}

StubReply DemoUsers::updatePassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    if (!pending_.count("reset-ok:" + u->cell)) return refuse("请先验证手机号");
    const std::string pwd = r.param("password");
    if (!isCode(pwd)) return refuse("交易密码为六位数字");
    u->tradePassword = SecretHash::of(pwd);
    save(u->token);
    // The new password spends the grant, so each reset code allows one change.
    spendCode("reset-ok:" + u->cell, u->token);
    return ok("交易密码修改成功");
}

StubReply DemoUsers::canUpdatePassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    // Both a trade password and a real name must be set, and the password is checked first.
    if (u->tradePassword.empty()) return refuse("请先设置交易密码");
    if (u->name.empty()) return refuse("请先完成实名开户");
    return ok("");
}

// --- images ------------------------------------------------------------------------------------

StubReply DemoUsers::uploadImage(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    if (!signedIn(r)) return refuse("请先登录");
    // Answers with a new name for the first part that carries a filename. The part's bytes are not
    // kept.
    for (const auto& part : r.parts)
        if (!part.filename.empty()) return ok("上传成功", {{"url", "image/" + std::to_string(++counter_) + ".jpg"}});
    return refuse("请选择图片");
}

// --- the state file ---------------------------------------------------------------------------

namespace {

// 2: holdings, the day's own orders and withdrawals kept; stock value, profit
// and sums borrowed no longer kept, as they follow from the holdings and loans.
// 3: the loans kept with the cash they move.
constexpr int kStateVersion = 3;

// Empty when the key is missing or holds anything but a string, so one mistyped field never
// throws.
std::string textIn(const kit::Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes the same fields that rechargeFromJson reads back.
kit::Json rechargeToJson(const DemoUsers::Recharge& c) {
    return {{"orderId", c.orderId},         {"amount", c.amount},   {"loanId", c.loanId},
            {"bankName", c.bankName},       {"cardTail", c.cardTail}, {"failReason", c.failReason},
            {"createdAt", c.createdAt},     {"needsPassword", c.needsPassword},
            {"confirmed", c.confirmed},     {"status", c.status},   {"polls", c.polls},
            {"confirmedAt", c.confirmedAt}};
}

DemoUsers::Recharge rechargeFromJson(const kit::Json& j) {
    DemoUsers::Recharge c;
    c.orderId = textIn(j, "orderId");
    c.amount = textIn(j, "amount");
    c.loanId = textIn(j, "loanId");
    c.bankName = textIn(j, "bankName");
    c.cardTail = textIn(j, "cardTail");
    c.failReason = textIn(j, "failReason");
    c.createdAt = kit::integerValue(j.value("createdAt", kit::Json()));
    c.needsPassword = kit::boolValue(j.value("needsPassword", kit::Json()));
    c.confirmed = kit::boolValue(j.value("confirmed", kit::Json()));
    // A missing status reads as 3, while every other missing number reads as zero.
    c.status = static_cast<int>(kit::integerValue(j.value("status", kit::Json(3))));
    c.polls = static_cast<int>(kit::integerValue(j.value("polls", kit::Json())));
    c.confirmedAt = kit::integerValue(j.value("confirmedAt", kit::Json()));
    return c;
}

// The account's amounts and state kept in the file, by key.
std::array<std::pair<std::string*, const char*>, 3> moneyFields(DemoService::Account& a) {
    // The pointers point into the given account. Writing and reading the file both walk this one
    // list, so the keys cannot drift apart.
    return {{{&a.availableMoney, "availableMoney"}, {&a.frozenMoney, "frozenMoney"},
             {&a.userAccountStatus, "userAccountStatus"}}};
}

// Writes the same fields that withdrawalFromJson reads back.
kit::Json withdrawalToJson(const DemoUsers::Withdrawal& w) {
    return {{"amount", w.amount},     {"fee", w.fee},         {"freePart", w.freePart},
            {"arrival", w.arrival},   {"confirmStatus", w.confirmStatus},
            {"createdAt", w.createdAt}, {"bankName", w.bankName}, {"cardTail", w.cardTail},
            {"looks", w.looks},       {"fixed", w.fixed}};
}

DemoUsers::Withdrawal withdrawalFromJson(const kit::Json& j) {
    DemoUsers::Withdrawal w;
    w.amount = textIn(j, "amount");
    w.fee = textIn(j, "fee");
    w.freePart = textIn(j, "freePart");
    w.arrival = textIn(j, "arrival");
    w.confirmStatus = static_cast<int>(kit::integerValue(j.value("confirmStatus", kit::Json())));
    w.createdAt = kit::integerValue(j.value("createdAt", kit::Json()));
    w.bankName = textIn(j, "bankName");
    w.cardTail = textIn(j, "cardTail");
    w.looks = static_cast<int>(kit::integerValue(j.value("looks", kit::Json())));
    w.fixed = kit::boolValue(j.value("fixed", kit::Json()));
    return w;
}

// Cost is written to two decimal places.
kit::Json holdingsToJson(const std::vector<DemoService::Holding>& holdings) {
    kit::Json rows = kit::Json::array();
    for (const auto& h : holdings)
        rows.push_back({{"code", h.code}, {"name", h.name}, {"shares", h.shares}, {"cost", h.cost.toString(2)}});
    return rows;
}

// Rows that are not objects, have no code, or hold no shares are dropped, so a holding never comes
// back empty.
std::vector<DemoService::Holding> holdingsFromJson(const kit::Json& rows) {
    std::vector<DemoService::Holding> holdings;
    if (!rows.is_array()) return holdings;
    for (const auto& j : rows) {
        if (!j.is_object()) continue;
        DemoService::Holding h{textIn(j, "code"), textIn(j, "name"), kit::integerValue(j.value("shares", kit::Json())),
                               kit::Decimal::parse(textIn(j, "cost"))};
        if (!h.code.empty() && h.shares > 0) holdings.push_back(std::move(h));
    }
    return holdings;
}

// Writes the same fields that loanFromJson reads back.
kit::Json loanToJson(const DemoService::Loan& l) {
    return {{"id", l.id},
            {"type", l.type},
            {"status", l.status},
            {"margin", l.margin.toString(2)},
            {"borrowMoney", l.borrowMoney.toString(2)},
            {"rate", l.rate.toString()},
            {"totalFee", l.totalFee.toString(2)},
            {"months", l.months},
            {"borrowAt", l.borrowAt}};
}

// A missing type reads as 1, and months is at least 1. An entry without an id is dropped
// altogether.
std::optional<DemoService::Loan> loanFromJson(const kit::Json& j) {
    if (!j.is_object()) return std::nullopt;
    DemoService::Loan l;
    l.id = textIn(j, "id");
    l.type = static_cast<int>(kit::integerValue(j.value("type", kit::Json(1))));
    l.status = static_cast<int>(kit::integerValue(j.value("status", kit::Json())));
    l.margin = kit::Decimal::parse(textIn(j, "margin"));
    l.borrowMoney = kit::Decimal::parse(textIn(j, "borrowMoney"));
    l.rate = kit::Decimal::parse(textIn(j, "rate"));
    l.totalFee = kit::Decimal::parse(textIn(j, "totalFee"));
    l.months = static_cast<int>(std::max(1LL, kit::integerValue(j.value("months", kit::Json(1)))));
    l.borrowAt = kit::integerValue(j.value("borrowAt", kit::Json()));
    if (l.id.empty()) return std::nullopt;
    return l;
}

// A user as the file keeps it: the record, and the account's money, holdings,
// day and loans.
kit::Json userJson(const DemoUsers::User& u, DemoService::Account& a) {
    // userJson takes the account by non-const reference only because moneyFields hands out
    // writable pointers; it changes nothing.
    kit::Json money = kit::Json::object();
    for (const auto& [field, key] : moneyFields(a)) money[key] = *field;
    kit::Json recharges = kit::Json::array();
    for (const auto& c : u.recharges) recharges.push_back(rechargeToJson(c));
    kit::Json withdrawals = kit::Json::array();
    for (const auto& w : u.withdrawals) withdrawals.push_back(withdrawalToJson(w));
    kit::Json loans = kit::Json::array();
    for (const auto& l : a.loans) loans.push_back(loanToJson(l));
    return {{"cell", u.cell},
            {"token", u.token},
            {"nick", u.nick},
            {"name", u.name},
            {"inviteCode", u.inviteCode},
            {"invitedBy", u.invitedBy},
            {"phoneVerified", u.phoneVerified},
            {"tradePassword", u.tradePassword.toJson()},
            {"idCard", u.idCard.toJson()},
            {"bankCode", u.bankCode},
            {"cardTail", u.cardTail},
            {"bankCell", u.bankCell},
            {"recharges", std::move(recharges)},
            {"withdrawals", std::move(withdrawals)},
            {"money", std::move(money)},
            {"holdings", holdingsToJson(a.holdings)},
            {"orders", a.orders},
            {"deals", a.deals},
            {"loans", std::move(loans)},
            {"showcaseLoans", a.showcaseLoans},
            {"readMessages", a.readMessages}};
}

// What a field of the file holds, as this service writes it.
enum class Held { Text, Number, Flag, Object, Secret };
// One expected field of a file entry: its key, the JSON type it must hold, and whether the entry
// may leave it out.
struct Field {
    const char* key;
    Held held;
    bool needed = false;  // a route cannot do without it
};

bool holds(const kit::Json& v, Held held) {
    switch (held) {
    case Held::Text: return v.is_string();
    case Held::Number: return v.is_number();
    case Held::Flag: return v.is_boolean();
    case Held::Object: return v.is_object();
    // A secret is either null (not set) or a value that SecretHash can read back as a non-empty
    // hash.
    case Held::Secret: return v.is_null() || !SecretHash::fromJson(v).empty();
    }
    return false;
}

// An object whose fields are of the types listed, the needed ones there.
bool shaped(const kit::Json& item, std::initializer_list<Field> fields) {
    if (!item.is_object()) return false;
    for (const auto& f : fields) {
        const auto it = item.find(f.key);
        if (it == item.end() ? f.needed : !holds(*it, f.held)) return false;
    }
    return true;
}

// The list under `key`, when there, of items each shaped as listed.
bool listOf(const kit::Json& entry, const char* key, std::initializer_list<Field> fields) {
    // A missing list passes; a present one must be an array whose items are each shaped as listed.
    const auto it = entry.find(key);
    if (it == entry.end()) return true;
    return it->is_array() &&
           std::all_of(it->begin(), it->end(), [&](const kit::Json& item) { return shaped(item, fields); });
}

// The texts under `key`, when there: a list of them alone.
bool textsOf(const kit::Json& entry, const char* key) {
    // A missing list passes; a present one must be an array of strings only.
    const auto it = entry.find(key);
    return it == entry.end() ||
           (it->is_array() && std::all_of(it->begin(), it->end(), [](const kit::Json& t) { return t.is_string(); }));
}

// A user's entry whose every field and item is of the type the service writes
// it with. The readers take what they know and the routes trust it: a price
// that is a list, or an order that is a number, would answer a route with an
// error from then on, and a field read as empty would lose what it held.
bool wellShaped(const kit::Json& j) {
    using H = Held;
    constexpr bool needed = true;
    // "money" may carry stockValue, which only first-version files wrote; readUser uses it to give
    // such a wallet the showcase's shares.
    return shaped(j, {{"cell", H::Text, needed}, {"token", H::Text, needed}, {"nick", H::Text}, {"name", H::Text},
                      {"inviteCode", H::Text}, {"invitedBy", H::Text}, {"phoneVerified", H::Flag},
                      {"tradePassword", H::Secret}, {"idCard", H::Secret}, {"bankCode", H::Text},
                      {"cardTail", H::Text}, {"bankCell", H::Text}, {"money", H::Object},
                      {"showcaseLoans", H::Flag}}) &&
           (!j.contains("money") || shaped(j.at("money"), {{"availableMoney", H::Text}, {"frozenMoney", H::Text},
                                                        {"userAccountStatus", H::Text}, {"stockValue", H::Text}})) &&
           listOf(j, "recharges",
                  {{"orderId", H::Text}, {"amount", H::Text}, {"loanId", H::Text}, {"bankName", H::Text},
                   {"cardTail", H::Text}, {"failReason", H::Text}, {"createdAt", H::Number},
                   {"needsPassword", H::Flag}, {"confirmed", H::Flag}, {"status", H::Number}, {"polls", H::Number},
                   {"confirmedAt", H::Number}}) &&
           listOf(j, "withdrawals",
                  {{"amount", H::Text}, {"fee", H::Text}, {"freePart", H::Text}, {"arrival", H::Text},
                   {"confirmStatus", H::Number}, {"createdAt", H::Number}, {"bankName", H::Text},
                   {"cardTail", H::Text}, {"looks", H::Number}, {"fixed", H::Flag}}) &&
           listOf(j, "holdings",
                  {{"code", H::Text, needed}, {"name", H::Text}, {"shares", H::Number}, {"cost", H::Text}}) &&
           listOf(j, "orders",
                  {{"id", H::Text, needed}, {"stockCode", H::Text, needed}, {"stockName", H::Text, needed},
                   {"entrustNo", H::Text}, {"entrustPrice", H::Text, needed}, {"type", H::Text, needed},
                   {"status", H::Text, needed}, {"entrustShares", H::Text, needed},
                   {"businessShares", H::Text, needed}, {"businessPrice", H::Text}, {"exchangeType", H::Text},
                   {"isForced", H::Flag}, {"createdAt", H::Text, needed}, {"updatedAt", H::Text},
                   {"cancelAt", H::Text}}) &&
           listOf(j, "deals",
                  {{"id", H::Text, needed}, {"entrustId", H::Text}, {"entrutsId", H::Text},
                   {"stockCode", H::Text, needed}, {"stockName", H::Text}, {"entrustNo", H::Text},
                   {"entrustPrice", H::Text}, {"type", H::Text, needed}, {"entrustStatus", H::Text},
                   {"businessShares", H::Text, needed}, {"businessPrice", H::Text}, {"businessMoney", H::Text},
                   {"exchangeType", H::Text}, {"createdAt", H::Text, needed}, {"updatedAt", H::Text}}) &&
           listOf(j, "loans",
                  {{"id", H::Text, needed}, {"type", H::Number}, {"status", H::Number}, {"margin", H::Text},
                   {"borrowMoney", H::Text}, {"rate", H::Text}, {"totalFee", H::Text}, {"months", H::Number},
                   {"borrowAt", H::Number}}) &&
           textsOf(j, "readMessages");
}

// The array under `key`, taken out of the entry (which is read once).
kit::Json takeArray(kit::Json& j, const char* key) {
    // Moves the array out, so large order and deal lists are not copied. The entry is left holding
    // a moved-from value there.
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? std::move(*it) : kit::Json::array();
}

// A user and account as an entry of the file of `version` keeps them; null
// when the entry names no usable user.
std::optional<std::pair<DemoUsers::User, DemoService::Account>> readUser(kit::Json& j, long long version) {
    // Gives back null for anything but an object, or for an entry without a mobile number or a
    // token.
    if (!j.is_object()) return std::nullopt;
    DemoUsers::User u;
    u.cell = textIn(j, "cell");
    u.token = textIn(j, "token");
    if (!isMobileNumber(u.cell) || u.token.empty()) return std::nullopt;
    u.nick = textIn(j, "nick");
    u.name = textIn(j, "name");
    u.inviteCode = textIn(j, "inviteCode");
    u.invitedBy = textIn(j, "invitedBy");
    // Only an explicit false reads as unverified, so entries from files without the flag keep
    // their users verified.
    u.phoneVerified = j.value("phoneVerified", kit::Json(true)) != false;
    u.tradePassword = SecretHash::fromJson(j.value("tradePassword", kit::Json()));
    u.idCard = SecretHash::fromJson(j.value("idCard", kit::Json()));
    u.bankCode = textIn(j, "bankCode");
    u.cardTail = textIn(j, "cardTail");
    u.bankCell = textIn(j, "bankCell");
    for (const auto& c : takeArray(j, "recharges"))
        if (c.is_object()) u.recharges.push_back(rechargeFromJson(c));
    for (const auto& w : takeArray(j, "withdrawals"))
        if (w.is_object()) u.withdrawals.push_back(withdrawalFromJson(w));
    DemoService::Account a;
    const auto money = j.find("money");
    const bool hasMoney = money != j.end() && money->is_object();
    // A file of the first version kept a showcase wallet's stock value
    // without its shares: such a wallet gets the showcase's shares.
    if (version < 2 && hasMoney && !kit::Decimal::parse(textIn(*money, "stockValue")).isZero())
        a.holdings = DemoService::showcaseShares(u.cell);
    // The showcase holdings may already be set from a first-version file; versions from 2 on
    // replace them with the saved ones just below.
    a.token = u.token;
    a.cell = u.cell;
    a.nick = u.nick;
    for (const auto& [field, key] : moneyFields(a))
        if (hasMoney && money->value(key, kit::Json()).is_string()) *field = (*money)[key].get<std::string>();
    // A file before version 2 has no holdings, orders or deals to read.
    if (version >= 2) {
        a.holdings = holdingsFromJson(j.value("holdings", kit::Json()));
        a.orders = takeArray(j, "orders");
        a.deals = takeArray(j, "deals");
    }
    // Before the third version the showcase's loans were given again at every start.
    if (version >= 3) {
        for (const auto& l : takeArray(j, "loans"))
            if (auto loan = loanFromJson(l)) a.loans.push_back(std::move(*loan));
        a.showcaseLoans = j.value("showcaseLoans", kit::Json(false)) == true;
    }
    // The read marks came without a version of their own: a file from before them has none, and an
    // earlier service writing the file leaves them out, as it does any field it does not know.
    for (const auto& id : takeArray(j, "readMessages"))
        if (id.is_string()) a.readMessages.insert(id.get<std::string>());
    return std::pair{std::move(u), std::move(a)};
}

// The lines of the file as snapshot() writes it: a head, one user a line, a tail.
constexpr std::string_view kHeadStart = "{\"counter\":";
// With these, the head line reads {"counter":N,"users":[ and the last line reads ],"version":N}.
constexpr std::string_view kHeadEnd = ",\"users\":[";
constexpr std::string_view kTailStart = "],\"version\":";

// The number after `prefix` that ends the text before `suffix`, or -1.
long long numberBetween(std::string_view line, std::string_view prefix, std::string_view suffix) {
    // The line must start with the prefix and end with the suffix and hold something in between.
    // For the head {"counter":42,"users":[ it returns 42. Anything but plain digits gives -1,
    // including a sign or an empty middle.
    if (line.size() <= prefix.size() + suffix.size() || line.substr(0, prefix.size()) != prefix ||
        line.substr(line.size() - suffix.size()) != suffix)
        return -1;
    const std::string_view digits = line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
    // At most 18 digits, so the number always fits in a long long without overflow.
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    long long n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

// The file's lines: every one but the last ends with a newline.
std::vector<std::string_view> linesOf(const std::string& bytes) {
    // The views point into bytes, which must outlive them. A final newline adds no empty line, so
    // "a\nb\n" gives two lines.
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t nl = bytes.find('\n', at);
        const std::size_t end = nl == std::string::npos ? bytes.size() : nl;
        lines.emplace_back(bytes.data() + at, end - at);
        at = end + 1;
    }
    return lines;
}

// A line of one user as snapshot() writes it, without the comma that
// follows all but the last; empty for a blank line.
std::string_view entryOf(std::string_view line) {
    // Trims spaces, tabs and carriage returns at both ends, then one trailing comma. A line of
    // only whitespace gives an empty view.
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    line.remove_suffix(line.size() - 1 - line.find_last_not_of(" \t\r"));
    if (line.ends_with(',')) line.remove_suffix(1);
    return line;
}

// "1 line", "2 lines".
std::string howMany(int n, const std::string& what) {
    // Only "entry" has an irregular plural here; every other word takes an "s".
    return std::to_string(n) + " " + (n == 1 ? what : what == "entry" ? "entries" : what + "s");
}

}  // namespace

// Returns true when the file should be written anew because part of it was set aside or salvaged,
// and false when it was read whole, absent, or newer.
bool DemoUsers::load() {
    if (stateFile_.empty()) return false;
    int error = 0;
    const auto bytes = readStateFile(stateFile_, &error);
    // Not this service's to set aside or start without: whoever made it so
    // (a run as another user, a folder put there) mends it, and the accounts are there again.
    if (!bytes && error != ENOENT) throw StateFileError(stateFile_, error);
    // What a write cut short left beside the file holds nothing the file does not.
    clearStateLeftovers(stateFile_);
    if (!bytes) return false;
    const auto lines = linesOf(*bytes);
    // The fast path needs a head line, a tail line, and a file that ends in a newline, as
    // snapshot() always writes it.
    const bool framed = lines.size() >= 2 && bytes->ends_with("\n");
    const long long counter = framed ? numberBetween(lines.front(), kHeadStart, kHeadEnd) : -1;
    const long long version = framed ? numberBetween(lines.back(), kTailStart, "}") : -1;
    const std::string newer = stateFile_ + " is of a newer version";
    // A later version holds what this one cannot keep: it is not written over.
    if (version > kStateVersion) {
        keepAside(newer, ".newer", nullptr);
        return false;
    }
    if (counter >= 0 && version == kStateVersion) {
        // One user a line, each read on its own and its line kept as its text:
        // a large file is read in about the time of a plain parse, and holds no
        // more than one user's parse at a time. A line that cannot be read
        // costs its user alone; its text is kept aside.
        std::string damaged;
        int unread = 0;
        // Only the lines between head and tail hold users.
        for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
            const std::string_view line = entryOf(lines[i]);
            if (line.empty()) continue;
            kit::Json entry = kit::Json::parse(line, nullptr, false);
            // The line's own text goes with the user, so an unchanged user is written back byte
            // for byte without being dumped again.
            if (loadUser(entry, version, std::string(line))) continue;
            damaged.append(lines[i]).push_back('\n');
            ++unread;
        }
        // The counter from the head keeps newOrderId and image names rising across restarts.
        counter_ = static_cast<unsigned long long>(counter);
        if (unread) keepAside(howMany(unread, "line") + " of " + stateFile_ + " cannot be read", ".damaged", &damaged);
        return unread > 0;
    }
    // Not as this version writes it: read as a whole.
    kit::Json state = kit::Json::parse(*bytes, nullptr, false);
    if (!state.is_discarded() && state.is_object() && state.value("users", kit::Json()).is_array()) {
        // A file without a version counts as version 1.
        const long long wrote = kit::integerValue(state.value("version", kit::Json(1)));
        if (wrote > kStateVersion) {
            keepAside(newer, ".newer", nullptr);
            return false;
        }
        counter_ = static_cast<unsigned long long>(std::max(0LL, kit::integerValue(state.value("counter", kit::Json()))));
        int unread = 0;
        // No text is passed here, so loadUser builds each user's line from the record it read.
        for (auto& j : state["users"]) unread += loadUser(j, wrote, {}) ? 0 : 1;
        // The next write leaves them out: the file as it was is kept first.
        if (unread) keepAside(howMany(unread, "entry") + " of " + stateFile_ + " cannot be read", ".corrupt", &*bytes);
        return unread > 0;
    }
    // Cut short, or damaged at its head or tail: the accounts of the lines
    // that read whole are kept, and the file as it was.
    int read = 0;
    // Each line is tried as one user of this version. The head and tail lines fail wellShaped and
    // are skipped, so every whole line in a cut file still counts.
    for (const auto line : lines) {
        kit::Json entry = kit::Json::parse(entryOf(line), nullptr, false);
        read += loadUser(entry, kStateVersion, {}) ? 1 : 0;
    }
    // A head that could not be read gives -1, which becomes 0 here.
    counter_ = static_cast<unsigned long long>(std::max(0LL, counter));
    // When nothing was readable the whole file is set aside, and the service starts without users.
    if (read == 0) {
        keepAside(stateFile_ + " cannot be read", ".corrupt", nullptr);
        return false;
    }
    keepAside(stateFile_ + " cannot be read whole (" + howMany(read, "account") + " can)", ".corrupt", &*bytes);
    return true;
}

// A user entry of the file; `text` is its line when it reads back as written.
// False when it names no usable user, or one already read.
bool DemoUsers::loadUser(kit::Json& entry, long long version, std::string text) {
    // The first entry for a cell or a token wins, and any later one for either is left unread.
    if (!wellShaped(entry)) return false;
    const std::string cell = textIn(entry, "cell");
    const std::string token = textIn(entry, "token");
    auto read = users_.count(cell) || tokens_.count(token) ? std::nullopt : readUser(entry, version);
    if (!read) return false;
    auto& [u, a] = *read;
    // Kept as the file holds it: what a failed write puts the user back to.
    if (text.empty()) text = userJson(u, a).dump();
    service_.restoreAccount(u.token, std::move(a));
    // made_ and durable_ share one text: it is both what the next snapshot may reuse and what a
    // failed write puts the user back to.
    auto kept = std::make_shared<const Text>(Text{u, service_.accountVersion(u.token), std::move(text)});
    made_[cell] = kept;
    durable_[cell] = std::move(kept);
    tokens_[u.token] = cell;
    users_[cell] = std::move(u);
    return true;
}

void DemoUsers::keepAside(const std::string& what, const char* suffix, const std::string* bytes) {
    // With bytes, those bytes are copied aside and the file stays in place; without them the file
    // itself is moved aside.
    const std::string name = bytes ? keepStateCopy(stateFile_, suffix, *bytes) : setStateFileAside(stateFile_, suffix);
    if (!name.empty()) {
        std::fprintf(stderr, "marvolt demo: %s: kept in %s\n", what.c_str(), name.c_str());
        return;
    }
    std::fprintf(stderr, "marvolt demo: %s, and cannot be kept aside: the file is not written until it is\n",
                 what.c_str());
    // When neither works, the same attempt is stored and retried before every write, and writes
    // fail until it succeeds.
    aside_ = [this, suffix, copy = bytes ? std::optional<std::string>(*bytes) : std::nullopt] {
        return !(copy ? keepStateCopy(stateFile_, suffix, *copy) : setStateFileAside(stateFile_, suffix)).empty();
    };
}

bool DemoUsers::keptAside() {
    // Succeeds when nothing is waiting, or when the stored attempt now works, which clears it.
    if (aside_ && !aside_()) return false;
    aside_ = nullptr;
    return true;
}

void DemoUsers::save(const std::string& token) {
    // Within a step, each token is recorded once, so unwritten() can name the users whose changes
    // the step awaits.
    if (stepping_ && !token.empty() && std::find(touched_.begin(), touched_.end(), token) == touched_.end())
        touched_.push_back(token);
    // Only counts a change; the bytes are made later by snapshot().
    if (writer_) writer_->changed();
}

void DemoUsers::spendCode(const std::string& key, const std::string& token, const std::string& grants) {
    const auto it = pending_.find(key);
    if (it == pending_.end()) return;
    if (writer_) {
        // keyed is false only inside a step whose changes did not touch this token; such a code is
        // not given back when this user alone fails to be written.
        const bool keyed = !stepping_ || std::find(touched_.begin(), touched_.end(), token) != touched_.end();
        Spent spent{key, std::move(it->second), token, writer_->counted(), keyed, grants, std::nullopt};
        // The grant that was pending before this one is kept, so an undo restores it rather than
        // erasing it.
        if (const auto before = pending_.find(grants); !grants.empty() && before != pending_.end())
            spent.grantedBefore = before->second;
        spent_.push_back(std::move(spent));
    }
    pending_.erase(key);
    // The grant is an empty Pending that only its key's presence makes meaningful.
    if (!grants.empty()) pending_[grants] = Pending{};
}

void DemoUsers::giveBack(const std::function<bool(const Spent&)>& undone) {
    // Latest first: a grant a later step used up comes back before the step that made it takes it away.
    for (auto it = spent_.rbegin(); it != spent_.rend(); ++it) {
        // try_emplace keeps any newer code sent under the same key since this one was spent.
        if (!undone(*it)) continue;
        pending_.try_emplace(it->key, it->code);
        if (it->granted.empty()) continue;
        if (it->grantedBefore) pending_[it->granted] = *it->grantedBefore;
        else pending_.erase(it->granted);
    }
    // Records that were given back are dropped; the rest stay until their change settles or is
    // given back.
    std::erase_if(spent_, undone);
}

// Works in three phases. Under the lock it copies the users whose line must be made again. Outside
// the lock it dumps their JSON, the costly part. Under the lock again it keeps the new lines, or
// undoes a user whose line could not be made.
StateWriter::Snapshot DemoUsers::snapshot() {
    // Under the lock: which users changed since their text was made, and a copy of those.
    struct Changed {
        // Where the user's line goes in texts, and the copies its JSON is made from.
        std::size_t index;
        User user;
        DemoService::Account account;
        std::uint64_t version = 0;
        bool written = true;  // false: its text cannot be made
    };
    std::vector<Changed> changed;
    std::vector<std::pair<std::string, TextPtr>> texts;
    unsigned long long counter = 0;
    std::uint64_t upTo = 0;
    {
        std::lock_guard lock(mutex_);
        // Changes are counted under this lock: exactly those made up to the copy.
        upTo = writer_->counted();
        // The last snapshot was written, or restore() has put made_ back as the file holds it.
        durable_ = made_;
        // A spent code whose change is already settled in the file can never be given back, so its
        // record is dropped.
        const std::uint64_t settled = writer_->settled();
        std::erase_if(spent_, [&](const Spent& s) { return s.change <= settled; });
        texts.reserve(users_.size());
        for (const auto& [cell, u] : users_) {
            const auto text = made_.find(cell);
            // The cached line is reused only when both the account version and the record match.
            if (text != made_.end() && text->second->accountVersion == service_.accountVersion(u.token) &&
                text->second->user == u) {
                texts.emplace_back(cell, text->second);
                continue;
            }
            // The account and its version are taken together, so the cached line records exactly
            // the version it was made from.
            auto [account, version] = service_.versionedAccount(u.token);
            changed.push_back({texts.size(), u, std::move(account), version});
            texts.emplace_back(cell, nullptr);
        }
        counter = counter_;
    }
    for (auto& c : changed) {
        try {
            std::string json = userJson(c.user, c.account).dump();
            texts[c.index].second = std::make_shared<const Text>(Text{std::move(c.user), c.version, std::move(json)});
        } catch (const kit::Json::exception&) {
            // Text that is not UTF-8 has no JSON: this account alone is not written.
            c.written = false;
        }
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& c : changed) {
            const std::string& cell = texts[c.index].first;
            if (c.written) {
                // A user erased meanwhile gets no cached line, although this write still carries
                // the line just made.
                if (users_.count(cell)) made_[cell] = texts[c.index].second;
                continue;
            }
            // The file keeps it as the last good write left it, and so does the
            // service: its changes since fail, and no one else's.
            const auto kept = durable_.find(cell);
            // The user's line in this write falls back to the last good one, or is left out for a
            // user made since.
            texts[c.index].second = kept == durable_.end() ? nullptr : kept->second;
            if (!users_.count(cell)) continue;
            const std::string token = users_[cell].token;
            std::fprintf(stderr, "marvolt demo: the account of %s cannot be written: its changes are undone\n",
                         masked(cell).c_str());
            putBack(cell);
            if (const auto back = durable_.find(cell); back != durable_.end()) made_[cell] = back->second;
            else made_.erase(cell);
            // Only this user's keyed codes come back, and only this user's awaited changes fail.
            giveBack([&](const Spent& s) { return s.keyed && s.token == token; });
            writer_->failUnwrittenOf(token);
        }
    }
    // One user a line.
    std::size_t size = 64;
    // About 64 bytes for head and tail, plus each line and its ",\n".
    for (const auto& [cell, text] : texts) size += text ? text->json.size() + 2 : 0;
    std::string out;
    out.reserve(size);
    out += std::string(kHeadStart) + std::to_string(counter) + std::string(kHeadEnd);
    bool first = true;
    for (const auto& [cell, text] : texts) {
        if (!text) continue;
        // The first user follows the head on a new line; every later one is preceded by a comma
        // ending the line before. That gives the layout entryOf and the fast path of load()
        // expect.
        out += first ? "\n" : ",\n";
        out += text->json;
        first = false;
    }
    out += "\n" + std::string(kTailStart) + std::to_string(kStateVersion) + "}\n";
    return {std::move(out), upTo};
}

void DemoUsers::putBack(const std::string& cell) {
    const auto it = users_.find(cell);
    if (it == users_.end()) return;
    const std::string token = it->second.token;
    const auto kept = durable_.find(cell);
    // A user whose record and account version still match the durable line is left as it is.
    if (kept != durable_.end() && kept->second->user == it->second &&
        kept->second->accountVersion == service_.accountVersion(token))
        return;
    if (kept == durable_.end()) {
        // Made since the last good write: gone with it.
        service_.restoreAccount(token, std::nullopt);
        tokens_.erase(token);
        users_.erase(it);
        return;
    }
    kit::Json entry = kit::Json::parse(kept->second->json, nullptr, false);
    // The durable line was read from the file or made from a record, so it reads back at this
    // version.
    auto read = readUser(entry, kStateVersion);
    if (!read) return;  // it was read from this text, or made it
    auto& [user, account] = *read;
    service_.restoreAccount(token, std::move(account));
    // The line is kept, but under the restored account's new version, so the next snapshot reuses
    // it.
    kept->second = std::make_shared<const Text>(Text{user, service_.accountVersion(token), kept->second->json});
    tokens_.erase(token);
    // The old token is dropped before the read one is mapped, which covers a token that differs in
    // the durable line.
    tokens_[user.token] = cell;
    it->second = std::move(user);
}

// Puts every user and account back as the file last held them, hands back the codes of steps after
// the settled change, and fails every change still awaiting a write.
void DemoUsers::restore() {
    std::lock_guard lock(mutex_);
    // The cells are copied first because putBack may erase users from users_.
    std::vector<std::string> cells;
    for (const auto& [cell, u] : users_) cells.push_back(cell);
    for (const auto& cell : cells) putBack(cell);
    // The cache falls back to the durable lines, so the next snapshot reuses none of the undone
    // ones.
    made_ = durable_;
    // The codes used by the steps those changes fail are good again.
    const std::uint64_t settled = writer_->settled();
    giveBack([settled](const Spent& s) { return s.change > settled; });
    spent_.clear();
    writer_->failUnwritten();
}

}  // namespace standin
