/*
 * Serves the demo wallet over four routes: the withdrawal form, withdrawal requests, the merged
 * recharge and withdrawal records, and invented partner commissions. The routes share one
 * WalletDesk, which holds only a reference to the DemoService. Each withdrawal lives in the user's
 * list and moves money between the account's available and frozen sums through
 * DemoService::change. Listing the records advances every open withdrawal's review, and that
 * review pays or refunds the frozen money. Two helpers add fixed withdrawals and seed a partner
 * user with recharges, cash and one withdrawal in each review status.
 */
#include "standin/DemoWallet.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/Regex.h"
#include "standin/DemoChecks.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {

namespace {

using kit::Decimal;

// 86,400,000 ms. Used to age seeded recharges and withdrawals and to date commissions.
constexpr long long kDayMillis = 24LL * 3600 * 1000;

using Withdrawal = DemoUsers::Withdrawal;

// Wall-clock milliseconds since the epoch, used for every createdAt and so for record order.
long long nowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    // The size check comes first so the start position passed to compare cannot wrap below zero.
    // For example, "300.03" ends with ".03".
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// The failure an amount's cents ask for, or 0.
int failureOf(const std::string& amount) {
    const std::pair<const char*, int> failures[] = {{".03", 3}, {".04", 4}, {".05", 5}, {".06", 6}};
    // The suffixes cannot overlap, so at most one matches. Amounts are stored with two decimals,
    // so "620.04" gives 4 and "1500.00" gives 0.
    for (const auto& [cents, status] : failures)
        if (endsWith(amount, cents)) return status;
    return 0;
}

// Formats the local calendar date as YYYY-MM-DD after truncating to whole seconds. commissions
// compares these strings for equality, so both sides must come from this function.
std::string dateText(long long millis) {
    const std::time_t t = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

StubReply ok(const std::string& message, kit::Json data) {
    return StubReply::json(DemoService::reply(true, message, std::move(data)));
}

// With the default code of 0, the reply carries no "code" field at all.
StubReply refuse(const std::string& message, long long code = 0) {
    kit::Json r = DemoService::reply(false, message);
    if (code) r["code"] = code;
    return StubReply::json(r);
}

// The desk holds only a reference, so the DemoService must outlive every route that captures the
// desk.
struct WalletDesk {
    DemoService& service;

    explicit WalletDesk(DemoService& s) : service(s) {}

    // Looks the user up by the api_token header. An empty optional means no such user.
    std::optional<DemoUsers::User> signedIn(const LoggedRequest& r) const {
        return service.users().userWithToken(r.header("api_token"));
    }

    // Adds signed deltas to the stored decimal strings and writes them back rounded to cents. For
    // example, available -100.30 with frozen +100.00 withdraws 100.00 plus a 0.30 fee.
    void move(const std::string& token, const Decimal& available, const Decimal& frozen) {
        service.change(token, [&](DemoService::Account& a) {
            a.availableMoney = (Decimal::parse(a.availableMoney) + available).toString(2);
            a.frozenMoney = (Decimal::parse(a.frozenMoney) + frozen).toString(2);
        });
    }

    // One step of review per look: pending, approved, paid; or the failure
    // its cents ask for, which gives the money and the fee back.
    void review(const std::string& token, std::vector<Withdrawal>& list) {
        for (auto& w : list) {
            // Fixed (seeded) withdrawals are skipped, and so are those already paid (2) or failed
            // (3 to 6).
            if (w.fixed || (w.confirmStatus != 0 && w.confirmStatus != 1)) continue;
            // Every call counts a look, but a step is taken only once looks has reached 2.
            if (++w.looks < 2) continue;
            const Decimal arrival = Decimal::parse(w.arrival);
            // The cents are checked before either ordinary step, so a failing amount fails at the
            // first step taken, whether pending or approved.
            if (const int failure = failureOf(w.amount)) {
                w.confirmStatus = failure;
                // Reverses what withdraw moved: the arrival and fee go back to available, and the
                // arrival leaves frozen.
                move(token, arrival + Decimal::parse(w.fee), -arrival);
            } else if (w.confirmStatus == 0) {
                w.confirmStatus = 1;
            } else {
                w.confirmStatus = 2;
                // Paid: the frozen arrival is released and nothing goes back to available.
                move(token, 0, -arrival);
            }
        }
    }

    // Fee-free: twice the margin of the loans held, less what withdrawals
    // that did not fail have used of it.
    static Decimal freeQuota(const Decimal& margin, const std::vector<Withdrawal>& list) {
        Decimal used;
        for (const auto& w : list)
            if (w.confirmStatus <= 2) used += Decimal::parse(w.freePart);
        // For example, a margin of 1000.00 with 1500.00 used leaves 2000.00 - 1500.00 = 500.00. A
        // negative result is clamped to zero.
        const Decimal left = margin * Decimal(2) - used;
        return left.isNegative() ? Decimal() : left;
    }

    StubReply showWithdraw(const LoggedRequest& r) {
        const auto user = signedIn(r);
        if (!user) return refuse("请先登录");
        const auto f = service.figures(user->token);
        const DemoBank* bank = demoBank(user->bankCode);
        // An unbound card yields an empty bank name instead of a refusal.
        return ok("", {{"availableMoney", f.available.toString(2)},
                       {"canWithdraw", f.withdrawable.toString(2)},
                       {"freeWithdrawMoney", freeQuota(f.margin, user->withdrawals).toString(2)},
                       {"perDay", kDemoPerDay},
                       {"perTrade", kDemoPerTrade},
                       {"withdrawFeeRate", kDemoFeeRate},
                       {"bankName", bank ? bank->channelName : ""},
                       {"tail", user->cardTail}});
    }

    StubReply withdraw(const LoggedRequest& r) {
        const auto user = signedIn(r);
        if (!user) return refuse("请先登录");
        const DemoBank* bank = demoBank(user->bankCode);
        if (!bank) return refuse("请先绑定银行卡");
        const std::string password = r.param("tradePass");
        if (password.empty()) return refuse("请输入交易密码", DemoUsers::kCodeNeedsPassword);
        if (!user->tradePassword.matches(password))
            return refuse("交易密码错误，请重新输入", DemoUsers::kCodeWrongPassword);
        const std::string typed = r.param("amount");
        const Decimal amount = Decimal::parse(typed);
        // The amount is parsed before the format check but only used after it. Zero is refused
        // even when it is well formed.
        if (!kit::matches("[0-9]+(\\.[0-9]{1,2})?", typed) || amount.isZero()) return refuse("请输入正确的提现金额");
        if (amount > Decimal::parse(kDemoPerTrade)) return refuse(std::string("单笔提现不超过") + kDemoPerTrade + "元");
        // The figures and the change are one step: the route holds the state lock.
        const auto f = service.figures(user->token);
        // withdrawable is read from the same figures used inside the update below.
        if (amount > f.withdrawable) return refuse("可提现金额不足");
        service.users().update(user->token, [&](DemoUsers::User& u) {
            Withdrawal w;
            const Decimal quota = freeQuota(f.margin, u.withdrawals);
            // The free part is the smaller of the quota and the amount.
            const Decimal freePart = quota < amount ? quota : amount;
            // Cut to the cent, as the form's preview shows it.
            const Decimal fee = ((amount - freePart) * Decimal::parse(kDemoFeeRate)).floor(2);
            // The fee comes from the balance beside the amount; what the balance
            // cannot cover comes off the amount.
            const Decimal shortfall = amount + fee > f.available ? amount + fee - f.available : Decimal();
            const Decimal arrival = amount - shortfall;
            w.amount = amount.toString(2);
            w.fee = fee.toString(2);
            w.freePart = freePart.toString(2);
            w.arrival = arrival.toString(2);
            w.createdAt = nowMillis();
            w.bankName = bank->channelName;
            w.cardTail = u.cardTail;
            u.withdrawals.push_back(w);
            // The arrival plus the fee leaves available, and only the arrival is frozen until
            // review pays or refunds it. In the example above, available loses 1000.00 and frozen
            // gains 997.00.
            move(u.token, -(arrival + fee), arrival);
        });
        return ok("提现申请已提交", nullptr);
    }

    StubReply walletRecords(const LoggedRequest& r) {
        std::vector<std::pair<long long, kit::Json>> rows;
        // Read straight from the header; an unknown token is detected by update's result below.
        const std::string token = r.header("api_token");
        // Recharges paid for a while ago have settled by now, asked or not.
        service.users().settleDueRecharges(token);
        const bool known = service.users().update(token, [&](DemoUsers::User& u) {
            // Review runs before the rows are built, so this listing already shows the new step.
            review(u.token, u.withdrawals);
            // Newest first, also among those of one moment; orders never confirmed are no wallet movement.
            for (auto c = u.recharges.rbegin(); c != u.recharges.rend(); ++c)
                if (c->confirmed) rows.emplace_back(c->createdAt, service.users().recordOf(*c));
            for (auto w = u.withdrawals.rbegin(); w != u.withdrawals.rend(); ++w)
                rows.emplace_back(w->createdAt, kit::Json{{"tradeType", 2},
                                                          {"tradeStatus", 0},
                                                          {"confirmStatus", w->confirmStatus},
                                                          {"money", w->amount},
                                                          {"createdAt", w->createdAt},
                                                          {"bankName", w->bankName},
                                                          {"bankCardTailNumber", w->cardTail},
                                                          {"failReason", w->confirmStatus >= 3 ? "银行退回" : ""}});
        });
        if (!known) return refuse("请先登录");
        // The stable sort keeps insertion order for equal times: recharges before withdrawals,
        // each list newest first.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // Page numbers below 1 become 1.
        const long long page = std::max(1LL, kit::integerValue(r.queryValue("page")));
        // For example, page 3 starts at index 2 × kRecordsPerPage. A page past the end gives empty
        // data and hasNext false.
        const auto first = static_cast<std::size_t>(page - 1) * DemoUsers::kRecordsPerPage;
        kit::Json data = kit::Json::array();
        for (std::size_t i = first; i < rows.size() && i < first + DemoUsers::kRecordsPerPage; ++i)
            data.push_back(rows[i].second);
        return ok("", {{"data", std::move(data)},
                       {"hasNext", first + DemoUsers::kRecordsPerPage < rows.size()},
                       {"page", page}});
    }

    // Made up from the invite code, so a user sees the same commissions every time.
    static kit::Json commissionOf(const std::string& inviteCode, int index) {
        unsigned seed = 2166136261u;
        // 32-bit FNV-1a over the code's bytes; unsigned arithmetic wraps by design. Mixing in the
        // index then varies each commission.
        for (char c : inviteCode) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
        seed = (seed ^ static_cast<unsigned>(index)) * 16777619u;
        // Roughly one hash in three gives type 1.
        const int type = seed % 3 == 0 ? 1 : 2;
        // 500000 plus 0 to 9499999 cents gives business from 5000.00 to 99999.99.
        const Decimal business = Decimal::fromUnits(static_cast<__int128>(500000 + seed % 9500000), 2);
        // Type 1 earns 0.2 % and type 2 earns 0.05 %, cut to the cent. For example, 10000.00 of
        // type 1 earns 20.00.
        const Decimal share = (business * Decimal::parse(type == 1 ? "0.002" : "0.0005")).floor(2);
        // Three commissions a day, going back from today.
        const long long day = nowMillis() - static_cast<long long>(index / 3) * kDayMillis;
        return {{"shareAmount", share.toString(2)},
                {"totalAmount", business.toString(2)},
                {"type", type},
                {"createdAt", dateText(day)}};
    }

    StubReply commissions(const LoggedRequest& r) {
        const auto user = signedIn(r);
        if (!user) return refuse("请先登录");
        const long long page = std::max(1LL, kit::integerValue(r.queryValue("page")));
        Decimal total, week, month, today;
        kit::Json rows = kit::Json::array();
        const std::string todayText = dateText(nowMillis());
        // All commissions are generated to build the totals, even though only one page of rows is
        // returned.
        for (int i = 0; i < kDemoCommissions; ++i) {
            const kit::Json c = commissionOf(user->inviteCode, i);
            const Decimal share = Decimal::parse(c["shareAmount"].get<std::string>());
            total += share;
            // The first 21 are the last seven days at three a day. month, by contrast, counts all
            // 27.
            if (i < 21) week += share;
            month += share;
            // Dates are compared as text, so only indices 0 to 2 match today.
            if (c["createdAt"] == todayText) today += share;
            // Page 1 holds 0 to 9 and page 3 holds 20 to 26. Later pages come back empty.
            if (i / kDemoCommissionsPerPage == page - 1) rows.push_back(c);
        }
        return ok("", {{"totalMoney", total.toString(2)},
                       {"currWeekTotalMoney", week.toString(2)},
                       {"currMonthTotalMoney", month.toString(2)},
                       {"currDayTotalMoney", today.toString(2)},
                       {"page", page},
                       {"commissionDetails", std::move(rows)}});
    }
};

}  // namespace

void registerDemoWallet(DemoService& service) {
    // Every route lambda shares this single desk through the shared_ptr.
    auto desk = std::make_shared<WalletDesk>(service);
    service.route("GET", "trade/show_withdraw", [desk](const LoggedRequest& r) { return desk->showWithdraw(r); });
    service.route("POST", "trade/withdraw", [desk](const LoggedRequest& r) { return desk->withdraw(r); });
    service.route("GET", "walletRecords", [desk](const LoggedRequest& r) { return desk->walletRecords(r); });
    service.route("GET", "commissions", [desk](const LoggedRequest& r) { return desk->commissions(r); });
}

void addDemoWithdrawal(DemoService& service, const std::string& token, const std::string& amount,
                       int confirmStatus, int daysAgo) {
    service.users().update(token, [&](DemoUsers::User& u) {
        const DemoBank* bank = demoBank(u.bankCode);
        Withdrawal w;
        w.amount = Decimal::parse(amount).toString(2);
        // A seeded withdrawal takes no fee and no quota, so its whole amount arrives.
        w.fee = "0.00";
        w.freePart = "0.00";
        w.arrival = w.amount;
        w.confirmStatus = confirmStatus;
        w.createdAt = nowMillis() - daysAgo * kDayMillis;
        w.bankName = bank ? bank->channelName : "";
        w.cardTail = u.cardTail;
        // Fixed withdrawals are never advanced by review, so they never move money.
        w.fixed = true;
        u.withdrawals.push_back(w);
        // Kept in createdAt order because walletRecords walks the list backwards to list newest
        // first.
        std::stable_sort(u.withdrawals.begin(), u.withdrawals.end(),
                         [](const auto& a, const auto& b) { return a.createdAt < b.createdAt; });
    });
}

std::string seedDemoPartner(DemoService& service, const std::string& cell, const std::string& tradePassword,
                            const std::string& inviteCode) {
    DemoUsers::User u;
    u.cell = cell;
    u.inviteCode = inviteCode;
    u.nick = "王小明";
    u.name = "王小明";
    u.tradePassword = SecretHash::of(tradePassword);
    u.bankCode = demoBanks().front().channelCode;
    u.cardTail = "6789";
    const long long now = nowMillis();
    // Four confirmed recharges, each with its own status.
    const std::pair<const char*, int> recharges[] = {{"20000.00", 1}, {"5040.00", 4}, {"3044.00", 2}, {"800.00", 3}};
    int age = 12;
    for (const auto& [amount, status] : recharges) {
        DemoUsers::Recharge c;
        c.orderId = "R-seed-" + std::to_string(age);
        c.amount = amount;
        c.bankName = demoBanks().front().channelName;
        c.cardTail = u.cardTail;
        // age-- is post-decrement, so the recharges are 12, 11, 10 and 9 days old, with order ids
        // R-seed-12 to R-seed-9.
        c.createdAt = now - age-- * kDayMillis;
        c.confirmed = true;
        c.status = status;
        u.recharges.push_back(c);
    }
    service.users().addUser(u);
    const auto added = service.users().user(cell);
    // An empty token means the user could not be found after adding.
    if (!added) return {};
    auto account = service.account(added->token);
    DemoService::furnish(account, service.marketTime());
    // More cash than the showcase's, less what the withdrawals still in review
    // below hold: 2000.00 approved, 1200.00 pending.
    account.availableMoney = (Decimal::parse(account.availableMoney) + Decimal(14000)).toString(2);
    // The seeded withdrawals are fixed, so review never releases this frozen sum.
    account.frozenMoney = "3200.00";
    service.addAccount(account);
    // Each failing amount's cents match its status, as failureOf would choose them.
    const std::pair<const char*, int> withdrawals[] = {{"1500.00", 2}, {"300.03", 3}, {"620.04", 4},
                                                       {"450.05", 5}, {"980.06", 6}, {"2000.00", 1},
                                                       {"1200.00", 0}};
    // Ages run from 7 days down to 1, so the pending 1200.00 is the newest.
    int days = 7;
    for (const auto& [amount, status] : withdrawals) addDemoWithdrawal(service, added->token, amount, status, days--);
    return added->token;
}

}  // namespace standin
