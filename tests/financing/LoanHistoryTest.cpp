// The loan history: the first page of finished loans, its rows, the
// placeholder and the way to a loan's detail.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "FinancingFixture.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVHistoryRecordsCell.h"
#include "financing/MVHistoryRecordsController.h"
#include "financing/MVStockCapitalController.h"
#include "kit/ui/TableView.h"
#include "support/FailedReplies.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

// 2026-03-01 and 2026-01-30 00:00 in Shanghai.
constexpr const char* kMarch1 = "1772294400000";
constexpr const char* kJan30 = "1769702400000";

// Every row shares the same borrow and repayment times, so only id, status and amount vary between
// rows.
kit::Json loan(const kit::Json& id, const kit::Json& status, const kit::Json& borrow = "20000") {
    return {{"id", id}, {"borrowMoney", borrow}, {"status", status}, {"borrowAt", kJan30},
            {"plannedRepaymentAt", kMarch1}};
}

// Wraps a loans array in a successful reply, the shape the history endpoint returns.
kit::Json history(kit::Json loans) { return {{"success", true}, {"data", {{"loans", std::move(loans)}}}}; }

class LoanHistoryTest : public fintest::FinancingTest {
protected:
    std::shared_ptr<MVHistoryRecordsController> screen;

    // Each call replaces the earlier route, so a test can change the reply between refreshes.
    void serve(const kit::Json& reply) { world->server.route("GET", "loans/olds", StubReply::json(reply)); }
    void open() {
        screen = std::make_shared<MVHistoryRecordsController>();
        push(screen);
        settle();
        settle(0.5);  // the first pull has closed
    }
    // Asks the screen's own data source for the cell, so this reads what the table would show at
    // that index.
    std::shared_ptr<MVHistoryRecordsCell> row(int index) {
        return std::dynamic_pointer_cast<MVHistoryRecordsCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), kit::IndexPath::forRow(index, 0)));
    }
    // The placeholder counts as shown only while it is attached to a view.
    bool placeholderShown() const { return screen->noDataView()->superview() != nullptr; }
};

TEST_F(LoanHistoryTest, AsksForTheFirstPageOfRepaidLoansAndShowsThem) {
    serve(history({loan("7", "9", "20000"), loan("8", "4", "1234567.5")}));
    open();
    for (const char* text : {"历史记录", "配资金额(元)", "借款日期", "还款日期", "状态"}) world->driver().expect(text);
    const auto asked = world->server.requestsTo("GET", "loans/olds");
    ASSERT_EQ(asked.size(), 1u);
    // Only statuses 4 and 9, the two shown as repaid, are asked for, and only from page 1.
    EXPECT_EQ(asked[0].queryValue("status"), "4,9");
    EXPECT_EQ(asked[0].queryValue("page"), "1");
    ASSERT_EQ(screen->historyRecordArray().size(), 2u);
    EXPECT_EQ(row(0)->fundsLabel()->text(), "20,000.00");
    EXPECT_EQ(row(0)->loanTimeLabel()->text(), "2026-01-30");
    EXPECT_EQ(row(0)->repaymentTimeLabel()->text(), "2026-03-01");
    EXPECT_EQ(row(0)->statusLabel()->text(), "已还款");
    // Large amounts keep separators and two decimals: 1234567.5 shows as 1,234,567.50.
    EXPECT_EQ(row(1)->fundsLabel()->text(), "1,234,567.50");
    EXPECT_FALSE(placeholderShown());
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

TEST_F(LoanHistoryTest, EachStateHasItsWordsAndUnknownOnesNone) {
    struct Case {
        kit::Json status;
        const char* text;
    };
    // Numeric 9 maps like text "9"; codes outside the known set, empty text and null show no
    // words.
    const Case cases[] = {
        {"0", "交易中"}, {"2", "交易中"}, {"3", "交易中"},  {"6", "交易中"},    {"7", "交易中"},
        {"10", "交易中"}, {"1", "筹款中"}, {"4", "已还款"}, {9, "已还款"},       {"5", "已申请续借"},
        {"8", "已逾期"}, {"11", ""},      {"-1", ""},      {"", ""},           {nullptr, ""},
    };
    kit::Json loans = kit::Json::array();
    for (const auto& c : cases) loans.push_back(loan("1", c.status));
    serve(history(loans));
    open();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].status.dump());
        EXPECT_EQ(row(static_cast<int>(i))->statusLabel()->text(), cases[i].text);
    }
}

// A row that is reused shows nothing of the loan it showed before.
TEST_F(LoanHistoryTest, EmptyFieldsShowEmptyEvenInAReusedRow) {
    serve(history(kit::Json::array({loan("7", "9")})));
    open();
    auto shown = row(0);
    // An unknown status, an empty amount and a null time, with the repayment time missing
    // altogether.
    kit::Json bare = {{"id", "8"}, {"borrowMoney", ""}, {"status", "12"}, {"borrowAt", nullptr}};
    // Setting a new model on the shown row must clear every label, including those the new record
    // leaves empty.
    shown->setLoansModel(MVLoansModel::fromDict(bare));
    EXPECT_EQ(shown->fundsLabel()->text(), "");
    EXPECT_EQ(shown->loanTimeLabel()->text(), "");
    EXPECT_EQ(shown->repaymentTimeLabel()->text(), "");
    EXPECT_EQ(shown->statusLabel()->text(), "");
}

// Every refresh replaces all rows with the first page; an empty page shows the placeholder.
TEST_F(LoanHistoryTest, ARefreshReplacesTheRowsAndAnEmptyPageShowsThePlaceholder) {
    serve(history({loan("7", "9"), loan("8", "9")}));
    open();
    struct Step {
        kit::Json reply;
        std::size_t rows;
        bool placeholder;
    };
    // In order: an empty page, one loan, null data, a loans value that is not an array, and a page
    // whose null and number entries still count as rows.
    const Step steps[] = {
        {history(kit::Json::array()), 0, true},
        {history(kit::Json::array({loan("9", "4")})), 1, false},
        {{{"success", true}, {"data", nullptr}}, 0, true},
        {{{"success", true}, {"data", {{"loans", "none"}}}}, 0, true},
        {history({loan("9", "4"), nullptr, 5}), 3, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.reply.dump());
        serve(s.reply);
        world->driver().pullDown();
        settle();
        EXPECT_EQ(screen->historyRecordArray().size(), s.rows);
        EXPECT_EQ(placeholderShown(), s.placeholder);
        EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    }
    // Every refresh, like the first load, asks for page 1.
    for (const auto& r : world->server.requestsTo("GET", "loans/olds")) EXPECT_EQ(r.queryValue("page"), "1");
}

// A refusal or a failure keeps the rows; the pull ends at once or after 15 s.
TEST_F(LoanHistoryTest, AFailedRefreshKeepsTheRows) {
    serve(history({loan("7", "9"), loan("8", "9")}));
    open();
    // Each failure kind comes with the notice it should show and whether the server refused.
    for (const auto& f : apptest::failedReplies()) {
        SCOPED_TRACE(f.what);
        world->server.route("GET", "loans/olds", f.reply);
        world->driver().pullDown();
        settle();
        EXPECT_EQ(noticeText(), f.notice);
        EXPECT_EQ(screen->historyRecordArray().size(), 2u);
        EXPECT_FALSE(placeholderShown());
        // After a refusal the pull stays open until the safety timeout closes it; other failures
        // close it at once.
        EXPECT_EQ(screen->refreshHeader()->isRefreshing(), f.refused);
        settle(MVHistoryRecordsController::kRefreshSafetySeconds);
        EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    }
}

// Of two refreshes in flight, the older one's late reply is not shown.
TEST_F(LoanHistoryTest, ALateReplyOfAnOlderRefreshIsDropped) {
    serve(history(kit::Json::array({loan("7", "9")})));
    open();
    std::promise<void> firstAnswered;
    int asked = 0;
    // The route counts calls: the first reply, three rows, is held until the promise is set, and
    // the second answers at once with one row.
    world->server.route("GET", "loans/olds", [&asked, held = firstAnswered.get_future().share()](const LoggedRequest&) {
        return ++asked == 1 ? StubReply::json(history({loan("1", "9"), loan("2", "9"), loan("3", "9")})).heldUntil(held)
                            : StubReply::json(history(kit::Json::array({loan("4", "4")})));
    });
    const std::size_t before = requestsTo("GET", "loans/olds");
    screen->refreshData();
    // The first is asked, its answer held.
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "loans/olds") == before + 1; }));
    // A second refresh while the first is held; its single-row reply must be shown.
    screen->refreshData();
    ASSERT_TRUE(answerUntil([&] {
        const auto& rows = screen->historyRecordArray();
        return rows.size() == 1 && rows[0].id == "4";
    }));
    // Releasing the first reply lets it arrive late, settle gives it time to land, and the rows
    // must still be the second reply's.
    firstAnswered.set_value();
    settle(2);
    ASSERT_EQ(screen->historyRecordArray().size(), 1u);
    EXPECT_EQ(screen->historyRecordArray()[0].id, "4");
}

TEST_F(LoanHistoryTest, ARowOpensThatLoansDetail) {
    // Numeric id and amount reach the detail's model as text.
    serve(history({loan("7", "9"), loan(8, "4", 5000)}));
    open();
    // The row is found by its formatted amount, 5000 shown as 5,000.00.
    world->driver().tap("5,000.00");
    settle();
    auto detail = top<MVCapitalDetailController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->loansModel().id, "8");
    EXPECT_EQ(detail->loansModel().borrowMoney, "5000");
}

TEST_F(LoanHistoryTest, MyFinancingOpensTheHistory) {
    defaults().set(MVStockCapitalController::kFirstSeeKey, true);
    push(std::make_shared<MVStockCapitalController>());
    settle();
    settle();
    world->driver().tap("#seeHistory");
    settle();
    world->driver().expectScreen("MVHistoryRecordsController");
    // Opening the history from my financing asks for it exactly once.
    EXPECT_EQ(requestsTo("GET", "loans/olds"), 1u);
}

}  // namespace
