#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "standin/DemoService.h"
#include "standin/DemoWarning.h"
#include "standin/StubServer.h"

namespace {

// A showcase account (five loans: one due in two days, one overdue) asked over loopback.
class DemoWarning : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::SystemClock>()};
    kit::HttpClient client{loop};
    standin::StubServer server;
    standin::DemoService demo{server};

    void SetUp() override { demo.setShowcase(true); }
    void addAccount(const std::string& cell) {
        standin::DemoService::Account a;
        standin::DemoService::furnish(a);
        standin::placeDemoStanding(a, cell);
        a.token = "tok";
        a.cell = cell;
        demo.addAccount(a);
    }
    kit::Json ask(const std::string& path) {
        kit::Json got;
        client.send({"GET", server.url(path), {{"api_token", "tok"}}, kit::Json::object()},
                    [&](const kit::HttpResponse& r) { got = r.json; });
        EXPECT_TRUE(loop.runUntilIdle());
        return got;
    }
};

TEST_F(DemoWarning, TheNumbersEndTellTheStanding) {
    struct Case {
        const char* cell;
        const char* status;
        const char* funds;
    };
    const Case cases[] = {
        {"13800000001", "1", "61234.50"},  // between the close-out line 57000 and the warning line 66500
        {"13800000002", "2", "54212.80"},  // under the close-out line
        {"13812345678", "0", "81202.67"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        addAccount(c.cell);
        EXPECT_EQ(ask("userIndex")["data"]["userAccountStatus"], c.status);
        const kit::Json warn = ask("warn")["data"];
        EXPECT_EQ(warn["warnLine"], "66500.00");
        EXPECT_EQ(warn["closeOutLine"], "57000.00");
        EXPECT_EQ(warn["totalMoney"], c.funds);
    }
}

// Only lent loans due within a week are listed: those due in a few days and the overdue one.
TEST_F(DemoWarning, TheWarningListsLoansDueSoon) {
    addAccount("13800000001");
    const kit::Json loans = ask("warn")["data"]["loans"];
    ASSERT_EQ(loans.size(), 4u);
    std::string statuses;
    for (const auto& l : loans) {
        statuses += l["status"].get<std::string>();
        if (l["status"] != "8") {
            EXPECT_LE(std::stoi(l["leftRepaymentDays"].get<std::string>()), 7);
        }
    }
    EXPECT_EQ(statuses, "5826");
}

// Past the close-out line: 2787.20 short (2788 whole), two suspended stocks at 30 %, the overdue loan with 1.5 %.
TEST_F(DemoWarning, TheMarginToAddSumsTheThreeReasons) {
    addAccount("13800000002");
    const kit::Json data = ask("safeMoney2Supplement")["data"];
    EXPECT_EQ(data["closeSafeMoney"], "57000.00");
    EXPECT_EQ(data["asset"], "54212.80");
    ASSERT_EQ(data["closeList"].size(), 2u);
    EXPECT_EQ(data["closeList"][0]["planCashDeposit"], "6312.00");
    EXPECT_EQ(data["closeList"][1]["planCashDeposit"], "5790.00");
    EXPECT_EQ(data["planCashDeposit"], "14890.00");
    EXPECT_EQ(data["debtMoney"], "10150.00");
    EXPECT_EQ(data["totalSafeMoney"], "25040.00");
}

TEST_F(DemoWarning, AnAccountAboveItsLinesOwesNothing) {
    addAccount("13812345678");
    const kit::Json data = ask("safeMoney2Supplement")["data"];
    EXPECT_EQ(data["closeList"].size(), 0u);
    EXPECT_EQ(data["planCashDeposit"], "0.00");
}

}  // namespace
