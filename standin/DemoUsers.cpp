#include "standin/DemoUsers.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "kit/foundation/Values.h"
#include "standin/DemoService.h"

namespace standin {

namespace {

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool allDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

bool isMobile(const std::string& s) { return s.size() == 11 && s[0] == '1' && allDigits(s); }
bool isCode(const std::string& s) { return s.size() == 6 && allDigits(s); }

bool isIdCard(const std::string& s) {
    if ((s.size() == 15 || s.size() == 18) && allDigits(s)) return true;
    return s.size() == 18 && allDigits(s.substr(0, 17)) && (s[17] == 'X' || s[17] == 'x');
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string masked(const std::string& cell) {
    return cell.size() == 11 ? cell.substr(0, 3) + "****" + cell.substr(7) : std::string("***");
}

StubReply refuse(const std::string& message) { return StubReply::json(DemoService::reply(false, message)); }

StubReply ok(const std::string& message, kit::Json data = nullptr) {
    return StubReply::json(DemoService::reply(true, message, std::move(data)));
}

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

// The next missing step of the account-completion chain: 2 nickname, 3 trade
// password, 4 real name, 5 bank card, 6 nothing missing.
int nextStep(const DemoUsers::User& u) {
    if (u.nick.empty()) return 2;
    if (u.tradePassword.empty()) return 3;
    if (u.name.empty()) return 4;
    if (u.cardNo.empty()) return 5;
    return 6;
}

struct Bank {
    const char* name;
    const char* channel;
    const char* code;
};
const Bank kBanks[] = {
    {"中国工商银行", "工商银行", "ICBC"}, {"中国农业银行", "农业银行", "ABC"}, {"中国建设银行", "建设银行", "CCB"},
    {"中国银行", "中国银行", "BOC"},      {"招商银行", "招商银行", "CMB"},
};

}  // namespace

DemoUsers::DemoUsers(DemoService& service, StubServer& server) : service_(service) {
    sink_ = [](const std::string& cell, const std::string& code) {
        std::fprintf(stderr, "marvolt demo: SMS code %s for %s\n", code.c_str(), masked(cell).c_str());
    };
    auto add = [&](const char* method, const char* path, StubReply (DemoUsers::*handler)(const LoggedRequest&)) {
        server.route(method, path, [this, handler](const LoggedRequest& r) { return (this->*handler)(r); });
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
    add("GET", "walletRecords", &DemoUsers::walletRecords);
    add("GET", "commissions", &DemoUsers::commissions);
    add("POST", "image/upload", &DemoUsers::uploadImage);
}

void DemoUsers::setSmsCode(std::string code) {
    std::lock_guard lock(mutex_);
    fixedCode_ = std::move(code);
}

void DemoUsers::setCodeLifetime(double seconds) {
    std::lock_guard lock(mutex_);
    lifetime_ = seconds;
}

void DemoUsers::setCodeSink(std::function<void(const std::string&, const std::string&)> sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void DemoUsers::addUser(User user) {
    std::lock_guard lock(mutex_);
    if (user.token.empty()) user.token = newToken();
    if (user.inviteCode.empty()) user.inviteCode = newInviteCode();
    tokens_[user.token] = user.cell;
    syncAccount(user);
    const std::string cell = user.cell;
    users_[cell] = std::move(user);
}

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

std::string DemoUsers::pendingCode(const std::string& cell) const {
    std::lock_guard lock(mutex_);
    auto it = pending_.find("login:" + cell);
    return it == pending_.end() ? std::string() : it->second.code;
}

// --- helpers (called with the lock held) ------------------------------------------------

DemoUsers::User* DemoUsers::signedIn(const LoggedRequest& r) {
    const std::string token = r.header("api_token");
    if (token.empty()) return nullptr;
    auto t = tokens_.find(token);
    if (t == tokens_.end()) return nullptr;
    auto it = users_.find(t->second);
    return it == users_.end() ? nullptr : &it->second;
}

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
        return CodeCheck::Wrong;
    }
    return CodeCheck::Good;
}

std::string DemoUsers::codeMessage(CodeCheck check) {
    switch (check) {
        case CodeCheck::Missing: return "请先获取验证码";
        case CodeCheck::Expired: return "验证码已过期，请重新获取";
        case CodeCheck::Wrong: return "验证码错误，请重新输入";
        case CodeCheck::Good: break;
    }
    return {};
}

std::string DemoUsers::newToken() {
    static const char* hex = "0123456789abcdef";
    std::uniform_int_distribution<int> d(0, 15);
    std::string t;
    for (int i = 0; i < 32; ++i) t += hex[d(engine())];
    return t;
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

void DemoUsers::syncAccount(const User& u) {
    DemoService::Account a =
        service_.hasAccount(u.token) ? service_.account(u.token) : DemoService::Account{};
    a.token = u.token;
    a.cell = u.cell;
    a.nick = u.nick;
    service_.addAccount(a);
}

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
    if (!isMobile(cell)) return refuse("手机号格式不正确，请重新输入");
    const long long biz = users_.count(cell) ? kBizRegistered : kBizNew;
    sendCode("login:" + cell, cell, biz);
    kit::Json reply = DemoService::reply(true, "验证码已发送");
    reply["bizCode"] = biz;
    return StubReply::json(reply);
}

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
    pending_.erase(key);
    if (isNew) {
        User u;
        u.cell = cell;
        u.token = newToken();
        u.inviteCode = newInviteCode();
        u.invitedBy = invite;
        tokens_[u.token] = cell;
        users_[cell] = u;
        syncAccount(u);
        return ok("注册成功", userData(u, false));
    }
    const User& u = users_[cell];
    syncAccount(u);
    return ok("登录成功", userData(u, true));
}

StubReply DemoUsers::setNick(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string nick = r.param("nick");
    if (kit::isEmptyValue(nick)) return refuse("请输入昵称");
    if (kit::utf8Length(nick) > 10) return refuse("昵称最多十个汉字");
    u->nick = nick;
    syncAccount(*u);
    return ok("昵称设置成功");
}

// --- account completion -----------------------------------------------------------------------

StubReply DemoUsers::setRealName(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string name = r.param("realName");
    const std::string id = r.param("idCard");
    if (kit::isEmptyValue(name)) return refuse("请输入真实姓名");
    if (!isIdCard(id)) return refuse("身份证号码格式不正确");
    u->name = name;
    u->idCard = upper(id);
    kit::Json reply = DemoService::reply(true, "开户成功", {{"name", name}, {"notice", "请绑定本人名下的银行卡"}});
    reply["next_step"] = nextStep(*u);
    return StubReply::json(reply);
}

StubReply DemoUsers::bindCard(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string card = r.param("cardNo");
    const std::string cell = r.param("cell");
    if (r.param("channelCode").empty()) return refuse("银行编码错误");
    if (r.param("province").empty()) return refuse("省份名错误");
    if (r.param("city").empty()) return refuse("城市名错误");
    if (card.size() < 16 || card.size() > 19 || !allDigits(card)) return refuse("银行卡格式不正确，请重新输入");
    if (!isMobile(cell)) return refuse("手机号格式不正确，请重新输入");
    const std::string key = "bind:" + u->cell;
    sendCode(key, cell, 0);
    auto& p = pending_[key];
    p.orderId = "B" + std::to_string(++counter_);
    u->bankCell = cell;
    std::string bankName;
    for (const auto& b : kBanks)
        if (r.param("channelCode") == b.code) bankName = b.name;
    u->bankName = bankName;
    // Kept aside until the code confirms it.
    pending_[key + ":card"] = Pending{card, 0, p.sentAt, 0, p.orderId};
    return ok("验证码已发送", {{"order_id", p.orderId}, {"cell", cell}});
}

StubReply DemoUsers::verifyBind(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string key = "bind:" + u->cell;
    auto p = pending_.find(key);
    if (p == pending_.end() || p->second.orderId != r.param("orderId")) return refuse("请重新获取验证码");
    const CodeCheck check = checkCode(key, r.param("code"));
    if (check != CodeCheck::Good) return refuse(codeMessage(check));
    u->cardNo = pending_[key + ":card"].code;
    pending_.erase(key);
    pending_.erase(key + ":card");
    kit::Json reply = DemoService::reply(true, "绑卡成功");
    reply["next_step"] = nextStep(*u);
    return StubReply::json(reply);
}

StubReply DemoUsers::bankList(const LoggedRequest&) {
    kit::Json list = kit::Json::array();
    for (const auto& b : kBanks)
        list.push_back({{"bankName", b.name}, {"channelName", b.channel}, {"image", ""}, {"channelCode", b.code}});
    return ok("", list);
}

// --- trade password ---------------------------------------------------------------------------

StubReply DemoUsers::setPassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string pwd = r.param("password");
    if (!isCode(pwd)) return refuse("交易密码为六位数字");
    u->tradePassword = pwd;
    return ok("交易密码设置成功");
}

StubReply DemoUsers::updatePasswordSms(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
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
    pending_.erase(key);
    pending_["reset-ok:" + u->cell] = Pending{};
    return ok("", {{"name", u->name}});
}

StubReply DemoUsers::verifyIdCard(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    if (!pending_.count("reset-ok:" + u->cell)) return refuse("请先验证手机号");
    if (u->idCard.empty() || upper(r.param("idCard")) != u->idCard) return refuse("身份证号码不正确");
    return ok("");
}

StubReply DemoUsers::updatePassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    if (!pending_.count("reset-ok:" + u->cell)) return refuse("请先验证手机号");
    const std::string pwd = r.param("password");
    if (!isCode(pwd)) return refuse("交易密码为六位数字");
    u->tradePassword = pwd;
    pending_.erase("reset-ok:" + u->cell);
    return ok("交易密码修改成功");
}

StubReply DemoUsers::canUpdatePassword(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    if (u->tradePassword.empty()) return refuse("请先设置交易密码");
    if (u->name.empty()) return refuse("请先完成实名开户");
    return ok("");
}

// --- lists ------------------------------------------------------------------------------------

StubReply DemoUsers::walletRecords(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    if (!signedIn(r)) return refuse("请先登录");
    const long long page = std::max(1LL, kit::integerValue(r.queryValue("page")));
    return ok("", {{"data", kit::Json::array()}, {"hasNext", false}, {"page", page}});
}

StubReply DemoUsers::commissions(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    if (!signedIn(r)) return refuse("请先登录");
    const long long page = std::max(1LL, kit::integerValue(r.queryValue("page")));
    return ok("", {{"totalMoney", "0.00"},
                   {"currWeekTotalMoney", "0.00"},
                   {"currMonthTotalMoney", "0.00"},
                   {"currDayTotalMoney", "0.00"},
                   {"page", page},
                   {"commissionDetails", kit::Json::array()}});
}

StubReply DemoUsers::uploadImage(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    if (!signedIn(r)) return refuse("请先登录");
    for (const auto& part : r.parts)
        if (!part.filename.empty()) return ok("上传成功", {{"url", "image/" + std::to_string(++counter_) + ".jpg"}});
    return refuse("请选择图片");
}

}  // namespace standin
