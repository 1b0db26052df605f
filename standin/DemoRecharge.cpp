// The recharge road of the demo service: the recharge-entry data, orders
// confirmed with an SMS code (and the trade password from kPasswordFrom yuan),
// their status over the polls, and the wallet records they make.
//
// An order is pending for two status queries and settled at the third. The
// last two digits of its whole yuan choose the outcome, so every screen of the
// road can be reached from the number pad: 44 fails (144, 2044), 40 succeeds
// in part (half of it arrives: 1040 brings 520), anything else succeeds.
// A loan's recharge asks for a fixed sum, so it fails once at most: the next
// one for the same loan goes through, and no loan is left that cannot be funded.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {

namespace {

constexpr int kPollsBeforeSettling = 3;
// A recharge paid for settles by itself this long after, asked or not.
constexpr long long kSettlesAfterMs = 60 * 1000LL;

StubReply refuse(const std::string& message) { return StubReply::json(DemoService::reply(false, message)); }

// Positive yuan with at most two decimals, as "1234.50"; "" otherwise.
std::string amountText(const std::string& typed) {
    std::size_t dot = typed.find('.');
    const std::string whole = typed.substr(0, dot);
    const std::string cents = dot == std::string::npos ? std::string() : typed.substr(dot + 1);
    if (whole.empty() || whole.size() > 12 || !isDigits(whole, whole.size()) || cents.size() > 2 ||
        (dot != std::string::npos && !isDigits(cents, cents.size())) || (dot != std::string::npos && cents.empty()))
        return {};
    const kit::Decimal value = kit::Decimal::parse(typed);
    return value.isZero() ? std::string() : value.toString(2);
}

long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int localYmd(long long millis) {
    const std::time_t t = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The last two digits of the amount's whole yuan.
long long yuanEnding(const std::string& amount) {
    return kit::integerValue(kit::Decimal::parse(amount).floor(0).toString()) % 100;
}

bool fails(const DemoUsers::Recharge& c) { return yuanEnding(c.amount) == 44; }
bool arrivesInPart(const DemoUsers::Recharge& c) { return yuanEnding(c.amount) == 40; }

// What an order paid into the wallet: half of an order ending in 40 yuan, all of any other.
kit::Decimal credited(const DemoUsers::Recharge& c) {
    const kit::Decimal amount = kit::Decimal::parse(c.amount);
    return arrivesInPart(c) ? amount.divide(2, 2, kit::Rounding::Floor) : amount;
}

}  // namespace

kit::Json DemoUsers::rechargeData(const User& u) const {
    const DemoBank* bank = demoBank(u.bankCode);
    return {{"amount", DemoService::spendable(service_.account(u.token)).toString(2)},
            {"notice", bank ? "" : "请绑定本人名下的银行卡"},
            {"maxLimitPerDay", std::to_string(bank ? bank->perDay : 0)},
            {"maxLimitPerTime", std::to_string(bank ? bank->perTime : 0)},
            {"minRechargeLimit", std::to_string(kMinRecharge)},
            {"bankName", bank ? bank->channelName : ""},
            {"endNumber", u.cardTail},
            {"cell", u.bankCell}};
}

kit::Json DemoUsers::recordOf(const Recharge& c) const {
    // What arrived: half of one that went through in part, the whole of any other.
    const std::string money = c.status == 4 ? credited(c).toString(2) : c.amount;
    return {{"tradeType", 1},
            {"tradeStatus", c.status},
            {"confirmStatus", 0},
            {"money", money},
            {"createdAt", c.createdAt},
            {"bankName", c.bankName},
            {"bankCardTailNumber", c.cardTail},
            {"failReason", c.failReason}};
}

StubReply DemoUsers::rechargeInfo(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    const User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    return withNextStep(*u, "", rechargeData(*u));
}

StubReply DemoUsers::rechargeOrder(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const DemoBank* bank = demoBank(u->bankCode);
    if (nextStep(*u) != 6 || !bank) return refuse("请先完善账户信息");
    const std::string amount = amountText(r.param("amount"));
    if (amount.empty()) return refuse("请输入正确的金额");
    const kit::Decimal value = kit::Decimal::parse(amount);
    if (value < kit::Decimal(kMinRecharge)) return refuse("单笔充值不少于" + std::to_string(kMinRecharge) + "元");
    if (value > kit::Decimal(bank->perTime)) return refuse("单笔充值不多于" + std::to_string(bank->perTime) + "元");
    // The day's ceiling counts the money that moved: what arrived of a settled
    // recharge, the whole of a pending one, nothing of a failed one.
    kit::Decimal today;
    const int ymd = todayYmd();
    for (const auto& c : u->recharges)
        if (c.confirmed && c.status != 2 && localYmd(c.createdAt) == ymd)
            today += c.status == 3 ? kit::Decimal::parse(c.amount) : credited(c);
    if (today + value > kit::Decimal(bank->perDay)) return refuse("超出单日充值上限" + std::to_string(bank->perDay) + "元");

    Recharge c;
    c.orderId = newOrderId("R");
    c.amount = amount;
    c.loanId = r.param("loanId");
    c.bankName = bank->channelName;
    c.cardTail = u->cardTail;
    c.createdAt = nowMillis();
    c.needsPassword = value >= kit::Decimal(kPasswordFrom);
    c.confirmed = false;
    sendCode("recharge:" + c.orderId, u->cell, 0);
    const kit::Json data = {{"order_id", c.orderId}, {"needVerifyPassword", c.needsPassword}};
    u->recharges.push_back(std::move(c));
    save(u->token);
    return StubReply::json(DemoService::reply(true, "验证码已发送", data));
}

StubReply DemoUsers::verifyRecharge(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string orderId = r.param("orderId");
    Recharge* c = nullptr;
    for (auto& each : u->recharges)
        if (each.orderId == orderId) c = &each;
    if (!c) return refuse("订单不存在");
    if (c->confirmed) return refuse("订单已提交，请勿重复付款");
    const std::string key = "recharge:" + orderId;
    // The code stays good while the password is asked for.
    const CodeCheck check = checkCode(key, r.param("code"));
    if (check != CodeCheck::Good) return refuse(codeMessage(check));
    const std::string password = r.param("tradePassword");
    if (password.empty() && c->needsPassword) {
        kit::Json reply = DemoService::reply(false, "请输入交易密码");
        reply["code"] = kCodeNeedsPassword;
        return StubReply::json(reply);
    }
    if (!password.empty() && !u->tradePassword.matches(password)) {
        kit::Json reply = DemoService::reply(false, "交易密码错误，请重新输入");
        reply["code"] = kCodeWrongPassword;
        return StubReply::json(reply);
    }
    c->confirmed = true;
    c->status = 3;
    c->polls = 0;
    c->confirmedAt = nowMillis();
    save(u->token);
    spendCode(key, u->token);
    return StubReply::json(DemoService::reply(true, "支付已提交", {{"order_id", orderId}}));
}

StubReply DemoUsers::orderStatus(const LoggedRequest& r) {
    std::lock_guard lock(mutex_);
    User* u = signedIn(r);
    if (!u) return refuse("请先登录");
    const std::string orderId = r.param("orderId");
    for (auto& c : u->recharges) {
        if (c.orderId != orderId) continue;
        // An order not yet confirmed is still waiting for its payment; one settled has nothing more to count.
        if (c.confirmed && c.status == 3) {
            if (++c.polls >= kPollsBeforeSettling) settle(*u, c);
            save(u->token);
        }
        kit::Json data = {{"trade_status", c.confirmed ? c.status : 0}};
        // A recharge that went through in part says how much arrived.
        if (c.confirmed && c.status == 4) data["money"] = credited(c).toString(2);
        return StubReply::json(DemoService::reply(true, "", data));
    }
    return refuse("订单不存在");
}

void DemoUsers::settleDueRecharges(const std::string& token) {
    std::lock_guard lock(mutex_);
    const auto cell = tokens_.find(token);
    if (cell == tokens_.end()) return;
    const auto u = users_.find(cell->second);
    if (u != users_.end() && settleDue(u->second)) save(token);
}

bool DemoUsers::settleDue(User& u) {
    const long long now = nowMillis();
    bool settled = false;
    for (auto& c : u.recharges) {
        if (!c.confirmed || c.status != 3 || !c.confirmedAt || now - c.confirmedAt < kSettlesAfterMs) continue;
        settle(u, c);
        settled = true;
    }
    return settled;
}

kit::Decimal DemoUsers::arrivedFor(const User& u, const std::string& loanId) {
    kit::Decimal arrived;
    if (loanId.empty()) return arrived;
    for (const auto& c : u.recharges)
        if (c.loanId == loanId && (c.status == 1 || c.status == 4)) arrived += credited(c);
    return arrived;
}

void DemoUsers::settle(User& u, Recharge& c) {
    const bool loanFailedBefore =
        !c.loanId.empty() && std::any_of(u.recharges.begin(), u.recharges.end(), [&](const Recharge& other) {
            return &other != &c && other.loanId == c.loanId && other.status == 2;
        });
    if (fails(c) && !loanFailedBefore) {
        c.status = 2;
        c.failReason = "银行卡余额不足";
        return;
    }
    if (arrivesInPart(c)) {
        c.status = 4;
        c.failReason = "部分扣款成功，到账" + credited(c).toString(2) + "元";
    } else {
        c.status = 1;
    }
    // The money and the loan it was for move in one write.
    const kit::Decimal arrivedForLoan = arrivedFor(u, c.loanId);
    service_.change(u.token, [&](DemoService::Account& a) {
        creditDemoRecharge(a, c.loanId, credited(c), arrivedForLoan, nowMillis());
    });
}

}  // namespace standin
