/*
 * Exercises the add-margin screen against a stubbed server and checks what it shows. Each test
 * routes a canned reply for the safeMoney2Supplement request, pushes a new MVAddBailController and
 * settles the run loop before reading its amount cells, table, bottom bar and any pushed screen.
 * The reply's closeList becomes stock rows at the head of table section 1, followed by one margin
 * row, and the other amounts fill the rows named by AmountRow. Looping tests pop the screen and
 * settle between cases, so one case's screen is not on top when the next case opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FinancingFixture.h"
#include "app/MVWebController.h"
#include "app/UIViewExtension.h"
#include "financing/MVAddBailController.h"
#include "financing/MVStockStatusCell.h"
#include "support/FailedReplies.h"
#include "wallet/MVRechargeController.h"

namespace {

using standin::StubReply;
using Row = MVAddBailController::AmountRow;

// Shares and price are Json values so a case can pass them as text or as numbers; the second stock
// in the suspended-stocks test passes 5000 and 3.86 as numbers.
kit::Json stock(const char* code, const char* name, kit::Json shares, kit::Json price) {
    return {{"stockCode", code}, {"stockName", name}, {"shares", std::move(shares)}, {"price", std::move(price)}};
}

// Amounts arrive as strings: "44400" is shown as "44,400.00元". The default empty closeList gives
// no stock rows, which leaves only the margin row in section 1.
kit::Json supplementReply(kit::Json closeList = kit::Json::array()) {
    return {{"success", true},
            {"data",
             {{"closeSafeMoney", "44400"}, {"asset", "42342.8"}, {"planCashDeposit", "14507"},
              {"debtMoney", "0"}, {"closeList", std::move(closeList)}}}};
}

class AddBailScreenTest : public fintest::FinancingTest {
protected:
    // Settling after the push lets the request the screen starts on its own be answered before any
    // assertion; the failure test waits 3 seconds.
    std::shared_ptr<MVAddBailController> open(double seconds = 1) {
        auto screen = std::make_shared<MVAddBailController>();
        push(screen);
        settle(seconds);
        return screen;
    }
    static std::string detail(const MVAddBailController& screen, Row row) {
        return screen.amountCell(row)->detailTextLabel()->text();
    }
    // The bars on the screen's view, however many were put there.
    static int bars(MVAddBailController& screen) {
        // Summing the comparisons counts every direct subview tagged "addBailBar". A bar that was
        // added twice reads as 2 and fails a check for exactly one.
        int n = 0;
        for (const auto& v : screen.view()->subviews()) n += v->accessibilityIdentifier() == "addBailBar";
        return n;
    }
};

// Each amount gets thousands separators and two decimals, so "42342.8" becomes "42,342.80元".
TEST_F(AddBailScreenTest, AmountsOfTheThreeReasons) {
    world->server.route("GET", "safeMoney2Supplement", StubReply::json(supplementReply()));
    auto screen = open();
    EXPECT_EQ(detail(*screen, Row::closeSafeMoney), "44,400.00元");
    EXPECT_EQ(detail(*screen, Row::asset), "42,342.80元");
    EXPECT_EQ(detail(*screen, Row::planCashDeposit), "14,507.00元");
    // A reason that does not apply shows all the same, with its zero.
    EXPECT_EQ(detail(*screen, Row::debtMoney), "0.00元");
    // All three reason texts must be on screen even though debtMoney is zero.
    for (const char* reason : {"账户资金已触发亏损平仓线，需要补充保证金", "您持有的股票停牌，需要补充保证金",
                               "您有逾期未还的借款需要补交"})
        world->driver().expect(reason);
}

// Runs with 0, 1 and 3 stocks. Section 1 holds n stock rows and then the planCashDeposit cell at
// index n. Only the last stock row draws the complete line: with n = 3, rows 0 and 1 do not and
// row 2 does. Stock rows are scaleHeight6(130) tall and the margin row is scaleHeight6(100).
TEST_F(AddBailScreenTest, SuspendedStocksComeBeforeTheMarginRow) {
    const kit::Json all = {stock("600837", "海通证券", "2000", "10.52"), stock("000725", "京东方Ａ", 5000, 3.86),
                           stock("601318", "中国平安", "300", "45.1")};
    for (int n : {0, 1, 3}) {
        SCOPED_TRACE(n);
        kit::Json list = kit::Json::array();
        for (int i = 0; i < n; ++i) list.push_back(all[static_cast<std::size_t>(i)]);
        world->server.route("GET", "safeMoney2Supplement", StubReply::json(supplementReply(list)));
        auto screen = open();
        auto& table = *screen->tableView();
        table.visibleCells();  // lays the rows out
        ASSERT_EQ(table.numberOfRowsInSection(1), n + 1);
        for (int i = 0; i < n; ++i) {
            const auto row = kit::IndexPath::forRow(i, 1);
            auto cell = std::dynamic_pointer_cast<MVStockStatusCell>(table.cellForRowAtIndexPath(row));
            ASSERT_TRUE(cell);
            // The name label carries stockName and the title label carries stockCode.
            EXPECT_EQ(cell->stockNameLabel()->text(), all[static_cast<std::size_t>(i)]["stockName"]);
            EXPECT_EQ(cell->stockNameTitle()->text(), all[static_cast<std::size_t>(i)]["stockCode"]);
            EXPECT_EQ(cell->showCompleteLine(), i == n - 1);
            EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(row).height(), scaleHeight6(130));
        }
        const auto marginRow = kit::IndexPath::forRow(n, 1);
        EXPECT_EQ(table.cellForRowAtIndexPath(marginRow), screen->amountCell(Row::planCashDeposit));
        EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(marginRow).height(), scaleHeight6(100));
        // Popping and settling before the next n means the next open() pushes a new screen instead
        // of reusing this one.
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

// The label named for the price carries the shares, the one named for the count the price.
TEST_F(AddBailScreenTest, StockRowCrossesPriceAndCount) {
    // The cell is built on its own, with no table, and is fed straight from a dictionary. The
    // numeric shares 5000 come out as "5000", with no decimals added.
    MVStockStatusCell cell;
    cell.setSafeMoneySupplementAssetModel(
        MVSafeMoneySupplementAssetModel::fromDict(stock("000725", "京东方Ａ", 5000, "3.86")));
    EXPECT_EQ(cell.priceLabel()->text(), "5000");
    EXPECT_EQ(cell.countLabel()->text(), "3.86");
    // A recycled row given an empty stock keeps nothing of the one before.
    cell.setSafeMoneySupplementAssetModel(MVSafeMoneySupplementAssetModel::fromDict(kit::Json::object()));
    for (const auto& label : {cell.stockNameLabel(), cell.stockNameTitle(), cell.priceLabel(), cell.countLabel()})
        EXPECT_EQ(label->text(), "");
}

// The stored copy answers at once offline, then the reply: two deliveries, one bar.
TEST_F(AddBailScreenTest, TheBarIsBuiltOnceOverSeveralDeliveries) {
    // offline clears networkStatus. stored is what lies under the "addBail" default, with null
    // meaning nothing stored. asset is the text expected after the last delivery. In the final
    // case the reply is dropped, so only the stored asset "1" shows, as "1.00元".
    struct Case {
        const char* what;
        bool offline;
        kit::Json stored;
        StubReply reply;
        const char* asset;  // what the last delivery said
    };
    // This mirrors the stored shape: a safeMoneySupplement object holding asset "1" and an empty
    // safeMoneySupplementAsset list.
    const kit::Json kept = {{"safeMoneySupplement", {{"asset", "1"}}}, {"safeMoneySupplementAsset", kit::Json::array()}};
    const Case cases[] = {
        {"online", false, nullptr, StubReply::json(supplementReply()), "42,342.80元"},
        {"offline, nothing stored", true, nullptr, StubReply::json(supplementReply()), "42,342.80元"},
        {"offline, stored", true, kept, StubReply::json(supplementReply()), "42,342.80元"},
        {"offline, stored, the reply lost", true, kept, StubReply::dropped(), "1.00元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->server.route("GET", "safeMoney2Supplement", c.reply);
        // Both defaults are written before the push so they are in place when the screen starts
        // loading.
        defaults().set("networkStatus", !c.offline);
        defaults().set("addBail", c.stored);
        auto screen = std::make_shared<MVAddBailController>();
        push(screen);
        // Three seconds leaves room for both the stored copy and the network reply to be
        // delivered.
        settle(3);
        EXPECT_EQ(bars(*screen), 1);
        EXPECT_EQ(detail(*screen, Row::asset), c.asset);
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

// For every failure in apptest::failedReplies, the screen builds no bottom bar, adds no tagged
// subview, keeps only the margin row and never shows the recharge text.
TEST_F(AddBailScreenTest, NoBarWithoutData) {
    for (const auto& failure : apptest::failedReplies()) {
        SCOPED_TRACE(failure.what);
        world->server.route("GET", "safeMoney2Supplement", failure.reply);
        auto screen = open(3);
        EXPECT_FALSE(screen->bottomBar());
        EXPECT_EQ(bars(*screen), 0);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);
        world->driver().expectNot("去充值");
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

// Malformed data degrades field by field. Null amounts read blank. A numeric 1234.5 reads
// "1,234.50元". A closeList that is not an array gives no stock rows, while a list of four junk
// entries still gives four rows. Data that is a list or is missing blanks everything. success is
// true in every case, so the bottom bar is still built.
TEST_F(AddBailScreenTest, BadRepliesShowBlanksAndNoStocks) {
    struct Case {
        const char* what;
        kit::Json data;
        const char* asset;
        int stockRows;
    };
    const Case cases[] = {
        {"nulls", {{"asset", nullptr}, {"closeSafeMoney", nullptr}, {"closeList", nullptr}}, "", 0},
        {"numbers", {{"asset", 1234.5}, {"closeList", kit::Json::array()}}, "1,234.50元", 0},
        {"list a text", {{"asset", "12"}, {"closeList", "x"}}, "12.00元", 0},
        {"list of junk", {{"closeList", {nullptr, 3, "y", kit::Json::array()}}}, "", 4},
        {"data a list", kit::Json::array({1, 2}), "", 0},
        {"no data", nullptr, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Json reply = {{"success", true}};
        // The "no data" case leaves the data key out entirely rather than sending it as null.
        if (!c.data.is_null()) reply["data"] = c.data;
        world->server.route("GET", "safeMoney2Supplement", StubReply::json(reply));
        auto screen = open();
        EXPECT_EQ(detail(*screen, Row::asset), c.asset);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), c.stockRows + 1);
        EXPECT_TRUE(screen->bottomBar());
        // Asking for visible cells builds the junk stock rows inside this case, so that building
        // them is exercised.
        screen->tableView()->visibleCells();
        nav()->popViewControllerAnimated(false);
        settle(0);
    }
}

// An ordinary top-up: whatever step the gate names, the form has nothing fixed on it.
TEST_F(AddBailScreenTest, TheBarRechargesThroughTheGate) {
    // A next_step of 6, 0 or the text "9" leads to the recharge form, and 1 leads to phone
    // verification. Every tap sends its own trade/recharge request.
    struct Case {
        kit::Json nextStep;
        const char* screen;
    };
    const Case cases[] = {
        {6, "MVRechargeController"}, {0, "MVRechargeController"}, {"9", "MVRechargeController"},
        {1, "MVPhoneVerificationController"},
    };
    world->server.route("GET", "safeMoney2Supplement", StubReply::json(supplementReply()));
    auto screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextStep.dump());
        world->server.route("GET", "trade/recharge",
                            StubReply::json({{"success", true}, {"next_step", c.nextStep},
                                             {"data", {{"bankName", "招商银行"}, {"amount", "12860.5"}}}}));
        world->driver().tap("去充值");
        settle();
        world->driver().expectScreen(c.screen);
        // top returns nothing when the verification screen is on top, so the form checks run only
        // for recharge cases. They expect the bank name from the reply and no amount, loan or
        // flags.
        if (auto recharge = world->top<MVRechargeController>()) {
            EXPECT_EQ(recharge->rechargeModel()->bankName, "招商银行");
            EXPECT_EQ(recharge->amount(), "");
            EXPECT_EQ(recharge->loanId(), "");
            EXPECT_FALSE(recharge->hasEnsuranceCash());
            EXPECT_FALSE(recharge->fromSpeedCapital());
        }
        // Only the presented screen is dismissed; the add-margin screen stays in place for the
        // next tap.
        screen->dismissViewControllerAnimated(false);
        settle(0);
    }
    // After a refused gate the add-margin screen is still on top. The four taps in the loop plus
    // this one make five requests.
    world->server.route("GET", "trade/recharge", StubReply::json({{"success", false}, {"message", "暂停充值"}}));
    world->driver().tap("#addBailBar");
    settle();
    EXPECT_EQ(world->top<MVAddBailController>(), screen);
    EXPECT_EQ(requestsTo("GET", "trade/recharge"), 5u);
}

// The help item opens a web page whose URL includes the supplement guide path.
TEST_F(AddBailScreenTest, HelpOpensTheGuidePage) {
    open();
    world->driver().tap("帮助");
    settle();
    auto web = top<MVWebController>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->webTitle(), "补充保证金-帮助");
    EXPECT_NE(web->url().find("mobile/guide_supplement_earnest.html"), std::string::npos);
}

}  // namespace
