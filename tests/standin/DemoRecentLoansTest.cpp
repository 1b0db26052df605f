#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kit/foundation/Decimal.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Values.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace {

using standin::DemoService;

// Before any loan the desk makes now.
constexpr long long kMoment = 1700000000000LL;

DemoService::Loan loan(int id, long long borrowAt, long long money) {
    DemoService::Loan l;
    l.id = std::to_string(id);
    l.status = 3;
    l.borrowAt = borrowAt;
    l.borrowMoney = kit::Decimal(money);
    return l;
}

class DemoRecentLoans : public ::testing::Test {
protected:
    standin::StubServer server;
    DemoService demo{server};

    void add(const std::string& token, const std::string& nick, std::vector<DemoService::Loan> loans) {
        DemoService::Account a;
        a.token = token;
        a.nick = nick;
        a.loans = std::move(loans);
        demo.addAccount(a);
    }
    // The ticker's rows as the home asks for them, signed in or not; fails on anything but a
    // 200 whose body is valid UTF-8.
    kit::Json rows(const std::string& token = "") {
        httplib::Client http("127.0.0.1", server.port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("api_token", token);
        const auto res = http.Get("/recentLoans", headers);
        if (!res) {
            ADD_FAILURE() << "no reply";
            return {};
        }
        EXPECT_EQ(res->status, 200) << res->body;
        const std::u32string decoded = kit::utf8Decode(res->body);
        EXPECT_EQ(std::count(decoded.begin(), decoded.end(), U'\uFFFD'), 0) << "not UTF-8: " << res->body;
        const kit::Json reply = kit::Json::parse(res->body, nullptr, false);
        EXPECT_EQ(reply.value("success", false), true) << res->body;
        return reply.is_object() ? reply.value("data", kit::Json::array()) : kit::Json::array();
    }
};

// The public ticker shows a nickname's first character and masks the rest,
// whatever the nickname is made of; one nickname never spoils the reply of
// anyone, signed in or not.
TEST_F(DemoRecentLoans, NicknamesAreMaskedByCharacter) {
    struct Case {
        const char* nick;
        const char* shown;
    };
    const Case cases[] = {
        {"Alice", "A**"},      {"A股达人", "A**"},   {"股A达人", "股**"}, {"阿强", "阿**"},
        {"张", "张**"},        {"😀笑一笑", "😀**"}, {"ab", "a**"},      {"", "新用户"},
        {"  阿明 ", "阿**"},
    };
    std::vector<std::string> expected;
    long long at = kMoment;
    for (const auto& c : cases) {
        const std::string token = "tok-" + std::to_string(expected.size());
        add(token, c.nick, {loan(1001, at--, 10000)});
        expected.push_back(c.shown);
    }
    for (const std::string token : {"", "tok-0", "tok-1"}) {
        SCOPED_TRACE(token);
        const kit::Json data = rows(token);
        std::vector<std::string> shown;
        for (std::size_t i = 0; i < expected.size() && i < data.size(); ++i)
            shown.push_back(data[i].value("nick", ""));
        EXPECT_EQ(shown, expected);
    }
}

// The ticker's rows are the newest loans of all accounts, newest first, as
// many as it steps through: a loan just made comes first; the desk's own rows
// fill a ticker that has fewer.
TEST_F(DemoRecentLoans, TheNewestLoansComeFirstAndNoMore) {
    EXPECT_EQ(rows().size(), DemoService::kRecentLoans);  // the desk's own rows alone

    add("tok-a", "阿强", {loan(1001, kMoment - 5, 5000), loan(1002, kMoment - 1, 1000)});
    kit::Json data = rows();
    ASSERT_EQ(data.size(), DemoService::kRecentLoans);
    EXPECT_EQ(data[0], (kit::Json{{"nick", "阿**"}, {"borrowMoney", "1000.00"}, {"image_id", ""}}));
    EXPECT_EQ(data[1]["borrowMoney"], kit::Json("5000.00"));
    EXPECT_EQ(data[2]["nick"], "张**");

    // Twenty loans, every other one a second account's, the newest the largest sum.
    std::vector<DemoService::Loan> a, b;
    for (int i = 0; i < 20; ++i) (i % 2 ? a : b).push_back(loan(2000 + i, kMoment + i, 100 * (i + 1)));
    add("tok-a", "阿强", a);
    add("tok-b", "Bob", b);
    data = rows();
    ASSERT_EQ(data.size(), DemoService::kRecentLoans);
    for (std::size_t i = 0; i < data.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(data[i]["borrowMoney"], kit::Decimal(100 * (20 - static_cast<long long>(i))).toString(2));
        EXPECT_EQ(data[i]["nick"], i % 2 ? "B**" : "阿**");
    }

    // A loan made at the desk, now.
    add("tok-c", "Cat", {});
    httplib::Client http("127.0.0.1", server.port());
    const auto made = http.Post("/loans/recharge_loan", httplib::Headers{{"api_token", "tok-c"}},
                                httplib::Params{{"principal", "2000"}, {"lever", "3"}, {"deadline", "2"}});
    ASSERT_TRUE(made);
    ASSERT_EQ(kit::Json::parse(made->body).value("success", false), true) << made->body;
    data = rows();
    ASSERT_EQ(data.size(), DemoService::kRecentLoans);
    EXPECT_EQ(data[0], (kit::Json{{"nick", "C**"}, {"borrowMoney", "6000.00"}, {"image_id", ""}}));
    EXPECT_EQ(data[1]["borrowMoney"], kit::Json("2000.00"));
}

// Whatever happens to the accounts (loans made, lent later, a nickname
// changed, an account put back as the file held it or taken away by an undone
// write), the latest loans are those a look at every account would gather.
TEST_F(DemoRecentLoans, TheLatestLoansFollowEveryAccountAsItIsPutBack) {
    std::mt19937 random(40);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Distinct moments, in no order, so that "newest" names one loan.
    std::vector<long long> moments(400);
    for (std::size_t i = 0; i < moments.size(); ++i) moments[i] = kMoment + static_cast<long long>(i) * 1000;
    std::shuffle(moments.begin(), moments.end(), random);
    std::size_t nextMoment = 0;
    std::map<std::string, DemoService::Account> written;  // as a last good write left them
    int nextId = 1001;

    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        const std::string token = "tok-" + std::to_string(pick(12));
        const int what = pick(6);
        if (what == 0 || !demo.hasAccount(token)) {
            add(token, "用户" + std::to_string(step), {});
        } else if (what == 1) {
            demo.change(token, [&](DemoService::Account& a) {
                a.loans.push_back(loan(nextId++, moments.at(nextMoment++), 1000 + step));
            });
        } else if (what == 2) {
            // A loan lent when its money came: it moves to the moment it was lent.
            demo.change(token, [&](DemoService::Account& a) {
                if (!a.loans.empty()) a.loans[static_cast<std::size_t>(pick(static_cast<int>(a.loans.size())))]
                                          .borrowAt = moments.at(nextMoment++);
            });
        } else if (what == 3) {
            demo.change(token, [&](DemoService::Account& a) { a.nick = "Nick" + std::to_string(step); });
        } else if (what == 4) {
            written[token] = demo.account(token);
        } else {
            const auto kept = written.find(token);
            demo.restoreAccount(token, kept == written.end() ? std::nullopt : std::optional(kept->second));
        }

        std::vector<DemoService::RecentLoan> all;
        demo.forEachAccount([&](const DemoService::Account& a) {
            for (const auto& l : a.loans) all.push_back({l.borrowAt, a.token, l.id, a.nick, l.borrowMoney});
        });
        std::sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.borrowAt > y.borrowAt; });
        all.resize(std::min(all.size(), DemoService::kRecentLoans));
        const auto recent = demo.recentLoans();
        ASSERT_EQ(recent.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(recent[i].token, all[i].token);
            EXPECT_EQ(recent[i].id, all[i].id);
            EXPECT_EQ(recent[i].nick, all[i].nick);
            EXPECT_EQ(recent[i].borrowMoney, all[i].borrowMoney);
        }
    }
}

}  // namespace
