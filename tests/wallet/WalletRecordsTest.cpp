/*
 * Tests the funds-record list: the FundStatus texts, how MVFundsDetailController draws its rows,
 * paging through walletRecords, refused refreshes, the empty-list placeholder and the detail each
 * row opens. record and page build the JSON a stubbed walletRecords returns. serve installs it,
 * open shows a fresh controller and lets its first reply land, and amounts and pagesAsked read
 * back the rows and the requests. The last test reaches the list through MVMyAccountController and
 * the demo service's own records instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Palette.h"
#include "standin/DemoWallet.h"
#include "wallet/FundStatus.h"
#include "wallet/MVFundsDetailCell.h"
#include "wallet/MVFundsDetailController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/MVRechargeResultController.h"
#include "WalletFixture.h"

namespace {

using standin::StubReply;

// Type 1 carries its status in tradeStatus and type 2 in confirmStatus; the other field is 0, and
// any other type has both at 0. For example, record(2, 2, "300") gives tradeStatus 0 and
// confirmStatus 2. Every row shares one timestamp, bank and card tail.
kit::Json record(int type, int status, const char* money) {
    return {{"tradeType", type},
            {"tradeStatus", type == 1 ? status : 0},
            {"confirmStatus", type == 2 ? status : 0},
            {"money", money},
            {"createdAt", "1700000000000"},
            {"bankName", "招商银行"},
            {"bankCardTailNumber", "6789"}};
}

// A page of n withdrawals whose amounts count on from `first`.
kit::Json page(int first, int n, kit::Json hasNext, kit::Json pageNumber) {
    kit::Json rows = kit::Json::array();
    // The amounts run from first to first+n-1, so page(11, 10, …) holds "11" to "20".
    for (int i = 0; i < n; ++i) rows.push_back(record(2, 0, std::to_string(first + i).c_str()));
    kit::Json data = {{"data", rows}, {"hasNext", hasNext}};
    // A null pageNumber leaves out the "page" key; a string such as "3" is passed through
    // unchanged.
    if (!pageNumber.is_null()) data["page"] = pageNumber;
    return {{"success", true}, {"data", data}};
}

class WalletRecordsTest : public WalletFixture {
protected:
    std::shared_ptr<MVFundsDetailController> screen;

    // Drops the controller before the fixture's own teardown runs.
    void TearDown() override { screen.reset(); }

    void open() {
        screen = std::make_shared<MVFundsDetailController>();
        world->show(screen);
        // The first refresh waits kFirstRefreshDelay, and settle(0) then delivers its reply.
        settle(PagedLoading::kFirstRefreshDelay);
        settle(0);
    }
    // The pull has closed again: a tap selects a row rather than stopping the scroll.
    void openAndRest() {
        open();
        settle(1);
    }
    void serve(kit::Json reply) { world->server.route("GET", "walletRecords", StubReply::json(std::move(reply))); }
    std::vector<std::string> amounts() const {
        std::vector<std::string> out;
        for (const auto& r : screen->fundDetailArr()) out.push_back(r->money);
        return out;
    }
    std::vector<std::string> pagesAsked() const { return WalletFixture::pagesAsked("walletRecords"); }
    void pullUp() {
        driver().pullUp();
        settle(0);
    }
};

TEST(FundStatusTest, StatusTextsByIndex) {
    struct Case {
        const char* status;
        const char* recharge;
        const char* withdrawal;
    };
    // Non-numeric or empty status reads as "0", "2.9" reads as "2", and "7" or "-1" give empty
    // texts for both kinds.
    const Case cases[] = {
        {"0", "未知操作", "未审核"}, {"1", "成功", "审核成功"},   {"2", "失败", "已到账"},
        {"3", "交易中", "审核失败"}, {"4", "部分成功", "代收失败"}, {"5", "交易中", "代付失败"},
        {"6", "成功", "打款失败"},   {"7", "", ""},                 {"-1", "", ""},
        {"abc", "未知操作", "未审核"}, {"", "未知操作", "未审核"},     {"2.9", "失败", "已到账"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FundStatus::rechargeText(c.status), c.recharge) << c.status;
        EXPECT_EQ(FundStatus::withdrawalText(c.status), c.withdrawal) << c.status;
    }
}

TEST_F(WalletRecordsTest, RowsShowKindSignColourAndStatus) {
    struct Case {
        kit::Json record;
        const char* title;
        const char* amount;
        kit::Color colour;
        const char* status;
    };
    // Type 1 shows "+" in the accent colour, type 2 shows "-" in the withdrawal colour, and type 3
    // shows no sign and no title. Amounts get thousands separators and two decimals, so "1234.5"
    // becomes "+1,234.50". Status 9 has no text.
    const Case cases[] = {
        {record(1, 4, "1234.5"), "充值", "+1,234.50", Palette::accent(), "部分成功"},
        {record(2, 2, "300"), "提现", "-300.00", Palette::withdrawalAmount(), "已到账"},
        {record(2, 9, "300"), "提现", "-300.00", Palette::withdrawalAmount(), ""},
        {record(3, 1, "77"), "", "77.00", Palette::text(), ""},
    };
    kit::Json rows = kit::Json::array();
    for (const auto& c : cases) rows.push_back(c.record);
    serve({{"success", true}, {"data", {{"data", rows}, {"hasNext", false}, {"page", 1}}}});
    open();
    ASSERT_EQ(screen->fundDetailArr().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        auto cell = std::dynamic_pointer_cast<MVFundsDetailCell>(
            screen->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(static_cast<int>(i), 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titlelabel()->text(), cases[i].title);
        EXPECT_EQ(cell->fundsLabel()->text(), cases[i].amount);
        EXPECT_EQ(cell->fundsLabel()->textColor(), cases[i].colour);
        EXPECT_EQ(cell->statusLabel()->text(), cases[i].status);
        EXPECT_EQ(cell->timeLabel()->text(), "2023-11-15");
    }
}

// Each load-more asks for the page after the last one that arrived; a refused
// or failed one is asked for again, a reply without a page number keeps the
// page asked for.
TEST_F(WalletRecordsTest, PagingSkipsNoPage) {
    serve(page(1, 10, true, 1));
    open();
    ASSERT_EQ(screen->fundDetailArr().size(), 10u);

    struct Step {
        StubReply reply;
        const char* asked;
        std::size_t rows;
        int currentPage;
        const char* notice;
    };
    // Traced from page 1: a refusal and a 500 each leave page 2 to be asked again. A reply with no
    // page number counts as page 2. The string "3" is read as 3. Four rows with hasNext false
    // bring the total to 34 and say all is loaded, yet one more pull still asks for page 5.
    const Step steps[] = {
        {StubReply::json({{"success", false}, {"message", "系统繁忙"}}), "2", 10, 1, "系统繁忙"},
        {StubReply::text("oops", "text/plain", 500), "2", 10, 1, "加载失败"},
        {StubReply::json(page(11, 10, true, nullptr)), "2", 20, 2, ""},
        {StubReply::json(page(21, 10, true, "3")), "3", 30, 3, ""},
        {StubReply::json(page(31, 4, false, 4)), "4", 34, 4, "已加载全部"},
        {StubReply::json(page(0, 0, false, 5)), "5", 34, 5, "已加载全部"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.asked);
        world->server.route("GET", "walletRecords", s.reply);
        pullUp();
        EXPECT_EQ(pagesAsked().back(), s.asked);
        EXPECT_EQ(screen->fundDetailArr().size(), s.rows);
        EXPECT_EQ(screen->currentPage(), s.currentPage);
        EXPECT_EQ(notices().empty() ? std::string() : noticeText(), s.notice);
        EXPECT_FALSE(screen->paging().footer()->isRefreshing());
        // Step 2 expects an empty notice after step 1 showed one, so this wait lets each step's
        // notice lapse.
        settle(5);
    }
    EXPECT_EQ(amounts().front(), "1");
    EXPECT_EQ(amounts().back(), "34");
}

TEST_F(WalletRecordsTest, ARefusedRefreshKeepsTheRows) {
    serve(page(1, 3, false, 1));
    open();
    ASSERT_EQ(screen->fundDetailArr().size(), 3u);
    for (StubReply reply : {StubReply::json({{"success", false}, {"message", "请先登录"}}),
                            StubReply::text("oops", "text/plain", 500)}) {
        world->server.route("GET", "walletRecords", reply);
        driver().pullDown();
        settle(0);
        // Both a refused reply and a 500 leave the three rows in the model and in the table, and
        // the header is not left spinning.
        EXPECT_EQ(screen->fundDetailArr().size(), 3u);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
        EXPECT_FALSE(screen->paging().header()->isRefreshing());
        settle(3);
    }
    serve(page(50, 2, false, 1));
    driver().pullDown();
    settle(0);
    // A good refresh replaces the rows rather than adding to them.
    EXPECT_EQ(amounts(), (std::vector<std::string>{"50", "51"}));
}

TEST_F(WalletRecordsTest, ThePlaceholderStandsOverAnEmptyList) {
    serve(page(0, 0, false, 1));
    open();
    EXPECT_TRUE(screen->noDataView());
    serve(page(1, 1, false, 1));
    driver().pullDown();
    settle(0);
    EXPECT_FALSE(screen->noDataView());
}

TEST_F(WalletRecordsTest, OfflineLoadMoreSendsNothing) {
    serve(page(1, 10, true, 1));
    open();
    defaults().set("networkStatus", false);
    pullUp();
    // Only the first page's request was logged; the offline pull sent nothing and still closed its
    // footer.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
    EXPECT_FALSE(screen->paging().footer()->isRefreshing());
}

TEST_F(WalletRecordsTest, ARowOpensItsDetail) {
    struct Case {
        kit::Json record;
        const char* screenTitle;
        const char* title;  // nullptr: nothing opens
    };
    // A recharge with status 0 is titled plainly "充值", a withdrawal with status 7 has an empty
    // title, and type 3 opens nothing.
    const Case cases[] = {
        {record(1, 1, "100"), "充值详情", "充值成功"},  {record(1, 4, "100"), "充值详情", "充值部分成功"},
        {record(1, 5, "100"), "充值详情", "充值处理中"}, {record(1, 0, "100"), "充值详情", "充值"},
        {record(2, 0, "100"), "提现详情", "未审核"},    {record(2, 2, "100"), "提现详情", "已到账"},
        {record(2, 6, "100"), "提现详情", "打款失败"},  {record(2, 7, "100"), "提现详情", ""},
        {record(3, 1, "100"), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        serve({{"success", true}, {"data", {{"data", {c.record}}, {"hasNext", false}, {"page", 1}}}});
        // Each case builds a new screen; openAndRest lets the pull close so the tap selects the
        // row.
        openAndRest();
        driver().tapView(*screen->tableView()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
        settle();
        auto detail = world->top<MVRechargeResultController>();
        if (!c.title) {
            EXPECT_FALSE(detail);
            continue;
        }
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title(), c.screenTitle);
        EXPECT_TRUE(detail->fromFundDetail());
        EXPECT_FALSE(detail->finishBtn());
        // Both result views are read through their MovementResultView base, so one set of checks
        // covers either kind.
        const auto& view = detail->isRechargeType()
                               ? static_cast<const MovementResultView&>(*detail->rechargeResultView())
                               : static_cast<const MovementResultView&>(*detail->withdrawalsResultView());
        EXPECT_EQ(view.titleLabel()->text(), c.title);
        EXPECT_EQ(view.amountLabel()->text(), "100.00元");
        EXPECT_EQ(view.cardLabel()->text(), "招商银行 尾号6789");
        if (!detail->isRechargeType()) {
            EXPECT_EQ(detail->withdrawalsResultView()->timeLabel()->text(), "");
        }
        driver().tap("#common_back_gray");
        settle();
        // The back button returns to the record list.
        EXPECT_TRUE(world->top<MVFundsDetailController>());
    }
}

TEST_F(WalletRecordsTest, MyAccountOpensTheRecordsOfTheDemoService) {
    standin::addDemoWithdrawal(*world->demo, kToken, "500", 2, 3);
    standin::addDemoWithdrawal(*world->demo, kToken, "80.03", 3, 1);
    auto account = std::make_shared<MVMyAccountController>();
    world->show(account);
    settle();
    // The first refresh's reply may land at the end of that second: let its header glide shut.
    settle();
    driver().tap("充值提现记录");
    settle();
    ASSERT_TRUE(world->top<MVFundsDetailController>());
    // The account screen created this controller, so the test takes it from the top of the stack.
    screen = world->top<MVFundsDetailController>();
    settle();
    // The list shows "80.03" before "500.00", the reverse of the order the two were added, both
    // with two decimals.
    EXPECT_EQ(amounts(), (std::vector<std::string>{"80.03", "500.00"}));
    driver().expect("审核失败");
    driver().expect("已到账");
}

}  // namespace
