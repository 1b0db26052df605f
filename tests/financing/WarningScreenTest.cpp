/*
 * These tests check the loan warning screen and its loan rows against stubbed replies to GET
 * "warn". Each case routes a reply, then opens a fresh MVWarningController through the financing
 * fixture. It then reads what the screen shows. Section 0 always holds two amount rows: row 0 is
 * the warning line and row 1 is the account total. Section 1 holds one row per element of the
 * reply's loans list. The MVTLoanInfoCell rows are also built directly from
 * MVLoanInfoModel::fromDict, which checks formatting and colour without any request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FinancingFixture.h"
#include "app/Palette.h"
#include "financing/MVTLoanInfoCell.h"
#include "financing/MVWarningController.h"
#include "support/FailedReplies.h"

namespace {

using standin::StubReply;

// Builds one loan record with the three keys a loan row reads. Each value is Json, so a case can
// pass text, a number or null.
kit::Json loan(kit::Json borrowMoney, kit::Json plannedRepaymentAt, kit::Json leftRepaymentDays) {
    return {{"borrowMoney", std::move(borrowMoney)},
            {"plannedRepaymentAt", std::move(plannedRepaymentAt)},
            {"leftRepaymentDays", std::move(leftRepaymentDays)}};
}

// 1 March 2026 at noon in Shanghai.
constexpr const char* kMarch1 = "1772337600000";

class WarningScreenTest : public fintest::FinancingTest {
protected:
    // Routes must be set before this is called, because the screen asks for its data while
    // settling here. Each call creates a new controller, so a case that pops its screen must open
    // again.
    std::shared_ptr<MVWarningController> open() {
        auto screen = std::make_shared<MVWarningController>();
        push(screen);
        settle();
        return screen;
    }
    // Row 0 is the warning line and row 1 is the total, going by the expectations below.
    static std::string detail(const MVWarningController& screen, int row) {
        return screen.amountCell(row)->detailTextLabel()->text();
    }
};

TEST_F(WarningScreenTest, RowsFollowTheReply) {
    struct Case {
        const char* what;
        kit::Json reply;
        const char* warnLine;
        const char* totalMoney;
        std::size_t loans;
    };
    // The first case reuses this list, so its two elements become two rows in section 1.
    const kit::Json two = kit::Json::array({loan("20000", kMarch1, "2"), loan("8000.5", kMarch1, "30")});
    // Amounts given as text or as numbers both gain separators, two decimals and 元, so "12345.6"
    // becomes "12,345.60元". Null or empty text leaves the row blank, while text that is not a
    // number shows "0.00元". Loans that are not a list give no rows. A list gives one row per
    // element, even junk, which is why the junk case expects 3.
    const Case cases[] = {
        {"text amounts", {{"success", true}, {"data", {{"warnLine", "12345.6"}, {"totalMoney", "9876543.21"}, {"loans", two}}}},
         "12,345.60元", "9,876,543.21元", 2},
        {"number amounts", {{"success", true}, {"data", {{"warnLine", 51800}, {"totalMoney", 49071.9}}}},
         "51,800.00元", "49,071.90元", 0},
        {"empty loans", {{"success", true}, {"data", {{"warnLine", "1"}, {"totalMoney", "0"}, {"loans", kit::Json::array()}}}},
         "1.00元", "0.00元", 0},
        {"nulls", {{"success", true}, {"data", {{"warnLine", nullptr}, {"totalMoney", ""}, {"loans", nullptr}}}}, "", "", 0},
        {"loans not a list", {{"success", true}, {"data", {{"loans", "3"}}}}, "", "", 0},
        {"loans of junk", {{"success", true}, {"data", {{"loans", {nullptr, 7, "x"}}}}}, "", "", 3},
        {"no data", {{"success", true}}, "", "", 0},
        {"data a text", {{"success", true}, {"data", "oops"}}, "", "", 0},
        {"text amount that is no number", {{"success", true}, {"data", {{"warnLine", "abc"}}}}, "0.00元", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Routing before open means the new screen's single request receives this case's reply.
        world->server.route("GET", "warn", StubReply::json(c.reply));
        auto screen = open();
        EXPECT_EQ(detail(*screen, 0), c.warnLine);
        EXPECT_EQ(detail(*screen, 1), c.totalMoney);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), static_cast<int>(c.loans));
        // Both reasons show whatever came.
        world->driver().expect("账户资金已触发亏损警告线，请保持关注");
        world->driver().expect("借款即将到期，请及时卖出股票以确保足额还款");
        // Popping and settling leaves the stack as it was, so the next case opens onto a clean
        // base.
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

// A reply the client refuses or never gets changes nothing: captions, blanks, both reasons.
TEST_F(WarningScreenTest, AFailedRequestLeavesTheCaptionsBlank) {
    for (const auto& failure : apptest::failedReplies()) {
        SCOPED_TRACE(failure.what);
        world->server.route("GET", "warn", failure.reply);
        auto screen = open();
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 0);
        world->driver().expect("亏损警告线");
        world->driver().expect("当前账户资金");
        EXPECT_EQ(detail(*screen, 0), "");
        world->driver().expect("借款即将到期，请及时卖出股票以确保足额还款");
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(WarningScreenTest, LoanRowShowsAmountDayAndDaysLeft) {
    struct Case {
        kit::Json left;
        const char* text;
        bool soon;
    };
    // Three days or fewer, including zero and negative values, colours the count dueSoon. More
    // than three colours it dueLater. A plain number (5) is read like text.
    const Case cases[] = {{"3", "3天", true}, {"4", "4天", false}, {"0", "0天", true},
                          {"-2", "-2天", true}, {"12", "12天", false}, {5, "5天", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MVTLoanInfoCell cell;
        cell.setLoanInfoModel(MVLoanInfoModel::fromDict(loan("1234567.891", kMarch1, c.left)));
        // "1234567.891" is cut to two decimals with separators.
        EXPECT_EQ(cell.amountLabel()->text(), "1,234,567.89");
        EXPECT_EQ(cell.dateLabel()->text(), "2026-03-01");
        EXPECT_EQ(cell.leftLabel()->text(), c.text);
        EXPECT_EQ(cell.leftLabel()->textColor(), c.soon ? Palette::dueSoon() : Palette::dueLater());
    }
}

// A recycled row given a loan with empty fields shows none of the loan it showed before.
TEST_F(WarningScreenTest, ARecycledLoanRowForgetsTheLoanBefore) {
    MVTLoanInfoCell cell;
    cell.setLoanInfoModel(MVLoanInfoModel::fromDict(loan("20000", kMarch1, "1")));
    // Reusing the same cell with null and empty fields must clear every label left by the first
    // loan.
    cell.setLoanInfoModel(MVLoanInfoModel::fromDict(loan(nullptr, "", nullptr)));
    EXPECT_EQ(cell.amountLabel()->text(), "");
    EXPECT_EQ(cell.dateLabel()->text(), "");
    EXPECT_EQ(cell.leftLabel()->text(), "");
    // With no days left to compare, the colour falls back to dueLater, the same as a far due date.
    EXPECT_EQ(cell.leftLabel()->textColor(), Palette::dueLater());
    EXPECT_EQ(cell.amountTitle()->text(), "借款金额(元)");
}

// The screen reads its data once; coming back to it asks for nothing, and a row tap only un-highlights.
TEST_F(WarningScreenTest, AsksOnceAndOffersNoAction) {
    // The one loan of 20000 shows as "20,000.00", which is the text the tap below aims at.
    world->server.route("GET", "warn", StubReply::json({{"success", true},
                                                        {"data", {{"warnLine", "100"},
                                                                  {"loans", {loan("20000", kMarch1, "2")}}}}}));
    auto screen = open();
    push(std::make_shared<fintest::ListScreen>());
    nav()->popViewControllerAnimated(false);
    settle();
    // Pushing a screen and popping back makes the warning screen appear a second time, yet the
    // request count stays at one.
    EXPECT_EQ(requestsTo("GET", "warn"), 1u);
    world->driver().tap("20,000.00");
    settle(0);
    // A tapped row is deselected straight away, and the screen stays on top.
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow());
    EXPECT_EQ(world->top<MVWarningController>(), screen);
    world->driver().tap("#common_back_gray");
    settle();
    EXPECT_EQ(world->top<fintest::ListScreen>(), list);
}

}  // namespace
