#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoDesks.h"
#include "standin/DemoPrices.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

using kit::Decimal;

// A moment of a trading day the market is held at.
constexpr long long kNoon = 1797048000000LL;

// The demo service over loopback, asked as the application asks it.
class DemoDesks : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    standin::StubServer server;
    standin::DemoService demo{server};

    void SetUp() override {
        standin::DemoService::Account a;
        a.token = "tok";
        a.nick = "小明";
        a.availableMoney = "50000.00";
        demo.addAccount(a);
    }
    // The account made as the window makes one for that number, with its day up to noon.
    void furnish(const std::string& cell) {
        standin::DemoService::Account a = demo.account("tok");
        a.cell = cell;
        standin::DemoService::furnish(a, kNoon);
        demo.setMarketTime(kNoon);
        demo.addAccount(a);
    }
    kit::Json ask(const std::string& method, const std::string& path, kit::Json params = kit::Json::object()) {
        kit::Json got;
        client.send({method, server.url(path), {{"api_token", "tok"}}, std::move(params)},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    }
    // The order of that number among those the user may cancel, or null.
    kit::Json pendingOrder(const std::string& no) {
        const kit::Json list = ask("GET", "callBackPage");
        for (const auto& o : list["data"])
            if (o["entrustNo"] == no) return o;
        return nullptr;
    }
};

TEST_F(DemoDesks, ALoanOnADepositFollowsItsTierAndArithmetic) {
    const kit::Json terms = ask("GET", "loans/recharge_loan");
    ASSERT_EQ(terms["success"], true);
    EXPECT_EQ(terms["data"]["months"], "1,2,3");
    EXPECT_EQ(terms["data"]["levers"].size(), 3u);

    // 2000 at 3: 8000 in all, the first tier's 1.7 % a month on the 6000 lent,
    // 102.00 a month; the first month is free, as the terms' tip says.
    EXPECT_EQ(terms["data"]["freeInterestTip"], "首月免息，次月起按月计息");
    struct Quote {
        int months;
        const char* interest;
    };
    for (const Quote& q : {Quote{1, "0.00"}, Quote{2, "102.00"}, Quote{3, "204.00"}}) {
        SCOPED_TRACE(q.months);
        const kit::Json quote =
            ask("GET", "loans/1/interest?type=1&lever=3&principal=2000&deadline=" + std::to_string(q.months));
        EXPECT_EQ(quote["data"]["interest"], q.interest);
        EXPECT_EQ(quote["data"]["freeTotalFee"], "102.00");
    }
    // Added financing has no free month.
    const kit::Json smart = ask("GET", "loans/2/interest?type=2&borrowMoney=10000&deadline=1")["data"];
    EXPECT_EQ(smart["interest"], "160.00");
    EXPECT_EQ(smart["freeTotalFee"], "0");
    const kit::Json made = ask("POST", "loans/recharge_loan", {{"principal", "2000"}, {"lever", "3"}, {"deadline", "2"}});
    ASSERT_EQ(made["success"], true) << made.dump();
    const std::string id = made["data"]["loan"]["id"];
    EXPECT_EQ(made["data"]["loan"]["loanMoney"], "6000.00");
    EXPECT_EQ(made["data"]["loan"]["totalFee"], "102.00");

    // Listed while it waits for its money, but nothing is lent yet.
    const kit::Json list = ask("GET", "loans?status=0,1,3,5,6,7,8");
    EXPECT_EQ(list["data"]["totalLoanCount"], "1");
    EXPECT_EQ(list["data"]["totalBorrowMoney"], "0.00");
    EXPECT_EQ(ask("GET", "loans/" + id)["data"]["status"], "0");
    EXPECT_EQ(ask("GET", "warnInfo")["data"]["warnLine"], "0.00");

    EXPECT_EQ(ask("PUT", "loans/" + id)["success"], true);  // still waiting for its money: cancelled
    EXPECT_EQ(ask("GET", "loans?status=0,1,3,5,6,7,8")["data"]["totalLoanCount"], "0");
    EXPECT_EQ(ask("GET", "loanOverview")["success"], true);
    EXPECT_FALSE(ask("GET", "recentLoans")["data"].empty());
}

// A person trying the window first sees loans in every state a card shows.
TEST_F(DemoDesks, AShowcaseAccountHasLoansInSeveralStatesOnce) {
    struct Case {
        bool showcase;
        std::vector<std::string> statuses;
        const char* borrowed;
    };
    const Case cases[] = {
        {false, {}, "0.00"},
        {true, {"3", "5", "8", "1", "0", "2", "6"}, "89000.00"},  // the one waiting for its money lent nothing
        {true, {"3", "5", "8", "1", "0", "2", "6"}, "89000.00"},  // asked again: not a second set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.showcase);
        demo.setShowcase(c.showcase);
        const kit::Json data = ask("GET", "loans?status=0,1,3,5,6,7,8")["data"];
        std::vector<std::string> statuses;
        for (const auto& l : data["loans"]) statuses.push_back(l["status"].get<std::string>());
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(data["totalBorrowMoney"], c.borrowed);
    }
}

// What a showcase loan allows: by its status and the days it has left.
TEST_F(DemoDesks, LoansAreRenewedRepaidAndCancelledOnlyWhereTheirStatusAllows) {
    demo.setShowcase(true);
    std::map<std::string, std::string> ids;  // by status
    const kit::Json list = ask("GET", "loans");
    for (const auto& l : list["data"]["loans"]) ids[l["status"]] = l["id"];
    ASSERT_EQ(ids.size(), 7u);
    struct Case {
        const char* status;
        bool renew;   // 3 days or more left while trading
        bool repay;
        bool cancel;  // only while waiting for its money
    };
    const Case cases[] = {{"0", false, false, true}, {"1", false, true, false}, {"2", true, true, false},
                          {"3", true, true, false},  {"5", false, false, false}, {"6", false, true, false},
                          {"8", false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::string id = ids[c.status];
        EXPECT_EQ(ask("GET", "loans/" + id + "/renew_loan")["success"], c.renew);
        EXPECT_EQ(ask("GET", "loans/" + id)["data"]["status"], c.status);
    }
    // The renewal takes a month's interest from the balance and marks the loan.
    const kit::Json renewed = ask("POST", "loans/" + ids["3"] + "/renew_loan", {{"deadline", "1"}});
    EXPECT_EQ(renewed["success"], true) << renewed.dump();
    EXPECT_EQ(renewed["data"]["tips"].size(), 3u);
    EXPECT_EQ(ask("GET", "loans/" + ids["3"])["data"]["status"], "5");
    EXPECT_EQ(demo.account("tok").availableMoney, "49550.00");  // 30000 x 1.5%
    // Cancelled, the waiting loan leaves the list.
    EXPECT_EQ(ask("PUT", "loans/" + ids["0"])["success"], true);
    EXPECT_EQ(ask("GET", "loans/" + ids["0"])["data"]["status"], "11");
    EXPECT_EQ(ask("PUT", "loans/" + ids["2"])["success"], false);
    // The overdue loan owes a penalty; what the balance cannot cover is named.
    const kit::Json owed = ask("GET", "loans/" + ids["8"] + "/repayment")["data"];
    EXPECT_GT(Decimal::parse(owed["accumulatedPenaltyInterest"].get<std::string>()), Decimal());
    demo.addAccount([&] {
        auto a = demo.account("tok");
        a.availableMoney = "100.00";
        return a;
    }());
    const kit::Json shortfall = ask("PUT", "loans/" + ids["8"] + "/repayment");
    EXPECT_EQ(shortfall["code"], 30009);
    EXPECT_EQ(Decimal::parse(shortfall["data"]["needRechargeMoney"].get<std::string>()),
              Decimal::parse(owed["waitRepaymentMoney"].get<std::string>()) - Decimal(100));
    EXPECT_EQ(ask("POST", "loans/" + ids["2"] + "/renew_loan", {{"deadline", "1"}})["code"], 30004);
}

// A new loan follows the standing the home screen shows: an account under its
// warning or close-out line, by its figures or as stated, is told to add
// margin (30012 on the terms) and given no loan.
TEST_F(DemoDesks, NewLoansFollowTheAccountsStanding) {
    demo.setShowcase(true);
    const struct {
        const char* cell;
        const char* stated;
        bool lends;
    } cases[] = {{"13812345678", "0", true},  {"13800000001", "0", false}, {"13800000002", "0", false},
                 {"13812345678", "1", false}, {"13812345678", "2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " " + c.stated);
        standin::DemoService::Account fresh;
        fresh.token = "tok";
        fresh.cell = c.cell;
        standin::DemoService::furnish(fresh, kNoon);
        fresh.userAccountStatus = c.stated;
        demo.setMarketTime(kNoon);
        demo.addAccount(fresh);
        EXPECT_EQ(ask("GET", "userIndex")["data"]["userAccountStatus"] == "0", c.lends);
        for (const char* product : {"loans/recharge_loan", "loans/smart_loan"}) {
            SCOPED_TRACE(product);
            const kit::Json terms = ask("GET", product);
            EXPECT_EQ(terms["success"], c.lends);
            if (!c.lends) {
                EXPECT_EQ(terms["code"], 30012);
            }
        }
        const std::size_t loans = demo.account("tok").loans.size();
        const kit::Json deposit = ask("POST", "loans/recharge_loan", {{"principal", "2000"}, {"lever", "3"}, {"deadline", "1"}});
        const kit::Json smart = ask("POST", "loans/smart_loan", {{"borrowMoney", "2000"}, {"deadline", "1"}});
        EXPECT_EQ(deposit["success"], c.lends);
        EXPECT_EQ(smart["success"], c.lends);
        if (!c.lends) {
            EXPECT_EQ(deposit["message"], "您的账户需要补充保证金才能配资");
            EXPECT_EQ(demo.account("tok").loans.size(), loans);
        }
    }
}

// Added financing puts a quarter of itself as margin, as its form says
// ("增配金额的1/4将作为保证金"): the margin in all grows with it.
TEST_F(DemoDesks, AddedFinancingPutsAQuarterOfItselfAsMargin) {
    const kit::Json made = ask("POST", "loans/smart_loan", {{"borrowMoney", "8000"}, {"deadline", "1"}});
    ASSERT_EQ(made["success"], true) << made.dump();
    EXPECT_EQ(made["data"]["loan"]["margin"], "2000.00");
    const kit::Json summary = ask("GET", "loans")["data"];
    EXPECT_EQ(summary["totalBorrowMoney"], "8000.00");
    EXPECT_EQ(summary["totalMargin"], "2000.00");
    EXPECT_EQ(ask("GET", "loans/" + made["data"]["loan"]["id"].get<std::string>())["data"]["margin"], "2000.00");
}

// --- added financing's bounds ---------------------------------------------------------------

// The account's own money, from its figures: everything it holds less what it borrowed.
Decimal ownMoney(const standin::DemoService::Figures& f) { return f.total - f.borrowed; }

standin::DemoService::Loan lentLoan(const char* margin, const char* borrowed) {
    standin::DemoService::Loan l;
    l.id = "900";
    l.status = 3;
    l.months = 3;
    l.borrowAt = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    l.margin = Decimal::parse(margin);
    l.borrowMoney = Decimal::parse(borrowed);
    l.rate = Decimal::parse("0.015");
    return l;
}

// The offer is four times the money the account owns beyond the margin its
// loans hold, less the longest period's interest (3 months at 1.6 %, so
// 4 x own / 1.192): money borrowed, money a loan holds, and money held for
// withdrawals are not lent on.
TEST_F(DemoDesks, AddedFinancingOffersFourTimesTheAccountsOwnMoneyItsLoansDoNotHold) {
    struct Case {
        const char* what;
        const char* cash;
        const char* frozen;
        const char* stockValue;
        const char* borrowedElsewhere;
        std::vector<standin::DemoService::Loan> loans;
        const char* offer;
    };
    const Case cases[] = {
        {"cash of its own", "50000.00", "0.00", "0.00", "0.00", {}, "167785"},
        {"cash and shares", "20000.00", "0.00", "30000.00", "0.00", {}, "167785"},
        {"money borrowed is not its own", "250000.00", "0.00", "0.00", "200000.00", {}, "167785"},
        {"in withdrawal review", "50000.00", "10000.00", "0.00", "0.00", {}, "167785"},
        {"a loan holds its margin", "90000.00", "0.00", "0.00", "0.00", {lentLoan("10000", "40000")}, "134228"},
        {"loans hold all of it", "50000.00", "0.00", "0.00", "0.00", {lentLoan("10000", "40000")}, "0"},
        {"less than its loans hold", "45000.00", "0.00", "0.00", "0.00", {lentLoan("10000", "40000")}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        standin::DemoService::Account a = demo.account("tok");
        a.availableMoney = c.cash;
        a.frozenMoney = c.frozen;
        a.stockValue = c.stockValue;
        a.borrowMoney = c.borrowedElsewhere;
        a.loans = c.loans;
        demo.addAccount(a);
        const kit::Json terms = ask("GET", "loans/smart_loan");
        ASSERT_EQ(terms["success"], true) << terms.dump();
        EXPECT_EQ(terms["data"]["maxSmartLoanMoney"], c.offer);
        EXPECT_EQ(terms["data"]["minSmartLoanMoney"], "2000");
    }
}

// Loans taken one after the other at the offered maximum, for the shortest and
// the longest period: each offer is lower than the one before, and the sums
// lent never pass four times the account's own money. (Three times the cash,
// counting what was lent, reached 74,933,309.00 in six loans on 50,000.)
TEST_F(DemoDesks, AChainOfAddedFinancingAtTheOfferStaysWithinFourTimesTheAccountsOwnMoney) {
    for (const char* months : {"1", "3"}) {
        SCOPED_TRACE(months);
        standin::DemoService::Account a = demo.account("tok");
        a.availableMoney = "50000.00";
        a.loans.clear();
        demo.addAccount(a);
        long long previous = 0;
        int made = 0;
        for (;;) {
            const long long offer = kit::integerValue(ask("GET", "loans/smart_loan")["data"]["maxSmartLoanMoney"]);
            if (made > 0) {
                EXPECT_LT(offer, previous);
            }
            if (offer < 2000 || made == 10) break;
            const kit::Json loan =
                ask("POST", "loans/smart_loan", {{"borrowMoney", std::to_string(offer)}, {"deadline", months}});
            ASSERT_EQ(loan["success"], true) << loan.dump();
            ++made;
            previous = offer;
            const auto f = demo.figures("tok");
            EXPECT_LE(f.borrowed, ownMoney(f) * Decimal(4)) << f.borrowed.toString() << " on " << ownMoney(f).toString();
        }
        EXPECT_GE(made, 1);
        EXPECT_LT(made, 10);
        // Nothing is left to add: the smallest amount is refused with the form's own words.
        const kit::Json refused = ask("POST", "loans/smart_loan", {{"borrowMoney", "2000"}, {"deadline", months}});
        EXPECT_EQ(refused["success"], false);
        EXPECT_EQ(refused["message"], "当前可增配金额不足2000，无法使用智能增配");
    }
}

// What the desk does not offer is refused with a message the form shows, and
// nothing moves: more than the offer (as a form opened before the money went
// elsewhere sends it), a fraction, what is not an amount, a period not offered
// (none but a whole number of months).
TEST_F(DemoDesks, AddedFinancingRefusesWhatItDoesNotOffer) {
    struct Case {
        const char* amount;
        const char* months;
        const char* message;  // "": made
    };
    const char* above = "当前最多可增配167,785.00元，请重新输入";
    const Case cases[] = {
        {"167786", "1", above},
        {"1000000000", "1", above},
        {"1e9", "1", "请输入正确的增配金额"},
        {"2000.5", "1", "增配金额须为整数，请重新输入"},
        {"abc", "1", "请输入正确的增配金额"},
        {"", "1", "请输入正确的增配金额"},
        {"-3000", "1", "请输入正确的增配金额"},
        {"3000.", "1", "请输入正确的增配金额"},
        {"1999", "1", "增配金额不能低于2000元"},
        {"3000", "4", "配资参数不正确"},
        {"3000", "0", "配资参数不正确"},
        {"3000", "1.5", "配资参数不正确"},
        {"3000", "-1", "配资参数不正确"},
        {"3000", "", "配资参数不正确"},
        {"3000", "2个月", "配资参数不正确"},
        {"167785", "3", ""},
        {"2000.00", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " for " + c.months);
        standin::DemoService::Account a = demo.account("tok");
        a.availableMoney = "50000.00";
        a.loans.clear();
        demo.addAccount(a);
        const kit::Json reply = ask("POST", "loans/smart_loan", {{"borrowMoney", c.amount}, {"deadline", c.months}});
        EXPECT_EQ(reply["success"], !*c.message) << reply.dump();
        if (*c.message) {
            EXPECT_EQ(reply["message"], c.message);
            EXPECT_TRUE(demo.account("tok").loans.empty());
            EXPECT_EQ(demo.account("tok").availableMoney, "50000.00");
        }
    }
}

// The window's tries, one after the other on about 50,000 of its own: the
// first is within the offer, which then falls, and the larger ones are refused.
TEST_F(DemoDesks, EachAddedFinancingLowersTheNextOffer) {
    struct Try {
        const char* amount;
        const char* message;  // "": made
        const char* offerAfter;
    };
    const Try tries[] = {
        {"60000", "", "114228"},
        {"200000", "当前最多可增配114,228.00元，请重新输入", "114228"},
        {"700000", "当前最多可增配114,228.00元，请重新输入", "114228"},
        {"2500000", "当前最多可增配114,228.00元，请重新输入", "114228"},
    };
    for (const auto& t : tries) {
        SCOPED_TRACE(t.amount);
        const kit::Json reply = ask("POST", "loans/smart_loan", {{"borrowMoney", t.amount}, {"deadline", "1"}});
        EXPECT_EQ(reply["success"], !*t.message) << reply.dump();
        if (*t.message) {
            EXPECT_EQ(reply["message"], t.message);
        }
        EXPECT_EQ(ask("GET", "loans/smart_loan")["data"]["maxSmartLoanMoney"], t.offerAfter);
    }
    const auto f = demo.figures("tok");
    EXPECT_EQ(f.borrowed.toString(2), "60000.00");
    EXPECT_EQ(f.margin.toString(2), "15000.00");
}

// The agreement page, fetched as the web page fetches it (with the user's token, or without).
kit::HttpResponse pageOf(kit::RunLoop& loop, kit::HttpClient& client, const standin::StubServer& server,
                         const std::string& path, const std::string& token = "tok") {
    kit::HttpResponse got;
    kit::HttpHeaders headers;
    if (!token.empty()) headers.emplace_back("api_token", token);
    client.send({"GET", server.url(path), headers, kit::Json::object()}, [&](const kit::HttpResponse& r) { got = r; });
    EXPECT_TRUE(loop.runUntilIdle());
    return got;
}

// The terms an agreement page lists, "名称：值" each.
std::vector<std::string> agreedTerms(const std::string& page) {
    std::vector<std::string> terms;
    const std::size_t list = page.find("<ul>");
    for (std::size_t at = page.find("<li>", list); at != std::string::npos && list != std::string::npos;
         at = page.find("<li>", at + 4)) {
        const std::size_t end = page.find("</li>", at);
        if (end == std::string::npos) break;
        terms.push_back(page.substr(at + 4, end - at - 4));
        if (page.compare(end + 5, 5, "</ul>") == 0) break;
    }
    return terms;
}

// Each loan's agreement is served to the page its holder opens (the page
// carries the token); without the holder's token, or for a loan the user does
// not hold, there is none.
TEST_F(DemoDesks, EveryLoanHasItsAgreementForItsHolderAlone) {
    demo.setShowcase(true);
    const kit::Json list = ask("GET", "loans");
    ASSERT_FALSE(list["data"]["loans"].empty());
    for (const auto& l : list["data"]["loans"]) {
        const std::string id = l["id"];
        const kit::HttpResponse got = pageOf(loop, client, server, "loans/" + id + "/protocol_id");
        EXPECT_EQ(got.status, 200) << id;
        EXPECT_NE(got.body.find("委托操盘协议"), std::string::npos) << id;
        const auto terms = agreedTerms(got.body);
        ASSERT_EQ(terms.size(), 4u) << id;
        EXPECT_EQ(terms[0], "配资金额：" + Decimal::parse(l["borrowMoney"].get<std::string>()).groupedText(2) + "元");
        EXPECT_EQ(terms[3].find("期限："), 0u);
        EXPECT_EQ(terms[3].rfind("个月"), terms[3].size() - std::string("个月").size());
        for (const char* stranger : {"", "someone-else"})
            EXPECT_EQ(pageOf(loop, client, server, "loans/" + id + "/protocol_id", stranger).status, 404) << id;
    }
    EXPECT_EQ(pageOf(loop, client, server, "loans/9999/protocol_id").status, 404);
}

// One loan, one agreement: the page opened before signing (by the terms the
// form sends), from the loan's detail and for its renewal lists the same terms,
// each with its unit.
TEST_F(DemoDesks, TheAgreementListsTheSameTermsWhereverItIsOpened) {
    struct Case {
        const char* product;
        kit::Json params;
        const char* beforeSigning;
        std::vector<std::string> terms;
    };
    const Case cases[] = {
        {"loans/recharge_loan",
         {{"principal", "5000"}, {"lever", "4"}, {"deadline", "2"}},
         "loans/1/protocol_type?principal=5000&lever=4&deadline=2",
         {"配资金额：20,000.00元", "保证金：5,000.00元", "月利率：1.7%", "期限：2个月"}},
        {"loans/smart_loan",
         {{"borrowMoney", "8000"}, {"deadline", "3"}},
         "loans/2/protocol_type?borrowMoney=8000&deadline=3",
         {"配资金额：8,000.00元", "保证金：2,000.00元", "月利率：1.6%", "期限：3个月"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        const kit::HttpResponse before = pageOf(loop, client, server, c.beforeSigning);
        ASSERT_EQ(before.status, 200);
        EXPECT_EQ(agreedTerms(before.body), c.terms);
        const kit::Json made = ask("POST", c.product, c.params);
        ASSERT_EQ(made["success"], true) << made.dump();
        const std::string id = made["data"]["loan"]["id"];
        for (const std::string& path : {"loans/" + id + "/protocol_id", "loans/3/protocol_type?id=" + id}) {
            SCOPED_TRACE(path);
            const kit::HttpResponse after = pageOf(loop, client, server, path);
            ASSERT_EQ(after.status, 200);
            EXPECT_EQ(agreedTerms(after.body), c.terms);
        }
    }
    // Terms the desk does not offer, and a loan the user does not hold, have no agreement.
    for (const char* path : {"loans/1/protocol_type?principal=5000&lever=9&deadline=2",
                             "loans/1/protocol_type?principal=abc&lever=4&deadline=2",
                             "loans/2/protocol_type?borrowMoney=8000&deadline=",
                             "loans/2/protocol_type?borrowMoney=1e9&deadline=1", "loans/3/protocol_type?id=9999"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(pageOf(loop, client, server, path).status, 404);
    }
}

// The days left are those of the calendar: the card's "剩余" agrees with its date.
TEST(DemoLoanDays, AreCountedByTheCalendar) {
    auto at = [](int day, int hour, int minute) {  // December 2025, Shanghai time (the tests' zone)
        std::tm t{};
        t.tm_year = 125;
        t.tm_mon = 11;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&t)) * 1000;
    };
    struct Case {
        long long due, now, days;
    };
    const Case cases[] = {
        {at(17, 1, 0), at(15, 23, 0), 2},    // 26 hours, two dates ahead
        {at(17, 23, 0), at(15, 1, 0), 2},    // 70 hours
        {at(16, 0, 1), at(15, 23, 59), 1},   // two minutes, tomorrow
        {at(15, 23, 0), at(15, 1, 0), 0},    // today
        {at(14, 12, 0), at(15, 9, 0), -1},   // yesterday: overdue
    };
    for (const auto& c : cases) EXPECT_EQ(standin::demoDaysLeft(c.due, c.now), c.days) << c.due << " " << c.now;
}

// A loan raising money trades five minutes after it was lent; one still lent after its due date is overdue.
TEST_F(DemoDesks, ALoanMovesOnWithTime) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    const long long now = duration_cast<milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    constexpr long long kMinute = 60'000, kDay = 24 * 60 * kMinute;
    struct Case {
        int status;
        long long lentAgo;
        int months;
        const char* becomes;
    };
    const Case cases[] = {
        {1, 4 * kMinute, 1, "1"},   {1, 6 * kMinute, 1, "3"},   {3, 20 * kDay, 1, "3"},  {3, 33 * kDay, 1, "8"},
        {5, 33 * kDay, 1, "8"},     {0, 40 * kDay, 1, "0"},     {9, 40 * kDay, 1, "9"},  {2, 33 * kDay, 2, "2"},
    };
    auto a = demo.account("tok");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        standin::DemoService::Loan l;
        l.id = std::to_string(2001 + i);
        l.status = cases[i].status;
        l.months = cases[i].months;
        l.borrowAt = now - cases[i].lentAgo;
        l.borrowMoney = Decimal(10000);
        a.loans.push_back(l);
    }
    demo.addAccount(a);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ask("GET", "loans/" + std::to_string(2001 + i))["data"]["status"], cases[i].becomes);
    }
}

TEST_F(DemoDesks, ASmartLoanLendsAtOnceAndIsRepaidFromTheBalance) {
    const kit::Json made = ask("POST", "loans/smart_loan", {{"borrowMoney", "10000"}, {"deadline", "1"}});
    ASSERT_EQ(made["success"], true) << made.dump();
    const std::string id = made["data"]["loan"]["id"];
    EXPECT_EQ(demo.account("tok").availableMoney, "59840.00");  // 10000 less 160 interest
    EXPECT_EQ(ask("GET", "loans/" + id + "/repayment")["data"]["waitRepaymentMoney"], "10000.00");
    EXPECT_EQ(ask("PUT", "loans/" + id + "/repayment")["success"], true);
    EXPECT_EQ(demo.account("tok").availableMoney, "49840.00");
    EXPECT_EQ(ask("GET", "loans/olds?status=4,9&page=1")["data"]["loans"].size(), 1u);
}

// 浦发银行 closed yesterday at 9.60: today's band is 8.64 to 10.56. The
// account held 1000 of it before today; what it buys today it sells tomorrow.
TEST_F(DemoDesks, AnOrderDealsOnlyAcrossTheBookAndWithinTheDaysBand) {
    demo.setMarketTime(kNoon);
    auto held = demo.account("tok");
    held.holdings = {{"600000", "浦发银行", 1000, Decimal::parse("9600.00")}};
    demo.addAccount(held);
    const kit::Json book = ask("GET", "timelyInfo/timelyOrderForm?stockCode=600000")["data"];
    const Decimal askPrice = Decimal::parse(book["sellPankou"][0]["price"].get<std::string>());
    const Decimal bidPrice = Decimal::parse(book["buyPankou"][0]["price"].get<std::string>());
    EXPECT_EQ(askPrice - bidPrice, Decimal::parse("0.02"));
    EXPECT_EQ(Decimal::parse(book["match"].get<std::string>()), askPrice - Decimal::parse("0.01"));

    // The first order of a session carries the six-digit trade password.
    const kit::Json first = {{"stockCode", "600000"}, {"entrustShares", "200"}, {"entrustPrice", askPrice.toString(2)}};
    EXPECT_EQ(ask("POST", "entrust/createBuy", first)["code"], 12000);
    kit::Json withPassword = first;
    withPassword["tradePassword"] = "12345";
    EXPECT_EQ(ask("POST", "entrust/createBuy", withPassword)["code"], 12002);
    withPassword["tradePassword"] = "123456";
    ASSERT_EQ(ask("POST", "entrust/createBuy", withPassword)["success"], true);

    struct Case {
        const char* what;
        bool buying;
        Decimal price;
        const char* shares;
        const char* status;  // as today's orders list it; empty when refused
        Decimal dealtAt;
    };
    const Case cases[] = {
        {"a buy above the ask deals at once", true, askPrice + Decimal::parse("0.05"), "300", "8", askPrice + Decimal::parse("0.05")},
        {"a buy under the ask waits", true, bidPrice, "100", "2", Decimal()},
        {"a sell at the bid deals at once", false, bidPrice, "100", "8", bidPrice},
        {"a sell over the bid waits", false, askPrice, "100", "2", Decimal()},
        // 1400 held: 500 bought today, 100 held by the waiting sell.
        {"a sell of more than was held before today and is not on sale", false, bidPrice, "900", "", Decimal()},
        {"a buy over the day's band", true, Decimal::parse("10.57"), "100", "", Decimal()},
        {"a buy at one yuan", true, Decimal::parse("1.00"), "100", "", Decimal()},
        {"a sell under the day's band", false, Decimal::parse("8.63"), "100", "", Decimal()},
        {"a buy at the band's top deals at once", true, Decimal::parse("10.56"), "100", "8", Decimal::parse("10.56")},
        {"a sell at the band's bottom deals at once", false, Decimal::parse("8.64"), "100", "8", Decimal::parse("8.64")},
        {"a price of three decimals", true, askPrice + Decimal::parse("0.001"), "100", "", Decimal()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const kit::Json reply = ask("POST", c.buying ? "entrust/createBuy" : "entrust/createSell",
                                    {{"stockCode", "600000"}, {"entrustShares", c.shares},
                                     {"entrustPrice", c.price.toString()}});
        if (!*c.status) {
            EXPECT_EQ(reply["success"], false);
            if (c.price > Decimal::parse("10.56") || c.price < Decimal::parse("8.64")) {
                EXPECT_EQ(reply["message"], "委托价格超出今日涨跌幅限制，浦发银行今日可委托价格为8.64至10.56元");
            } else if (!c.buying) {
                EXPECT_EQ(reply["message"], "可卖数量不足");
            }
            continue;
        }
        ASSERT_EQ(reply["success"], true) << reply.dump();
        const kit::Json orders = ask("GET", "entrustsToday", {{"page", 0}})["data"];
        const kit::Json& placed = orders.back();
        EXPECT_EQ(placed["id"], reply["data"]["id"]);
        EXPECT_EQ(placed["status"], c.status);
        if (std::string(c.status) == "8") {
            EXPECT_EQ(placed["businessPrice"], c.dealtAt.toString(2));
            EXPECT_EQ(ask("GET", "detailsToday", {{"page", 0}})["data"].back()["businessPrice"], c.dealtAt.toString(2));
        }
    }
    // Bought 200 at the ask, 300 above it and 100 at the band's top; sold 100 at the bid and 100 at the
    // band's bottom; one buy of 100 and one sell of 100 wait.
    const Decimal spent = askPrice * Decimal(200) + (askPrice + Decimal::parse("0.05")) * Decimal(300) +
                          Decimal::parse("1056") - bidPrice * Decimal(100) - Decimal::parse("864");
    const Decimal frozen = bidPrice * Decimal(100);
    EXPECT_EQ(demo.account("tok").availableMoney, (Decimal(50000) - spent).toString(2));
    const kit::Json asset = ask("GET", "userIndex")["data"]["asset"];
    EXPECT_EQ(asset["availableMoney"], (Decimal(50000) - spent - frozen).toString(2));
    EXPECT_EQ(asset["frozenMoney"], frozen.toString(2));
    const kit::Json holding = ask("GET", "holding")["data"][0];
    EXPECT_EQ(holding["shares"], "1400");
    EXPECT_EQ(holding["availableShares"], "700");  // less the 600 bought today and the 100 on sale

    // As the price wanders, the waiting buy deals at its own price once the ask comes down to it.
    long long at = kNoon;
    while (at < kNoon + 6 * 3600 * 1000LL && demo.price("600000") + Decimal::parse("0.01") > bidPrice)
        demo.setMarketTime(at += standin::kDemoPriceStepMs);
    ASSERT_LE(demo.price("600000") + Decimal::parse("0.01"), bidPrice) << "the price never came down";
    EXPECT_EQ(ask("GET", "holding")["data"][0]["shares"], "1500");
    EXPECT_EQ(ask("GET", "holding")["data"][0]["availableShares"], "700");
    EXPECT_EQ(ask("GET", "userIndex")["data"]["asset"]["frozenMoney"], "0.00");
    EXPECT_EQ(demo.account("tok").availableMoney, (Decimal(50000) - spent - frozen).toString(2));
    // The next day everything held may be sold: what was bought is settled, the waiting sell has lapsed.
    demo.setMarketTime(kNoon + 24 * 3600 * 1000LL);
    EXPECT_EQ(ask("GET", "holding")["data"][0]["availableShares"], "1500");
}

// Trading in a suspended stock has stopped: it stays at its previous close and takes no order.
TEST_F(DemoDesks, ASuspendedStockTakesNoOrder) {
    demo.setMarketTime(kNoon);
    for (const char* code : {"600837", "000725"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(standin::demoSuspended(code));
        EXPECT_EQ(standin::demoPrice(code, kNoon), standin::demoPreviousClose(code));
        EXPECT_EQ(standin::demoPrice(code, kNoon + 3600 * 1000LL, 1), standin::demoPreviousClose(code));
        const kit::Json reply = ask("POST", "entrust/createBuy",
                                    {{"stockCode", code}, {"entrustShares", "100"}, {"tradePassword", "123456"},
                                     {"entrustPrice", standin::demoLimitUp(code).toString(2)}});
        EXPECT_EQ(reply["success"], false);
        EXPECT_NE(reply["message"].get<std::string>().find("停牌"), std::string::npos);
    }
    EXPECT_FALSE(standin::demoSuspended("600036"));
}

TEST_F(DemoDesks, MessagesPageByAndKeepReadMarks) {
    const kit::Json first = ask("GET", "msg/list?pageIndex=1&pageSize=10&status=3&source=100");
    EXPECT_EQ(first["data"]["data"].size(), 10u);
    EXPECT_EQ(first["data"]["hasNext"], true);
    const kit::Json last = ask("GET", "msg/list?pageIndex=3&pageSize=10&status=3&source=100");
    EXPECT_EQ(last["data"]["data"].size(), 3u);
    EXPECT_EQ(last["data"]["hasNext"], false);
    const kit::Json activity = ask("GET", "msg/list?pageIndex=2&pageSize=10&status=3&source=200");
    EXPECT_EQ(activity["data"]["data"].size(), 4u);
    EXPECT_EQ(activity["data"]["hasNext"], false);
    // The newest are unread, the older ones read, and the count says so.
    EXPECT_EQ(first["data"]["data"][0]["read"], "0");
    EXPECT_EQ(last["data"]["data"][0]["read"], "1");
    EXPECT_FALSE(last["data"]["data"][0].contains("readAtStart"));

    const long long unread = ask("GET", "msg/count")["data"];
    EXPECT_EQ(unread, 8 + 5);
    const std::string id = first["data"]["data"][0]["id"];
    EXPECT_EQ(ask("PUT", "msg/mark?msgId=" + id)["success"], true);
    EXPECT_EQ(ask("GET", "msg/count")["data"], unread - 1);
    EXPECT_EQ(ask("GET", "msg/list?pageIndex=1&pageSize=10&status=3&source=100")["data"]["data"][0]["read"], "1");
}

// A message's icon follows its kind: every message of one title, in either
// list or pushed, carries the same type.
TEST_F(DemoDesks, EveryMessageOfOneKindHasOneType) {
    std::map<std::string, std::set<std::string>> types;  // by title
    for (const std::string source : {"100", "200"}) {
        for (int page = 1;; ++page) {
            const kit::Json listed = ask("GET", "msg/list?pageIndex=" + std::to_string(page) +
                                                    "&pageSize=10&status=3&source=" + source)["data"];
            for (const auto& m : listed["data"]) types[m["title"]].insert(m["type"]);
            if (listed["hasNext"] != true) break;
        }
    }
    for (int n = 1; n <= 30; ++n) {
        const kit::Json m = kit::Json::parse(standin::demoMessagePush(n)["data"].get<std::string>());
        types[m["title"]].insert(m["type"]);
    }
    EXPECT_EQ(types.size(), 13u);
    for (const auto& [title, seen] : types) EXPECT_EQ(seen.size(), 1u) << title;
}

TEST_F(DemoDesks, AMessagePushCarriesItsRecordAsText) {
    const kit::Json push = standin::demoMessagePush(3);
    EXPECT_EQ(push["pageId"], 2);
    const kit::Json record = kit::Json::parse(push["data"].get<std::string>());
    const kit::Json listed = ask("GET", "msg/list?pageIndex=1&pageSize=10&status=3&source=100")["data"]["data"][2];
    EXPECT_EQ(record["id"], listed["id"]);
    EXPECT_EQ(record["title"], listed["title"]);
    EXPECT_EQ(record["content"], listed["content"]);
}

// A showcase account's day has an order in every status, the dealt ones with
// their deals, all at times of the day's session; a pushed order is one of them.
TEST_F(DemoDesks, AShowcaseDayHasAnOrderInEveryStatusAndTheirDeals) {
    furnish("13812345678");
    const kit::Json orders = ask("GET", "entrustsToday", {{"page", 0}})["data"];
    const kit::Json deals = ask("GET", "detailsToday", {{"page", 0}})["data"];
    std::vector<std::string> statuses, dealt;
    for (const auto& o : orders) {
        statuses.push_back(o["status"]);
        if (o["businessShares"] != "0") dealt.push_back(o["id"]);
        const long long at = kit::integerValue(o["createdAt"]);
        EXPECT_GE((at + 8 * 3600000LL) % 86400000LL / 60000, 9 * 60 + 30) << o.dump();
        EXPECT_LE(at, kNoon) << o.dump();
    }
    EXPECT_EQ(statuses, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    std::vector<std::string> dealOrders;
    for (const auto& d : deals) {
        dealOrders.push_back(d["entrustId"]);
        EXPECT_EQ(Decimal::parse(d["businessPrice"].get<std::string>()) * Decimal::parse(d["businessShares"].get<std::string>()),
                  Decimal::parse(d["businessMoney"].get<std::string>()));
    }
    EXPECT_EQ(dealOrders, dealt);
    EXPECT_EQ(dealt, (std::vector<std::string>{"4008", "4009"}));

    // A push tells of an order dealt, never of one waiting or cancelled.
    for (int n : {0, 1, 2, 7, -1}) {
        SCOPED_TRACE(n);
        const kit::Json push = standin::demoOrderPush(n);
        EXPECT_EQ(push["pageId"], 3);
        const kit::Json record = kit::Json::parse(push["data"].get<std::string>());
        EXPECT_EQ(record["id"], dealt[static_cast<std::size_t>((n % 2 + 2) % 2)]);
    }
}

// The cancel desk: pending orders, cancels ending by themselves, forced orders refused.
TEST_F(DemoDesks, PendingOrdersCarryWhatTheCancelListShows) {
    furnish("13812345678");
    const kit::Json list = ask("GET", "callBackPage");
    ASSERT_EQ(list["success"], true);
    ASSERT_GE(list["data"].size(), 3u);
    for (const auto& o : list["data"]) {
        for (const char* key : {"id", "entrustNo", "stockName", "entrustPrice", "entrustShares", "type"})
            EXPECT_FALSE(o[key].get<std::string>().empty()) << key;
    }
}

// Whatever looks at the account next confirms the cancels taken before it,
// with no status query asked: two cancelled at once both end 已撤单, leave the
// cancel list and hold no money.
TEST_F(DemoDesks, ACancelTakenEndsAtTheNextLookAtTheAccount) {
    demo.setMarketTime(kNoon);
    const std::string price = standin::demoLimitDown("600036").toString(2);
    auto frozen = [&] { return Decimal::parse(ask("GET", "userIndex")["data"]["asset"]["frozenMoney"].get<std::string>()); };
    auto statusOf = [&](const std::string& id) {
        for (const auto& o : demo.account("tok").orders)
            if (o["id"] == id) return o["status"].get<std::string>();
        return std::string();
    };
    const char* const looks[] = {"entrustsToday", "userIndex", "callBackPage", "buyPage", "fryPage", "holding"};
    for (const char* look : looks) {
        SCOPED_TRACE(look);
        std::vector<std::string> ids;
        for (int i = 0; i < 2; ++i)
            ids.push_back(ask("POST", "entrust/createBuy", {{"stockCode", "600036"}, {"entrustShares", "100"},
                                                            {"entrustPrice", price}, {"tradePassword", "135790"}})
                              ["data"]["id"]);
        const Decimal before = frozen();
        for (const auto& id : ids) ASSERT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E" + id}})["success"], true);
        // The second cancel looked at the orders: the first is confirmed; the second is taken, not yet looked at.
        EXPECT_EQ(statusOf(ids[0]), "5");
        EXPECT_EQ(statusOf(ids[1]), "3");
        ask("GET", look);
        for (const auto& id : ids) EXPECT_EQ(statusOf(id), "5");
        EXPECT_EQ(frozen(), before - Decimal::parse(price) * Decimal(200));
        for (const auto& id : ids) {
            EXPECT_TRUE(pendingOrder("E" + id).is_null());
            EXPECT_EQ(ask("POST", "entrust/queryWithDrawStatus", {{"id", id}})["data"], true);
            EXPECT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", "E" + id}})["message"], "该委托已不能撤单");
        }
    }
}

// A showcase order is cancelled as any other.
TEST_F(DemoDesks, AShowcaseOrderIsCancelledAsAnyOther) {
    furnish("13812345678");
    for (const char* no : {"E4001", "E4003"}) {
        SCOPED_TRACE(no);
        const kit::Json order = pendingOrder(no);
        ASSERT_TRUE(order.is_object());
        EXPECT_EQ(ask("POST", "entrust/queryWithDrawStatus", {{"id", order["id"]}})["data"], false);  // nothing asked yet
        ASSERT_EQ(ask("POST", "entrust/createCancel", {{"tradeEntrustNo", no}})["success"], true);
        EXPECT_EQ(ask("POST", "entrust/queryWithDrawStatus", {{"id", order["id"]}})["data"], true);
        EXPECT_TRUE(pendingOrder(no).is_null());
    }
}

// The account under its close-out line has a forced close-out waiting.
TEST_F(DemoDesks, RefusedCancels) {
    furnish("13800000002");
    const struct {
        const char* no;
        const char* message;
    } cases[] = {{"E4011", "强制平仓委托不能撤单"}, {"E4009", "该委托已不能撤单"}, {"E0000", "委托不存在"}, {"", "委托不存在"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.no);
        const kit::Json reply = ask("POST", "entrust/createCancel", {{"tradeEntrustNo", c.no}});
        EXPECT_EQ(reply["success"], false);
        EXPECT_EQ(reply["message"], c.message);
    }
}

}  // namespace
