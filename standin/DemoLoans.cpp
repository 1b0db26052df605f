#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "standin/DemoDesks.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace standin {
namespace {

using kit::Decimal;
constexpr long long kDayMs = 24LL * 3600 * 1000;

long long nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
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

struct Loan {
    std::string id;
    int type = 1;    // 1 recharge-as-you-go, 2 smart add-financing, 3 renewal
    int status = 0;  // 0 waiting for its money, 1 raising, 2-3, 6-7, 10 trading, 5 renewal applied,
                     // 8 overdue, 4 repaid early, 9 repaid, kCancelled
    Decimal margin, borrowMoney, rate, totalFee;
    int months = 1;
    long long borrowAt = 0;
};

Decimal interestOf(const Decimal& borrowed, const Decimal& rate, int months) {
    return (borrowed * rate * Decimal(months)).floor(2);
}

// A loan on a deposit pays no interest for its first month ("首月免息，次月起按月计息"):
// what is waived, and what is paid for the period.
Decimal waivedOf(const Decimal& borrowed, const Decimal& rate) { return interestOf(borrowed, rate, 1); }
Decimal depositInterestOf(const Decimal& borrowed, const Decimal& rate, int months) {
    return interestOf(borrowed, rate, months) - waivedOf(borrowed, rate);
}

long long dueOf(const Loan& l) { return l.borrowAt + l.months * 30 * kDayMs; }

// An overdue loan owes a penalty of 0.05% of the sum a day.
Decimal penaltyOf(const Loan& l) {
    if (l.status != 8) return Decimal();
    const long long late = std::max(1LL, (nowMs() - dueOf(l)) / kDayMs);
    return (l.borrowMoney * Decimal::parse("0.0005") * Decimal(late)).floor(2);
}

Decimal owedOf(const Loan& l) { return l.borrowMoney + penaltyOf(l); }

kit::Json recordOf(const Loan& l) {
    const long long due = dueOf(l);
    const long long left = std::max(0LL, (due - nowMs()) / kDayMs);
    return {{"id", l.id},
            {"borrowMoney", l.borrowMoney.toString(2)},
            {"repaymentAt", ""},
            {"leftRepaymentDays", std::to_string(left)},
            {"status", std::to_string(l.status)},
            {"type", std::to_string(l.type)},
            {"interestStartAt", std::to_string(l.borrowAt)},
            {"plannedRepaymentAt", std::to_string(due)},
            {"margin", l.margin.toString(2)},
            {"totalFee", l.totalFee.toString(2)},
            {"combinedRate", l.rate.toString()},
            {"shouldRepaymentMoney", owedOf(l).toString(2)},
            {"borrowAt", std::to_string(l.borrowAt)}};
}

// Repaid, early (4) or on time (9).
bool finished(const Loan& l) { return l.status == 4 || l.status == 9; }

struct Desk {
    Desk(StubServer& s, DemoService& d) : server(s), service(d) {}
    StubServer& server;
    DemoService& service;
    std::mutex mutex;
    std::map<std::string, std::vector<Loan>> loans;  // by token
    std::set<std::string> furnished;                  // showcase accounts given their loans
    long long next = 1000;

    static StubReply refuse(const std::string& message, long long code = 0) {
        kit::Json r = DemoService::reply(false, message);
        if (code) r["code"] = code;
        return StubReply::json(r);
    }
    static StubReply ok(kit::Json data, const std::string& message = "") {
        return StubReply::json(DemoService::reply(true, message, std::move(data)));
    }
    bool signedIn(const LoggedRequest& r) const { return service.hasAccount(r.header("api_token")); }
    // The sums lent are the desk's own; only the cash moves on the account.
    void adjust(const std::string& token, const Decimal& available) {
        auto a = service.account(token);
        a.availableMoney = (Decimal::parse(a.availableMoney) + available).toString(2);
        service.addAccount(a);
    }
    Decimal spendable(const std::string& token) const { return DemoService::spendable(service.account(token)); }
    Loan* find(const std::string& token, const std::string& id) {
        for (auto& l : loans[token])
            if (l.id == id) return &l;
        return nullptr;
    }

    // A loan waiting for its money runs once a recharge tied to it has
    // brought margin and interest (in whole yuan, as the payment screen asks
    // for them): the interest is taken, the loan is lent.
    void fund(const std::string& token) {
        const auto user = service.users().userWithToken(token);
        if (!user) return;
        for (auto& l : loans[token]) {
            if (l.status != 0) continue;
            for (const auto& c : user->recharges) {
                if (c.loanId != l.id || c.status != 1 || Decimal::parse(c.amount) < (l.margin + l.totalFee).floor(0))
                    continue;
                l.status = 1;
                l.borrowAt = nowMs();
                adjust(token, l.borrowMoney - l.totalFee);
                break;
            }
        }
    }

    kit::Json summary(const std::string& token) {
        fund(token);
        // A loan still waiting for its money is listed but has lent nothing yet.
        Decimal borrowed, margins;
        kit::Json rows = kit::Json::array();
        for (const auto& l : loans[token]) {
            if (finished(l) || l.status == kCancelled) continue;
            if (l.status != 0) {
                borrowed += l.borrowMoney;
                margins += l.margin;
            }
            rows.push_back(recordOf(l));
        }
        return {{"renewApplyAheadDays", "3"},           {"totalBorrowMoney", borrowed.toString(2)},
                {"totalLoanCount", std::to_string(rows.size())}, {"totalMargin", margins.toString(2)},
                {"hasLoan", !rows.empty()},             {"loans", rows}};
    }

    // Each loan answers on its own paths once it exists.
    void routeLoan(const std::string& token, const std::string& id) {
        server.route("GET", "loans/" + id, [this, token, id](const LoggedRequest&) {
            std::lock_guard lock(mutex);
            fund(token);
            Loan* l = find(token, id);
            return l ? ok(recordOf(*l)) : refuse("没有这笔配资");
        });
        server.route("PUT", "loans/" + id, [this, token, id](const LoggedRequest&) {
            std::lock_guard lock(mutex);
            Loan* l = find(token, id);
            if (!l || l->status != 0) return refuse("这笔配资不能取消");
            l->status = kCancelled;
            return ok(nullptr, "已取消");
        });
        server.route("GET", "loans/" + id + "/repayment", [this, token, id](const LoggedRequest&) {
            std::lock_guard lock(mutex);
            Loan* l = find(token, id);
            if (!l) return refuse("没有这笔配资");
            const bool repaid = l->status == 4 || l->status == 9;
            return ok({{"waitRepaymentMoney", repaid ? "0.00" : owedOf(*l).toString(2)},
                       {"borrowMoney", l->borrowMoney.toString(2)},
                       {"actualRepaymentMoney", repaid ? l->borrowMoney.toString(2) : "0.00"},
                       {"accumulatedPenaltyInterest", penaltyOf(*l).toString(2)}});
        });
        server.route("PUT", "loans/" + id + "/repayment", [this, token, id](const LoggedRequest&) {
            std::lock_guard lock(mutex);
            Loan* l = find(token, id);
            if (!l || !lent(*l)) return refuse("这笔配资不能还款");
            const Decimal owed = owedOf(*l);
            const Decimal available = spendable(token);
            if (available < owed) {
                kit::Json r = DemoService::reply(false, "可用余额不足");
                r["code"] = 30009;
                r["data"] = {{"tip", "可用余额不足~本次还款需" + owed.toString(2) + "元~请充值后再还款"},
                             {"needRechargeMoney", (owed - available).toString(2)}};
                return StubReply::json(r);
            }
            adjust(token, -owed);
            l->status = l->status == 8 ? 9 : 4;
            return ok(nullptr, "还款成功");
        });
        server.route("GET", "loans/" + id + "/renew_loan", [this, token, id](const LoggedRequest&) {
            std::lock_guard lock(mutex);
            Loan* l = find(token, id);
            if (!l || !renewable(*l)) return refuse("这笔配资不能续借");
            return ok({{"availableMoney", spendable(token).toString(2)},
                       {"interest", (l->borrowMoney * l->rate).floor(2).toString(2)},
                       {"months", "1,2,3"}});
        });
        server.route("POST", "loans/" + id + "/renew_loan", [this, token, id](const LoggedRequest& r) {
            std::lock_guard lock(mutex);
            Loan* l = find(token, id);
            if (!l || !renewable(*l)) return refuse("续约请提前3天以上进行申请");
            const int months = static_cast<int>(std::clamp(kit::integerValue(r.param("deadline")), 1LL, 12LL));
            const Decimal interest = interestOf(l->borrowMoney, l->rate, months);
            const Decimal available = spendable(token);
            if (available < interest) {
                kit::Json reply = DemoService::reply(false, "可用余额不足");
                reply["code"] = 30004;
                reply["data"] = {{"diffMoney", (interest - available).toString(2)}};
                return StubReply::json(reply);
            }
            adjust(token, -interest);
            l->status = 5;
            l->months += months;
            l->totalFee += interest;
            return ok({{"tips", {"续借申请已提交，利息" + interest.toString(2) + "元已从可用余额中扣除",
                                 "续借期限" + std::to_string(months) + "个月，到期日顺延",
                                 "审核通过后将以短信通知您"}}},
                      "续借申请已提交");
        });
    }

    // Lent and not yet repaid: trading or overdue.
    static bool lent(const Loan& l) {
        return l.status == 1 || l.status == 2 || l.status == 3 || l.status == 6 || l.status == 7 || l.status == 8 ||
               l.status == 10;
    }
    // A trading loan three days or more before it is due.
    static bool renewable(const Loan& l) {
        const bool trading = l.status == 2 || l.status == 3 || l.status == 6 || l.status == 7 || l.status == 10;
        return trading && (dueOf(l) - nowMs()) / kDayMs >= 3;
    }

    // A showcase account's loans, one in each state a card shows: trading,
    // renewal applied for, overdue, raising, and waiting for its money.
    void furnish(const std::string& token) {
        struct Seed {
            int status, months, daysAgo;
            const char *margin, *borrowed;
        };
        const Seed seeds[] = {{3, 3, 20, "10000", "30000"}, {5, 1, 28, "5000", "20000"},
                              {8, 1, 33, "5000", "10000"},  {1, 1, 0, "2000", "8000"},
                              {0, 2, 0, "2000", "6000"},    {2, 1, 26, "4000", "12000"},
                              {6, 1, 28, "3000", "9000"},   {4, 1, 40, "2000", "4000"},
                              {kCancelled, 1, 5, "2000", "6000"}};
        for (const auto& seed : seeds) {
            Loan l;
            l.id = std::to_string(++next);
            l.status = seed.status;
            l.months = seed.months;
            l.borrowAt = nowMs() - seed.daysAgo * kDayMs;
            l.margin = Decimal::parse(seed.margin);
            l.borrowMoney = Decimal::parse(seed.borrowed);
            l.rate = Decimal::parse("0.015");
            l.totalFee = l.type == 1 ? depositInterestOf(l.borrowMoney, l.rate, l.months)
                                     : interestOf(l.borrowMoney, l.rate, l.months);
            loans[token].push_back(l);
            routeLoan(token, l.id);
        }
        furnishHistory(token);
    }

    // Finished loans for the history, repaid on time (9) or early (4), a few pages' worth.
    void furnishHistory(const std::string& token) {
        const char* const sums[] = {"8000", "20000", "12000", "50000", "6000", "30000", "16000"};
        for (int i = 0; i < 14; ++i) {
            Loan l;
            l.id = std::to_string(++next);
            l.type = 1 + i % 3;
            l.status = i % 3 == 1 ? 4 : 9;
            l.months = 1 + i % 3;
            l.borrowAt = nowMs() - (40 + 35 * i) * kDayMs;
            l.borrowMoney = Decimal::parse(sums[i % 7]);
            l.margin = (l.borrowMoney * Decimal::parse("0.25")).floor(2);
            l.rate = Decimal::parse("0.015");
            l.totalFee = l.type == 1 ? depositInterestOf(l.borrowMoney, l.rate, l.months)
                                     : interestOf(l.borrowMoney, l.rate, l.months);
            loans[token].push_back(l);
            routeLoan(token, l.id);
        }
    }

    // What the user holds; a showcase account is given its loans at its first look.
    kit::Json book(const std::string& token) {
        if (service.showcase() && furnished.insert(token).second) furnish(token);
        return summary(token);
    }

    StubReply terms(const LoggedRequest& r, bool smart) {
        if (!signedIn(r)) return refuse("请先登录");
        const auto a = service.account(r.header("api_token"));
        if (a.userAccountStatus != "0") return refuse("账户风险中", 30012);
        if (!smart)
            return ok({{"warnLimit", "0.7"}, {"closeLimit", "0.6"}, {"freeInterestTip", "首月免息，次月起按月计息"},
                       {"maxRechargeLoanBorrowMoney", "1000000"}, {"minRechargeLoanMargin", "2000"},
                       {"months", "1,2,3"}, {"levers", leverTiers()}});
        const Decimal max = (DemoService::spendable(a) * Decimal(3)).floor(0);
        return ok({{"warnLimit", "0.7"}, {"closeLimit", "0.6"}, {"monthRate", "0.016"},
                   {"maxSmartLoanMoney", max.toString()}, {"minSmartLoanMoney", "2000"}, {"months", "1,2,3"}});
    }

    StubReply create(const LoggedRequest& r, bool smart) {
        if (!signedIn(r)) return refuse("请先登录");
        const std::string token = r.header("api_token");
        Loan l;
        l.id = std::to_string(++next);
        l.months = std::max(1LL, kit::integerValue(r.param("deadline")));
        l.borrowAt = nowMs();
        if (smart) {
            l.type = 2;
            l.status = 1;
            l.borrowMoney = Decimal::parse(r.param("borrowMoney"));
            l.rate = Decimal::parse("0.016");
            if (l.borrowMoney < Decimal(2000)) return refuse("增配金额不能低于2000元");
        } else {
            const int lever = static_cast<int>(kit::integerValue(r.param("lever")));
            l.margin = Decimal::parse(r.param("principal"));
            if (lever < 1 || lever > 4 || l.margin < Decimal(2000)) return refuse("配资参数不正确");
            l.borrowMoney = l.margin * Decimal(lever);
            l.rate = tierRate(l.margin, lever);
        }
        l.totalFee = smart ? interestOf(l.borrowMoney, l.rate, l.months)
                           : depositInterestOf(l.borrowMoney, l.rate, l.months);
        if (smart) adjust(token, l.borrowMoney - l.totalFee);
        kit::Json loan = {{"id", l.id},
                          {"deadLine", std::to_string(l.months)},
                          {"margin", l.margin.toString(2)},
                          {"totalFee", l.totalFee.toString(2)},
                          {"loanMoney", l.borrowMoney.toString(2)},
                          {"loanTime", std::to_string(l.borrowAt)}};
        loans[token].push_back(l);
        routeLoan(token, l.id);
        return ok({{"loan", loan}, {"maxLoanMonths", "3"}}, smart ? "增配成功" : "");
    }

    StubReply interest(const LoggedRequest& r) {
        const int months = std::max(1LL, kit::integerValue(r.queryValue("deadline")));
        if (r.queryValue("type") == "2") {
            // Added financing has no free month.
            const Decimal borrowed = Decimal::parse(r.queryValue("borrowMoney"));
            return ok({{"interest", interestOf(borrowed, Decimal::parse("0.016"), months).toString(2)},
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

DemoLoanBook registerDemoLoans(StubServer& server, DemoService& service) {
    auto desk = std::make_shared<Desk>(server, service);
    // An answer under the desk's lock; `signedIn` ones refuse a request without a known token.
    auto locked = [desk](auto answer) {
        return [desk, answer](const LoggedRequest& r) {
            std::lock_guard lock(desk->mutex);
            return answer(r);
        };
    };
    auto signedIn = [desk, locked](auto answer) {
        return locked([desk, answer](const LoggedRequest& r) {
            return desk->signedIn(r) ? answer(r, r.header("api_token")) : Desk::refuse("请先登录");
        });
    };
    server.route("GET", "loans/recharge_loan", locked([desk](const LoggedRequest& r) { return desk->terms(r, false); }));
    server.route("GET", "loans/smart_loan", locked([desk](const LoggedRequest& r) { return desk->terms(r, true); }));
    server.route("POST", "loans/recharge_loan", locked([desk](const LoggedRequest& r) { return desk->create(r, false); }));
    server.route("POST", "loans/smart_loan", locked([desk](const LoggedRequest& r) { return desk->create(r, true); }));
    for (const char* path : {"loans/1/interest", "loans/2/interest"})
        server.route("GET", path, [desk](const LoggedRequest& r) { return desk->interest(r); });
    server.route("GET", "loans", signedIn([desk](const LoggedRequest&, const std::string& token) {
        return Desk::ok(desk->book(token));
    }));
    server.route("GET", "loans/olds", signedIn([desk](const LoggedRequest&, const std::string& token) {
        kit::Json rows = kit::Json::array();
        for (const auto& l : desk->loans[token])
            if (finished(l)) rows.push_back(recordOf(l));
        return Desk::ok({{"loans", rows}});
    }));
    server.route("GET", "warnInfo", signedIn([desk](const LoggedRequest&, const std::string& token) {
        const Decimal borrowed = Decimal::parse(desk->summary(token)["totalBorrowMoney"].get<std::string>());
        return Desk::ok({{"warnLine", (borrowed * Decimal::parse("0.7")).floor(2).toString(2)},
                         {"closeOutLine", (borrowed * Decimal::parse("0.6")).floor(2).toString(2)}});
    }));
    // The public overview grows with every loan the desk has lent.
    server.route("GET", "loanOverview", locked([desk](const LoggedRequest&) {
        Decimal lent = Decimal::parse("386520000");
        for (const auto& [token, list] : desk->loans)
            for (const auto& l : list) lent += l.borrowMoney;
        return Desk::ok({{"loanUserAmount", std::to_string(12860 + desk->loans.size())},
                         {"totalLoanMoney", lent.toString(2)}});
    }));
    server.route("GET", "recentLoans", locked([desk](const LoggedRequest&) {
        kit::Json rows = kit::Json::array();
        for (const auto& [token, list] : desk->loans) {
            const std::string nick = desk->service.account(token).nick;
            for (const auto& l : list)
                rows.push_back({{"nick", nick.empty() ? "新用户" : nick.substr(0, 3) + "**"},
                                {"borrowMoney", l.borrowMoney.toString(2)}, {"image_id", ""}});
        }
        const std::pair<const char*, const char*> others[] = {
            {"张**", "20000.00"}, {"李**", "150000.00"}, {"王**", "8000.00"},   {"赵**", "56000.00"},
            {"陈**", "30000.00"}, {"刘**", "12000.00"},  {"杨**", "240000.00"}, {"黄**", "6000.00"},
            {"周**", "45000.00"}, {"吴**", "18000.00"}};
        for (const auto& [name, money] : others)
            rows.push_back({{"nick", name}, {"borrowMoney", money}, {"image_id", ""}});
        return Desk::ok(rows);
    }));
    return [desk](const std::string& token) {
        std::lock_guard lock(desk->mutex);
        return desk->book(token);
    };
}

}  // namespace standin
