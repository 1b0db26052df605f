#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "standin/DemoChecks.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPages.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {
namespace {

using kit::Decimal;
using Loan = DemoService::Loan;
constexpr long long kDayMs = 24LL * 3600 * 1000;
// A loan raises its money this long after it is lent, then trades.
constexpr long long kRaisingMs = 5 * 60 * 1000LL;

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The calendar day (in local time, as the cards show dates) of a moment.
long long localDay(long long ms) {
    const std::time_t t = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    const long long seconds = ms / 1000 + local.tm_gmtoff;
    return (seconds - (seconds < 0 ? 86399 : 0)) / 86400;
}

// Monthly rates by multiple within a tier; the upper bound of each tier is the sum
// of margin and loan it serves.
const char* const kBounds[] = {"10000", "50000", "200000"};
Decimal rateFor(int tier, int multiple) { return Decimal::fromUnits(140 + 10 * multiple - 10 * tier, 4); }

kit::Json leverTiers() {
    kit::Json levers = kit::Json::object();
    for (int t = 0; t < 3; ++t)
        for (int k = 1; k <= 4; ++k)
            levers[kBounds[t]][std::to_string(k)] = {
                {"lever", std::to_string(k)}, {"rate", rateFor(t, k).toString()}, {"isHot", k == 2}};
    return levers;
}

Decimal tierRate(const Decimal& margin, int multiple) {
    const Decimal total = margin * Decimal(multiple + 1);
    int tier = 2;
    for (int t = 0; t < 3; ++t)
        if (Decimal::parse(kBounds[t]) > total) { tier = t; break; }
    return rateFor(tier, multiple);
}

// A loan given up before its money came; no list shows it.
constexpr int kCancelled = 11;
// The periods offered, in months: 1 to kLongest.
constexpr int kLongest = 3;
// Added financing: its monthly rate, and the part of it that becomes margin,
// taken from the account's net assets ("增配金额的1/4将作为保证金").
const Decimal kSmartRate = Decimal::parse("0.016");
const Decimal kSmartMarginPart = Decimal::parse("0.25");
constexpr long long kSmartLeast = 2000;
// A blocked account (预警, 风险) is told so on the terms of a new loan, and given none.
constexpr long long kCodeNeedsMargin = 30012;
const char* const kNeedsMargin = "您的账户需要补充保证金才能配资";

Decimal interestOf(const Decimal& borrowed, const Decimal& rate, int months) {
    return (borrowed * rate * Decimal(months)).floor(2);
}

// What added financing offers: four times what the account owns (its funds
// less the sums lent) beyond the margin its loans already hold, less the
// interest of the longest period, which the same money pays. Whatever the
// chain of loans, the sums lent stay within four times the account's own
// money, and each loan lowers the next offer.
Decimal smartOffer(const DemoService::Figures& f) {
    const Decimal free = f.available + f.stockValue - f.borrowed - f.margin;
    if (free.isNegative() || free.isZero()) return Decimal();
    const Decimal perYuan = Decimal(1) + Decimal(4) * kSmartRate * Decimal(kLongest);
    return (free * Decimal(4)).divide(perYuan, 0, kit::Rounding::Floor);
}

// Why an amount of added financing as sent is refused ("" when it is not):
// whole yuan in plain digits ("8000", or "8000.00"), within the offer.
std::string smartAmountProblem(const std::string& text, const Decimal& offer) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string cents = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    if (whole.empty() || whole.size() > 12 || !isDigits(whole, whole.size()) ||
        (dot != std::string::npos && (cents.empty() || cents.size() > 2 || !isDigits(cents, cents.size()))))
        return "请输入正确的增配金额";
    const Decimal amount = Decimal::parse(text);
    if (amount != amount.floor(0)) return "增配金额须为整数，请重新输入";
    if (amount < Decimal(kSmartLeast)) return "增配金额不能低于2000元";
    if (offer < Decimal(kSmartLeast)) return "当前可增配金额不足2000，无法使用智能增配";
    if (amount > offer) return "当前最多可增配" + offer.groupedText(2) + "元，请重新输入";
    return {};
}

// A loan on a deposit pays no interest for its first month ("首月免息，次月起按月计息"):
// what is waived, and what is paid for the period.
Decimal waivedOf(const Decimal& borrowed, const Decimal& rate) { return interestOf(borrowed, rate, 1); }
Decimal depositInterestOf(const Decimal& borrowed, const Decimal& rate, int months) {
    return interestOf(borrowed, rate, months) - waivedOf(borrowed, rate);
}
Decimal feeOf(const Loan& l) {
    return l.type == 1 ? depositInterestOf(l.borrowMoney, l.rate, l.months) : interestOf(l.borrowMoney, l.rate, l.months);
}

long long dueOf(const Loan& l) { return l.borrowAt + l.months * 30 * kDayMs; }
long long daysLeft(const Loan& l, long long now) { return demoDaysLeft(dueOf(l), now); }

// An overdue loan owes a penalty of 0.05% of the sum for each day past its due date.
Decimal penaltyOf(const Loan& l, long long now) {
    if (l.status != 8) return Decimal();
    const long long late = std::max(1LL, -daysLeft(l, now));
    return (l.borrowMoney * Decimal::parse("0.0005") * Decimal(late)).floor(2);
}

Decimal owedOf(const Loan& l, long long now) { return l.borrowMoney + penaltyOf(l, now); }

// What the recharge that funds a loan on a deposit brings: its margin and
// interest in whole yuan, rounded up as the payment screen orders it.
Decimal fundingOf(const Loan& l) { return (l.margin + l.totalFee).ceil(0); }

// A loan on a deposit of that margin, multiple and period, as the desk would make it.
Loan depositLoan(const Decimal& margin, int multiple, int months) {
    Loan l;
    l.margin = margin;
    l.borrowMoney = margin * Decimal(multiple);
    l.rate = tierRate(margin, multiple);
    l.months = months;
    l.totalFee = feeOf(l);
    return l;
}

// Added financing of that amount and period, as the desk would make it.
Loan smartLoan(const Decimal& amount, int months) {
    Loan l;
    l.type = 2;
    l.borrowMoney = amount;
    l.margin = amount * kSmartMarginPart;
    l.rate = kSmartRate;
    l.months = months;
    l.totalFee = feeOf(l);
    return l;
}

// A count in plain digits ("3", "8000"); nullopt for anything else.
std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 || !isDigits(text, text.size())) return std::nullopt;
    return kit::integerValue(text);
}

// The largest margin, in thousands, that one recharge of `cap` yuan funds at
// every multiple and period offered: the terms' largest margin.
Decimal largestFundedMargin(long long cap) {
    for (long long m = cap / 1000 * 1000; m > 2000; m -= 1000) {
        bool funded = true;
        for (int multiple = 1; multiple <= 4 && funded; ++multiple)
            for (int months = 1; months <= kLongest && funded; ++months)
                funded = fundingOf(depositLoan(Decimal(m), multiple, months)) <= Decimal(cap);
        if (funded) return Decimal(m);
    }
    return Decimal(2000);
}

// `arrived`: what the recharges for a loan waiting for its money have brought so far.
kit::Json recordOf(const Loan& l, long long now, const Decimal& arrived = Decimal()) {
    const long long due = dueOf(l);
    kit::Json record = {{"id", l.id},
                        {"borrowMoney", l.borrowMoney.toString(2)},
                        {"repaymentAt", ""},
                        {"leftRepaymentDays", std::to_string(std::max(0LL, daysLeft(l, now)))},
                        {"status", std::to_string(l.status)},
                        {"type", std::to_string(l.type)},
                        {"interestStartAt", std::to_string(l.borrowAt)},
                        {"plannedRepaymentAt", std::to_string(due)},
                        {"margin", l.margin.toString(2)},
                        {"totalFee", l.totalFee.toString(2)},
                        {"combinedRate", l.rate.toString()},
                        {"shouldRepaymentMoney", owedOf(l, now).toString(2)},
                        {"borrowAt", std::to_string(l.borrowAt)}};
    // So that the next recharge asks only for what is missing.
    if (l.status == 0) record["arrivedMoney"] = arrived.toString(2);
    return record;
}

// A nickname as the public ticker shows it: its first character, the rest
// masked, as the desk's own rows ("张**").
std::string maskedNick(const std::string& nick) {
    const std::string trimmed = kit::trimBlanks(nick);
    if (trimmed.empty()) return "新用户";
    std::size_t at = 0;
    std::string masked;
    kit::utf8Append(masked, kit::utf8Next(trimmed, at));
    return masked + "**";
}

// Repaid, early (4) or on time (9).
bool finished(const Loan& l) { return l.status == 4 || l.status == 9; }
bool trading(const Loan& l) {
    return l.status == 2 || l.status == 3 || l.status == 6 || l.status == 7 || l.status == 10;
}
// Lent and not yet repaid, and not in a renewal under review: what may be repaid.
bool repayable(const Loan& l) { return l.status == 1 || l.status == 8 || trading(l); }
// A trading loan three days or more before it is due.
bool renewable(const Loan& l, long long now) { return trading(l) && daysLeft(l, now) >= 3; }

// The showcase's loans, one in each state a card shows: trading, renewal
// applied for, overdue, raising, waiting for its money; then repaid ones for
// the history, a few pages' worth.
std::vector<Loan> showcaseLoans(long long now, int firstId) {
    struct Seed {
        int status, months, daysAgo;
        const char *margin, *borrowed;
    };
    const Seed seeds[] = {{3, 3, 20, "10000", "30000"}, {5, 1, 28, "5000", "20000"},
                          {8, 1, 33, "5000", "10000"},  {1, 1, 0, "2000", "8000"},
                          {0, 2, 0, "2000", "6000"},    {2, 1, 26, "4000", "12000"},
                          {6, 1, 28, "3000", "9000"},   {4, 1, 40, "2000", "4000"},
                          {kCancelled, 1, 5, "2000", "6000"}};
    std::vector<Loan> loans;
    int id = firstId;
    for (const auto& seed : seeds) {
        Loan l;
        l.id = std::to_string(id++);
        l.status = seed.status;
        l.months = seed.months;
        l.borrowAt = now - seed.daysAgo * kDayMs;
        l.margin = Decimal::parse(seed.margin);
        l.borrowMoney = Decimal::parse(seed.borrowed);
        l.rate = Decimal::parse("0.015");
        l.totalFee = feeOf(l);
        loans.push_back(l);
    }
    const char* const sums[] = {"8000", "20000", "12000", "50000", "6000", "30000", "16000"};
    for (int i = 0; i < 14; ++i) {
        Loan l;
        l.id = std::to_string(id++);
        l.type = 1 + i % 3;
        l.status = i % 3 == 1 ? 4 : 9;
        l.months = 1 + i % 3;
        l.borrowAt = now - (40 + 35 * i) * kDayMs;
        l.borrowMoney = Decimal::parse(sums[i % 7]);
        l.margin = (l.borrowMoney * Decimal::parse("0.25")).floor(2);
        l.rate = Decimal::parse("0.015");
        l.totalFee = feeOf(l);
        loans.push_back(l);
    }
    return loans;
}

// The next loan number of an account: after the highest it holds.
std::string nextId(const DemoService::Account& a) {
    long long highest = 1000;
    for (const auto& l : a.loans) highest = std::max(highest, kit::integerValue(l.id));
    return std::to_string(highest + 1);
}

Loan* find(DemoService::Account& a, const std::string& id) {
    for (auto& l : a.loans)
        if (l.id == id) return &l;
    return nullptr;
}

void adjust(DemoService::Account& a, const Decimal& available) {
    a.availableMoney = (Decimal::parse(a.availableMoney) + available).toString(2);
}

// What arrived for a loan waiting for its money is held for it (冻结): it is
// its margin, not money to spend, withdraw or lend on.
void hold(DemoService::Account& a, const Decimal& held) {
    a.frozenMoney = (Decimal::parse(a.frozenMoney) + held).toString(2);
}
void release(DemoService::Account& a, const Decimal& held) {
    hold(a, -held);
    adjust(a, held);
}

struct Desk {
    explicit Desk(DemoService& d) : service(d) {}
    DemoService& service;

    static StubReply refuse(const std::string& message, long long code = 0) {
        kit::Json r = DemoService::reply(false, message);
        if (code) r["code"] = code;
        return StubReply::json(r);
    }
    static StubReply ok(kit::Json data, const std::string& message = "") {
        return StubReply::json(DemoService::reply(true, message, std::move(data)));
    }
    bool signedIn(const LoggedRequest& r) const { return service.hasAccount(r.header("api_token")); }

    // The most one recharge brings on the user's card: its bank's limit per
    // recharge, the largest any bank takes before a card is bound.
    long long rechargeCap(const std::string& token) const {
        const auto user = service.users().userWithToken(token);
        if (const DemoBank* bank = user ? demoBank(user->bankCode) : nullptr) return bank->perTime;
        long long most = 0;
        for (const auto& b : demoBanks()) most = std::max(most, b.perTime);
        return most;
    }
    // What the user's recharges for that loan have brought.
    Decimal arrivedFor(const std::string& token, const std::string& loanId) const {
        const auto user = service.users().userWithToken(token);
        return user ? DemoUsers::arrivedFor(*user, loanId) : Decimal();
    }
    // A loan as the user's lists show it, with what arrived for one waiting for its money.
    kit::Json record(const std::string& token, const Loan& l, long long now) const {
        return recordOf(l, now, l.status == 0 ? arrivedFor(token, l.id) : Decimal());
    }
    // The loans brought up to the moment: a showcase account is given its
    // loans at the first look; a loan raising money trades once it is raised;
    // one still lent after its due date is overdue.
    void settle(const std::string& token) {
        if (!service.hasAccount(token)) return;
        service.users().settleDueRecharges(token);
        service.change(token, [&](DemoService::Account& a) { return settle(a); });
    }
    bool settle(DemoService::Account& a) {
        const long long now = nowMs();
        bool changed = false;
        if (service.showcase() && !a.showcaseLoans) {
            const int first = static_cast<int>(kit::integerValue(nextId(a)));
            for (auto& l : showcaseLoans(now, first)) a.loans.push_back(std::move(l));
            a.showcaseLoans = true;
            changed = true;
        }
        for (auto& l : a.loans) {
            if (l.status == 1 && now - l.borrowAt >= kRaisingMs) {
                l.status = 3;
                changed = true;
            }
            if ((trading(l) || l.status == 5) && daysLeft(l, now) < 0) {
                l.status = 8;
                changed = true;
            }
        }
        return changed;
    }

    kit::Json summary(const std::string& token) {
        settle(token);
        const long long now = nowMs();
        // A loan still waiting for its money is listed but has lent nothing yet.
        Decimal borrowed, margins;
        kit::Json rows = kit::Json::array();
        for (const auto& l : service.account(token).loans) {
            if (finished(l) || l.status == kCancelled) continue;
            if (DemoService::lends(l)) {
                borrowed += l.borrowMoney;
                margins += l.margin;
            }
            rows.push_back(record(token, l, now));
        }
        return {{"renewApplyAheadDays", "3"},           {"totalBorrowMoney", borrowed.toString(2)},
                {"totalLoanCount", std::to_string(rows.size())}, {"totalMargin", margins.toString(2)},
                {"hasLoan", !rows.empty()},             {"loans", rows}};
    }

    // The paths of one loan: "loans/<id>" and what lies under it, for the
    // loan of that number the request's user holds.
    StubReply loanPath(const LoggedRequest& r) {
        std::string rest = r.path.substr(r.path.find("loans/") + 6);
        const auto slash = rest.find('/');
        const std::string id = rest.substr(0, slash);
        const std::string what = slash == std::string::npos ? std::string() : rest.substr(slash + 1);
        if (what == "protocol_id") return agreement(r.header("api_token"), id);
        if (!signedIn(r)) return refuse("请先登录");
        const std::string token = r.header("api_token");
        settle(token);
        auto a = service.account(token);
        Loan* l = find(a, id);
        if (!l) return refuse("没有这笔配资");
        const long long now = nowMs();
        if (what.empty() && r.method == "GET")
            return ok(record(token, *l, now));
        if (what.empty() && r.method == "PUT") {
            if (l->status != 0) return refuse("这笔配资不能取消");
            // What arrived for it is the user's to spend again.
            const Decimal arrived = arrivedFor(token, id);
            service.change(token, [&](DemoService::Account& kept) {
                find(kept, id)->status = kCancelled;
                release(kept, arrived);
            });
            return ok(nullptr, "已取消");
        }
        if (what == "repayment" && r.method == "GET") {
            const bool repaid = finished(*l);
            return ok({{"waitRepaymentMoney", repaid ? "0.00" : owedOf(*l, now).toString(2)},
                       {"borrowMoney", l->borrowMoney.toString(2)},
                       {"actualRepaymentMoney", repaid ? l->borrowMoney.toString(2) : "0.00"},
                       {"accumulatedPenaltyInterest", penaltyOf(*l, now).toString(2)}});
        }
        if (what == "repayment" && r.method == "PUT") {
            if (!repayable(*l)) return refuse("这笔配资不能还款");
            const Decimal owed = owedOf(*l, now);
            const Decimal available = DemoService::spendable(a);
            if (available < owed) {
                kit::Json reply = DemoService::reply(false, "可用余额不足");
                reply["code"] = 30009;
                reply["data"] = {{"tip", "可用余额不足~本次还款需" + owed.toString(2) + "元~请充值后再还款"},
                                 {"needRechargeMoney", (owed - available).toString(2)}};
                return StubReply::json(reply);
            }
            // The loan and the cash it moves change together, in one write.
            service.change(token, [&](DemoService::Account& kept) {
                Loan* repaid = find(kept, id);
                repaid->status = repaid->status == 8 ? 9 : 4;
                adjust(kept, -owed);
            });
            return ok(nullptr, "还款成功");
        }
        if (what == "renew_loan" && r.method == "GET") {
            if (!renewable(*l, now)) return refuse("这笔配资不能续借");
            return ok({{"availableMoney", DemoService::spendable(a).toString(2)},
                       {"interest", (l->borrowMoney * l->rate).floor(2).toString(2)},
                       {"months", "1,2,3"}});
        }
        if (what == "renew_loan" && r.method == "POST") {
            if (!renewable(*l, now)) return refuse("续约请提前3天以上进行申请");
            const int months = static_cast<int>(std::clamp(kit::integerValue(r.param("deadline")), 1LL, 12LL));
            const Decimal interest = interestOf(l->borrowMoney, l->rate, months);
            const Decimal available = DemoService::spendable(a);
            if (available < interest) {
                kit::Json reply = DemoService::reply(false, "可用余额不足");
                reply["code"] = 30004;
                reply["data"] = {{"diffMoney", (interest - available).toString(2)}};
                return StubReply::json(reply);
            }
            service.change(token, [&](DemoService::Account& kept) {
                Loan* renewed = find(kept, id);
                renewed->status = 5;
                renewed->months += months;
                renewed->totalFee += interest;
                adjust(kept, -interest);
            });
            return ok({{"tips", {"续借申请已提交，利息" + interest.toString(2) + "元已从可用余额中扣除",
                                 "续借期限" + std::to_string(months) + "个月，到期日顺延",
                                 "审核通过后将以短信通知您"}}},
                      "续借申请已提交");
        }
        return StubReply::notFound();
    }

    // The signed-in user's loan of that number. Loan numbers are per account,
    // and a loan's terms are its holder's alone: a page without a token shows none.
    std::optional<Loan> loanOf(const std::string& token, const std::string& id) const {
        if (!service.hasAccount(token)) return std::nullopt;
        auto a = service.account(token);
        const Loan* l = find(a, id);
        return l ? std::optional<Loan>(*l) : std::nullopt;
    }

    // The agreement lists the same terms however it is opened: before signing
    // (by the terms asked for), from the loan's detail or its renewal (by its number).
    StubReply agreement(const std::string& token, const std::string& id) {
        const auto l = loanOf(token, id);
        return l ? agreementOf(*l) : StubReply::notFound();
    }
    static StubReply agreementOf(const Loan& l) {
        return demoLoanAgreement({{"配资金额", l.borrowMoney.groupedText(2) + "元"},
                                  {"保证金", l.margin.groupedText(2) + "元"},
                                  {"月利率", (l.rate * Decimal(100)).toString() + "%"},
                                  {"期限", std::to_string(l.months) + "个月"}});
    }
    // The terms a loan not yet made would have; nullopt when they are not terms the desk offers.
    static std::optional<Loan> proposed(const LoggedRequest& r, bool smart) {
        const auto months = wholeNumber(r.queryValue("deadline"));
        if (!months || *months < 1 || *months > kLongest) return std::nullopt;
        if (smart) {
            const auto amount = wholeNumber(r.queryValue("borrowMoney"));
            if (!amount || *amount < kSmartLeast) return std::nullopt;
            return smartLoan(Decimal(*amount), static_cast<int>(*months));
        }
        const auto margin = wholeNumber(r.queryValue("principal"));
        const auto lever = wholeNumber(r.queryValue("lever"));
        if (!margin || *margin < 2000 || !lever || *lever < 1 || *lever > 4) return std::nullopt;
        return depositLoan(Decimal(*margin), static_cast<int>(*lever), static_cast<int>(*months));
    }

    // `f` are the account's figures as the home screen shows them, its standing among them.
    StubReply terms(const LoggedRequest& r, bool smart, const DemoService::Figures& f) {
        if (!signedIn(r)) return refuse("请先登录");
        const std::string token = r.header("api_token");
        if (f.status != "0") return refuse(kNeedsMargin, kCodeNeedsMargin);
        const auto a = service.account(token);
        if (!smart)
            return ok({{"warnLimit", "0.7"},
                       {"closeLimit", "0.6"},
                       {"freeInterestTip", "首月免息，次月起按月计息"},
                       {"maxRechargeLoanBorrowMoney", largestFundedMargin(rechargeCap(token)).toString()},
                       {"minRechargeLoanMargin", "2000"},
                       {"months", "1,2,3"},
                       {"levers", leverTiers()}});
        return ok({{"warnLimit", "0.7"}, {"closeLimit", "0.6"}, {"monthRate", kSmartRate.toString()},
                   {"maxSmartLoanMoney", smartOffer(f).toString()}, {"minSmartLoanMoney", std::to_string(kSmartLeast)},
                   {"months", "1,2,3"}});
    }

    StubReply create(const LoggedRequest& r, bool smart, const DemoService::Figures& f) {
        if (!signedIn(r)) return refuse("请先登录");
        const std::string token = r.header("api_token");
        if (f.status != "0") return refuse(kNeedsMargin);
        settle(token);
        auto a = service.account(token);
        // A whole number of months: the offer reserves the interest of the longest period, no more.
        const auto period = wholeNumber(r.param("deadline"));
        if (!period || *period < 1 || *period > kLongest) return refuse("配资参数不正确");
        const int months = static_cast<int>(*period);
        Loan l;
        if (smart) {
            // The offer of this moment: a form opened earlier may send more than is left.
            if (const std::string problem = smartAmountProblem(r.param("borrowMoney"), smartOffer(f)); !problem.empty())
                return refuse(problem);
            l = smartLoan(Decimal::parse(r.param("borrowMoney")), months);
            l.status = 1;
        } else {
            const int lever = static_cast<int>(kit::integerValue(r.param("lever")));
            const Decimal margin = Decimal::parse(r.param("principal"));
            if (lever < 1 || lever > 4 || margin < Decimal(2000)) return refuse("配资参数不正确");
            l = depositLoan(margin, lever, months);
        }
        l.id = nextId(a);
        l.borrowAt = nowMs();
        // A loan on a deposit is offered so that one recharge of its margin
        // and interest can fund it: one that no recharge can bring is not made.
        if (const long long cap = rechargeCap(token); !smart && fundingOf(l) > Decimal(cap))
            return refuse("本次配资需充值" + fundingOf(l).toString() + "元，超出银行卡单笔充值上限" + std::to_string(cap) +
                          "元，请调低保证金");
        // Added financing lends at once; a loan on a deposit waits for the recharges of its margin.
        service.change(token, [&](DemoService::Account& kept) {
            if (smart) adjust(kept, l.borrowMoney - l.totalFee);
            kept.loans.push_back(l);
        });
        kit::Json loan = {{"id", l.id},
                          {"deadLine", std::to_string(l.months)},
                          {"margin", l.margin.toString(2)},
                          {"totalFee", l.totalFee.toString(2)},
                          {"loanMoney", l.borrowMoney.toString(2)},
                          {"loanTime", std::to_string(l.borrowAt)}};
        return ok({{"loan", loan}, {"maxLoanMonths", "3"}}, smart ? "增配成功" : "");
    }

    StubReply interest(const LoggedRequest& r) {
        const int months = static_cast<int>(std::max(1LL, kit::integerValue(r.queryValue("deadline"))));
        if (r.queryValue("type") == "2") {
            // Added financing has no free month.
            const Decimal borrowed = Decimal::parse(r.queryValue("borrowMoney"));
            return ok({{"interest", interestOf(borrowed, kSmartRate, months).toString(2)},
                       {"freeTotalFee", "0"}});
        }
        const int lever = static_cast<int>(kit::integerValue(r.queryValue("lever")));
        const Decimal borrowed = Decimal::parse(r.queryValue("principal")) * Decimal(lever);
        const Decimal rate = tierRate(Decimal::parse(r.queryValue("principal")), lever);
        return ok({{"interest", depositInterestOf(borrowed, rate, months).toString(2)},
                   {"freeTotalFee", waivedOf(borrowed, rate).toString(2)}});
    }
};

}  // namespace

long long demoDaysLeft(long long due, long long now) { return localDay(due) - localDay(now); }

bool creditDemoRecharge(DemoService::Account& a, const std::string& loanId, const Decimal& arrived,
                        const Decimal& arrivedForLoan, long long at) {
    Loan* l = loanId.empty() ? nullptr : find(a, loanId);
    if (!l || l->status != 0) {
        adjust(a, arrived);
        return false;
    }
    hold(a, arrived);
    if (arrivedForLoan < l->margin + l->totalFee) return false;
    // Lent: what was held is the account's again, the interest is taken and the sum lent comes in.
    release(a, arrivedForLoan);
    l->status = 1;
    l->borrowAt = at;
    adjust(a, l->borrowMoney - l->totalFee);
    return true;
}

DemoLoanBook registerDemoLoans(DemoService& service) {
    auto desk = std::make_shared<Desk>(service);
    // Every answer runs under the state lock (DemoService::route); `signedIn`
    // ones refuse a request without a known token.
    auto signedIn = [desk](auto answer) {
        return [desk, answer](const LoggedRequest& r) {
            return desk->signedIn(r) ? answer(r, r.header("api_token")) : Desk::refuse("请先登录");
        };
    };
    service.setLoanSettler([weak = std::weak_ptr<Desk>(desk)](const std::string& token) {
        if (auto d = weak.lock()) d->settle(token);
    });
    // A new loan follows the account's figures (its standing, its net
    // assets): they bring this desk's loans up to date too.
    auto standing = [desk](auto answer) {
        return [desk, answer](const LoggedRequest& r) {
            const std::string token = r.header("api_token");
            DemoService::Figures f;
            f.status = "0";
            if (desk->service.hasAccount(token)) f = desk->service.figures(token);
            return answer(r, f);
        };
    };
    for (const bool smart : {false, true}) {
        const char* path = smart ? "loans/smart_loan" : "loans/recharge_loan";
        service.route("GET", path, standing([desk, smart](const LoggedRequest& r, const DemoService::Figures& f) {
            return desk->terms(r, smart, f);
        }));
        service.route("POST", path, standing([desk, smart](const LoggedRequest& r, const DemoService::Figures& f) {
            return desk->create(r, smart, f);
        }));
    }
    // The agreement before signing, of a loan on a deposit (1) or of added
    // financing (2), and of a loan's renewal (3, by its number).
    for (const bool smart : {false, true})
        service.route("GET", smart ? "loans/2/protocol_type" : "loans/1/protocol_type", [smart](const LoggedRequest& r) {
            const auto l = Desk::proposed(r, smart);
            return l ? Desk::agreementOf(*l) : StubReply::notFound();
        });
    service.route("GET", "loans/3/protocol_type", [desk](const LoggedRequest& r) {
        return desk->agreement(r.header("api_token"), r.queryValue("id"));
    });
    for (const char* path : {"loans/1/interest", "loans/2/interest"})
        service.route("GET", path, [desk](const LoggedRequest& r) { return desk->interest(r); });
    for (const char* method : {"GET", "PUT", "POST"})
        service.routePrefix(method, "loans/", [desk](const LoggedRequest& r) { return desk->loanPath(r); });
    service.route("GET", "loans", signedIn([desk](const LoggedRequest&, const std::string& token) {
        return Desk::ok(desk->summary(token));
    }));
    service.route("GET", "loans/olds", signedIn([desk](const LoggedRequest&, const std::string& token) {
        desk->settle(token);
        const long long now = nowMs();
        kit::Json rows = kit::Json::array();
        for (const auto& l : desk->service.account(token).loans)
            if (finished(l)) rows.push_back(recordOf(l, now));
        return Desk::ok({{"loans", rows}});
    }));
    service.route("GET", "warnInfo", signedIn([desk](const LoggedRequest&, const std::string& token) {
        const Decimal borrowed = Decimal::parse(desk->summary(token)["totalBorrowMoney"].get<std::string>());
        return Desk::ok({{"warnLine", (borrowed * Decimal::parse("0.7")).floor(2).toString(2)},
                         {"closeOutLine", (borrowed * Decimal::parse("0.6")).floor(2).toString(2)}});
    }));
    // The public overview grows with every loan the desk has lent.
    service.route("GET", "loanOverview", [desk](const LoggedRequest&) {
        Decimal lent = Decimal::parse("386520000");
        long long borrowers = 12860;
        desk->service.forEachAccount([&](const DemoService::Account& a) {
            if (!a.loans.empty()) ++borrowers;
            for (const auto& l : a.loans) lent += l.borrowMoney;
        });
        return Desk::ok({{"loanUserAmount", std::to_string(borrowers)}, {"totalLoanMoney", lent.toString(2)}});
    });
    // The ticker's rows: the newest loans, then borrowers of the desk's own, as many as it steps through.
    service.route("GET", "recentLoans", [desk](const LoggedRequest&) {
        kit::Json rows = kit::Json::array();
        for (const auto& l : desk->service.recentLoans())
            rows.push_back({{"nick", maskedNick(l.nick)}, {"borrowMoney", l.borrowMoney.toString(2)}, {"image_id", ""}});
        const std::pair<const char*, const char*> others[] = {
            {"张**", "20000.00"}, {"李**", "150000.00"}, {"王**", "8000.00"},   {"赵**", "56000.00"},
            {"陈**", "30000.00"}, {"刘**", "12000.00"},  {"杨**", "240000.00"}, {"黄**", "6000.00"},
            {"周**", "45000.00"}, {"吴**", "18000.00"}};
        for (const auto& [name, money] : others) {
            if (rows.size() >= DemoService::kRecentLoans) break;
            rows.push_back({{"nick", name}, {"borrowMoney", money}, {"image_id", ""}});
        }
        return Desk::ok(rows);
    });
    return [desk](const std::string& token) {
        std::lock_guard lock(desk->service.stateLock());
        return desk->summary(token);
    };
}

}  // namespace standin
