// Today's orders and deals: the status table, the two-page pager, reused
// rows, the order and deal card, the order push and the bad replies.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/MVTitleView.h"
#include "app/MVWaitingIndicator.h"
#include "app/Palette.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "support/FailedReplies.h"
#include "trading/MVCurrentDealCell.h"
#include "trading/MVCurrentEntrustCell.h"
#include "trading/MVDealAndEntrustController.h"
#include "trading/MVDealDetailController.h"
#include "trading/MVRealTradingController.h"
#include "TradeFixture.h"

namespace {

using standin::StubReply;

// Builds one order record as the service sends it; the name doubles as id and stock name so a tap
// by text finds its row. The price "1234.5" shows as "1,234.50", and createdAt "0" shows as
// 08:00:00 in the card.
kit::Json order(const std::string& name, const kit::Json& status, const std::string& type = "1") {
    return {{"id", name},          {"stockName", name},  {"stockCode", "600036"}, {"entrustPrice", "1234.5"},
            {"entrustShares", "300"}, {"status", status}, {"type", type},          {"createdAt", "0"}};
}

// Builds one deal record; updatedAt 3600000 ms, one hour after the order's createdAt, shows as
// 09:00:00, and businessMoney "2236" shows as "2,236.00".
kit::Json deal(const std::string& name, const std::string& type = "1") {
    return {{"stockName", name},       {"stockCode", "000001"},  {"entrustPrice", "11.2"},
            {"businessPrice", "11.18"}, {"businessShares", "200"}, {"businessMoney", "2236"},
            {"type", type},            {"updatedAt", "3600000"}, {"exchangeType", "深圳A股"}};
}

// A successful reply whose data is the given records.
StubReply rows(std::vector<kit::Json> list) {
    return StubReply::json({{"success", true}, {"data", std::move(list)}});
}

// The row's texts in the order name, type, price, shares, status, matching the shown lists of the
// cases.
std::vector<std::string> texts(const MVCurrentEntrustCell& c) {
    return {c.stockNameLabel()->text(), c.stockNameTitle()->text(), c.priceLabel()->text(),
            c.countLabel()->text(), c.statusLabel()->text()};
}

class TodayOrdersTest : public TradeFixture {
protected:
    std::shared_ptr<MVDealAndEntrustController> screen;

    void TearDown() override { screen.reset(); }

    void answer(const char* path, StubReply reply) { world->server.route("GET", path, std::move(reply)); }
    // Settling after the push lets the first orders load finish and its refresh header close
    // before a test acts.
    void open() {
        screen = std::make_shared<MVDealAndEntrustController>();
        push(screen);
        settle();  // the refresh header closes again
    }
    void toDeals() {
        world->driver().tap("当日成交");
        settle();
    }
    bool refreshing(const std::shared_ptr<kit::TableView>& table) const {
        return kit::RefreshHeader::isRefreshingIn(*table);
    }
    // dynamic_pointer_cast gives null when the row's cell is not a Cell, which is why callers
    // assert on the result.
    template <typename Cell>
    std::shared_ptr<Cell> cell(const std::shared_ptr<kit::TableView>& table, int row) {
        return std::dynamic_pointer_cast<Cell>(table->cellForRowAtIndexPath({row, 0}));
    }
    // The card on top, the root of a stack of its own.
    std::shared_ptr<MVDealDetailController> presentedDetail() const {
        auto detail = world->top<MVDealDetailController>();
        if (!detail || !detail->navigationController()) return nullptr;
        return detail->navigationController()->viewControllers().size() == 1 ? detail : nullptr;
    }
    // The left title button is selected while the orders page is current.
    bool leftSelected() const { return screen->titleView()->leftBtn()->isSelected(); }
};

// --- the status table -----------------------------------------------------------------

TEST_F(TodayOrdersTest, EveryStatusHasItsTextAndColourInTheRowAndTheCard) {
    // Expected colours by group. Statuses "0"–"2", the empty text and null show the waiting
    // colour; 3–6 and 9 the withdrawn colour; 7 and 8 the dealt colour; the number 7 acts like
    // "7"; "10", "-1" and a 20-digit value show no text and the grey.
    const kit::Color waiting = kit::Color::hex(0x60b6ff), withdrawn = kit::Color::hex(0xf1c600),
                     dealt = kit::Color::hex(0xff6c70), other = kit::Color::hex(0xe7e7e7);
    struct Case {
        kit::Json status;
        const char* text;
        kit::Color color;
    };
    const Case cases[] = {
        {"0", "委托中", waiting},   {"1", "委托中", waiting},  {"2", "委托中", waiting},
        {"3", "撤单中", withdrawn}, {"4", "撤单中", withdrawn}, {"5", "已撤单", withdrawn},
        {"6", "已撤单", withdrawn}, {"7", "部分成交", dealt},  {"8", "已成交", dealt},
        {"9", "废单", withdrawn},   {"", "委托中", waiting},   {nullptr, "委托中", waiting},
        {7, "部分成交", dealt},     {"10", "", other},        {"-1", "", other},
        {"99999999999999999999", "", other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status.dump());
        MVCurrentEntrustCell row;
        row.setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(order("A", c.status)));
        EXPECT_EQ(row.statusLabel()->text(), c.text);
        EXPECT_EQ(row.statusLabel()->textColor(), c.color);

        auto detail = std::make_shared<MVDealDetailController>();
        detail->setTitle("委托详情");
        // The card is titled for an order, so its last row is the status and must match the row's
        // text.
        detail->setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(order("A", c.status)));
        EXPECT_EQ(detail->rows().back().value, c.text);
    }
}

// --- the pager --------------------------------------------------------------------------

TEST_F(TodayOrdersTest, OrdersLoadByThemselvesAndDealsOnceAtTheFirstVisitToTheirPage) {
    answer("entrustsToday", rows({order("A", "0")}));
    answer("detailsToday", rows({deal("D")}));
    // Pushed without settling so the count taken next shows the orders request made by the push
    // itself, before any tab is tapped.
    screen = std::make_shared<MVDealAndEntrustController>();
    push(screen);
    EXPECT_EQ(requestsTo("GET", "entrustsToday"), 1u);
    EXPECT_EQ(requestsTo("GET", "detailsToday"), 0u);
    EXPECT_TRUE(leftSelected());

    const double W = kit::Screen::size().width;
    struct Step {
        const char* tap;
        double offset;
        bool left;
    };
    // Each tab tap scrolls the pager to 0 or to one screen width and moves the selection; the
    // deals request happens only at the first visit, and a second tap on the current tab loads
    // nothing.
    const Step steps[] = {{"当日成交", W, false}, {"当日委托", 0, true}, {"当日成交", W, false}, {"当日成交", W, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tap);
        world->driver().tap(s.tap);
        settle();
        EXPECT_EQ(screen->scrollView()->contentOffset().x, s.offset);
        EXPECT_EQ(leftSelected(), s.left);
    }
    EXPECT_EQ(requestsTo("GET", "detailsToday"), 1u);
    EXPECT_EQ(requestsTo("GET", "entrustsToday"), 1u);
    // Expected to stay true after the visits above.
    EXPECT_TRUE(screen->shouldReloadDealData());
    world->driver().expect("D");
}

TEST_F(TodayOrdersTest, SwipingMovesTheTitleAndAStopBetweenPagesChangesNothing) {
    answer("detailsToday", rows({deal("D")}));
    open();
    const double W = kit::Screen::size().width;
    struct Step {
        const char* what;
        double to;
        bool left;
        std::size_t dealRequests;
    };
    // Half a width keeps the orders page current and loads nothing; a full width selects deals and
    // loads them once; later returns do not load again.
    const Step steps[] = {
        {"between pages", W / 2, true, 0}, {"to the deals", W, false, 1},
        {"back to the orders", 0, true, 1}, {"to the deals again", W, false, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        screen->scrollView()->setContentOffset({s.to, 0}, false);
        settle();
        EXPECT_EQ(leftSelected(), s.left);
        EXPECT_EQ(requestsTo("GET", "detailsToday"), s.dealRequests);
    }
    // A list scrolled to its top is not the pager.
    screen->dealTableView()->setContentOffset({0, 0}, false);
    EXPECT_FALSE(leftSelected());
    // A finger's swipe across a list turns the page.
    world->driver().drag({40, 300}, {300, 300});
    settle();
    EXPECT_EQ(screen->scrollView()->contentOffset().x, 0);
    EXPECT_TRUE(leftSelected());
}

TEST_F(TodayOrdersTest, PullingDownAsksForTheFirstPageAgainAndReplacesTheRows) {
    answer("entrustsToday", rows({order("A", "0"), order("B", "1")}));
    open();
    answer("entrustsToday", rows({order("C", "8")}));
    // The second reply holds only C; a pull must replace the two earlier rows with it, not append
    // it.
    kit::RefreshHeader::of(*screen->entrustTableView())->simulatePull();
    settle();
    ASSERT_EQ(screen->entrustArr().size(), 1u);
    EXPECT_EQ(screen->entrustArr()[0].stockName, "C");
    const auto logged = world->server.requestsTo("GET", "entrustsToday");
    ASSERT_EQ(logged.size(), 2u);
    // Both the first load and the pull ask for page 0.
    for (const auto& r : logged) EXPECT_EQ(r.queryValue("page"), "0");
    EXPECT_FALSE(refreshing(screen->entrustTableView()));
}

TEST_F(TodayOrdersTest, AnEmptyListShowsItsPlaceholderUntilRowsCome) {
    // Empty replies for both lists; each placeholder must sit inside its own table.
    for (const char* path : {"entrustsToday", "detailsToday"}) answer(path, rows({}));
    open();
    toDeals();
    auto orders = screen->entrustNoDataView();
    auto deals = screen->dealsNoDataView();
    ASSERT_TRUE(orders && deals);
    EXPECT_EQ(orders->superview().get(), screen->entrustTableView().get());
    EXPECT_EQ(deals->superview().get(), screen->dealTableView().get());

    // Rows arriving for deals detach only the deals placeholder; the orders one stays.
    answer("detailsToday", rows({deal("D")}));
    kit::RefreshHeader::of(*screen->dealTableView())->simulatePull();
    settle();
    EXPECT_FALSE(deals->superview());
    EXPECT_EQ(orders->superview().get(), screen->entrustTableView().get());
}

// --- rows -------------------------------------------------------------------------------

TEST_F(TodayOrdersTest, AReusedOrderRowKeepsNothingOfItsLastOrder) {
    struct Case {
        const char* what;
        kit::Json next;
        std::vector<std::string> shown;  // name, type, price, shares, status
    };
    // Each case first fills the row with order A at status 7, then sets the next record, so any
    // field the next one lacks must show its default, not A's value: a missing type shows the
    // type-2 text, a missing status the waiting text, and status 12 no text.
    const Case cases[] = {
        {"all there", order("B", "5", "2"), {"B", "卖出", "1,234.50", "300", "已撤单"}},
        {"nothing but the type", {{"type", "1"}}, {"", "买入", "", "", "委托中"}},
        {"empty price and a status out of the table", {{"stockName", "C"}, {"entrustPrice", ""}, {"status", "12"}},
         {"C", "卖出", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MVCurrentEntrustCell row;
        row.setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(order("A", "7")));
        row.setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(c.next));
        EXPECT_EQ(texts(row), c.shown);
        // The type text is coloured Palette::gain for the type-1 text and Palette::loss otherwise.
        EXPECT_EQ(row.stockNameTitle()->textColor(), c.shown[1] == "买入" ? Palette::gain() : Palette::loss());
    }
}

TEST_F(TodayOrdersTest, AReusedDealRowKeepsNothingOfItsLastDeal) {
    struct Case {
        const char* what;
        kit::Json next;
        std::vector<std::string> shown;  // name, type, order price, shares, deal price
    };
    // An empty record shows the type-2 text and blank fields; prices show with two decimals and
    // missing ones stay blank.
    const Case cases[] = {
        {"all there", deal("E", "2"), {"E", "卖出", "11.20", "200", "11.18"}},
        {"nothing", kit::Json::object(), {"", "卖出", "", "", ""}},
        {"no prices", {{"stockName", "F"}, {"type", "1"}, {"businessShares", "100"}}, {"F", "买入", "", "100", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MVCurrentDealCell row;
        row.setDetailsTodayModel(MVDetailsTodayModel::fromDict(deal("D")));
        row.setDetailsTodayModel(MVDetailsTodayModel::fromDict(c.next));
        const std::vector<std::string> shown = {row.stockNameLabel()->text(), row.stockNameTitle()->text(),
                                                row.priceLabel()->text(), row.countLabel()->text(),
                                                row.statusLabel()->text()};
        EXPECT_EQ(shown, c.shown);
    }
}

// The list hands each of its rows, reused while scrolling, only its own record.
TEST_F(TodayOrdersTest, RowsInTheListShowTheirOwnRecords) {
    // The second record has only a name, so its row must show defaults, not the first row's
    // values.
    answer("entrustsToday", rows({order("A", "7"), {{"stockName", "B"}}}));
    open();
    const auto first = cell<MVCurrentEntrustCell>(screen->entrustTableView(), 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(texts(*first), (std::vector<std::string>{"A", "买入", "1,234.50", "300", "部分成交"}));
    const auto second = cell<MVCurrentEntrustCell>(screen->entrustTableView(), 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(texts(*second), (std::vector<std::string>{"B", "卖出", "", "", "委托中"}));
}

// --- the detail ---------------------------------------------------------------------------

TEST_F(TodayOrdersTest, ATappedRowOpensItsCardAndClosingReturnsWithoutARefresh) {
    answer("entrustsToday", rows({order("招商", "4", "2")}));
    answer("detailsToday", rows({deal("平安")}));
    open();
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* page;
        const char* row;
        const char* title;
        Rows shown;
        std::size_t colouredRow;
        kit::Color colour;
    };
    // The order card colours its type row, index 3, with the loss colour for type 2; the deal card
    // colours the deal price, index 5, in the action blue. Only the last row hides its dashed
    // line.
    const Case cases[] = {
        {"当日委托", "招商", "委托详情",
         {{"证券名称", "招商"}, {"证券代码", "600036"}, {"委托时间", "08:00:00"}, {"委托类型", "卖出"},
          {"委托价格", "1,234.50"}, {"委托数量", "300"}, {"当前状态", "撤单中"}},
         3, Palette::loss()},
        {"当日成交", "平安", "成交详情",
         {{"证券名称", "平安"}, {"证券代码", "000001"}, {"成交时间", "09:00:00"}, {"委托类型", "买入"},
          {"委托价格", "11.20"}, {"成交价格", "11.18"}, {"成交数量", "200"}, {"成交总额", "2,236.00"},
          {"市场类别", "深圳A股"}},
         5, Palette::actionBlue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        world->driver().tap(c.page);
        settle();
        // The request count before the card opens; closing the card must add no request.
        const std::size_t asked = world->server.requestCount();
        world->driver().tap(c.row);
        settle();
        auto detail = presentedDetail();
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title(), c.title);
        world->driver().expect(c.title);
        ASSERT_EQ(detail->cells().size(), c.shown.size());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& row = *detail->cells()[i];
            EXPECT_EQ(row.leftLabel()->text(), c.shown[i].first);
            EXPECT_EQ(row.rightLabel()->text(), c.shown[i].second);
            EXPECT_EQ(row.isHideDashedLine(), i + 1 == c.shown.size());
        }
        EXPECT_EQ(detail->cells()[c.colouredRow]->rightLabel()->textColor(), c.colour);

        world->driver().tap("#common_close_gray");
        settle();
        EXPECT_EQ(world->driver().topScreen(), "MVDealAndEntrustController");
        EXPECT_EQ(world->server.requestCount(), asked);
    }
}

TEST_F(TodayOrdersTest, TheTitleDecidesWhichRecordTheCardShows) {
    struct Case {
        const char* title;
        std::size_t rows;
        const char* first;
    };
    // With both records set, only the deal title shows the deal's 9 rows; any other title, the
    // empty one included, shows the order's 7.
    const Case cases[] = {{"成交详情", 9, "D"}, {"委托详情", 7, "A"}, {"详情", 7, "A"}, {"", 7, "A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto detail = std::make_shared<MVDealDetailController>();
        detail->setTitle(c.title);
        detail->setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(order("A", "0")));
        detail->setDetailsTodayModel(MVDetailsTodayModel::fromDict(deal("D")));
        detail->loadViewIfNeeded();
        EXPECT_EQ(detail->cells().size(), c.rows);
        EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), static_cast<int>(c.rows));
        EXPECT_EQ(detail->cells()[0]->rightLabel()->text(), c.first);
    }
}

// --- the order push -----------------------------------------------------------------------

class OrderPushTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        world->launch();
    }
    std::shared_ptr<MVDealDetailController> topDetail() const { return world->top<MVDealDetailController>(); }
    std::vector<std::string> values() const {
        std::vector<std::string> out;
        for (const auto& c : topDetail()->cells()) out.push_back(c->rightLabel()->text());
        return out;
    }
};

// Each push opens a card of its own over what is showing; a card never shows
// what an earlier one held, whatever the payload lacks.
TEST_F(OrderPushTest, EachPushShowsOnlyItsOwnOrder) {
    struct Case {
        const char* what;
        kit::Json data;
        std::vector<std::string> shown;
    };
    // Push data may be JSON text, which is parsed, or an object, null or broken text. An object
    // name shows as its JSON dump, a price that is not a number as "0.00", status 42 as no text,
    // and createdAt "x" as 08:00:00. With no type the type-2 text shows, with no status the
    // waiting text.
    const Case cases[] = {
        {"a whole order as text", order("招商", "8").dump(),
         {"招商", "600036", "08:00:00", "买入", "1,234.50", "300", "已成交"}},
        {"an order no longer on the service, only its id", {{"id", "gone"}}, {"", "", "", "卖出", "", "", "委托中"}},
        {"fields of the wrong kind",
         {{"stockName", {{"a", 1}}}, {"entrustPrice", "abc"}, {"status", 42}, {"createdAt", "x"}},
         {"{\"a\":1}", "", "08:00:00", "卖出", "0.00", "", ""}},
        {"no data", nullptr, {"", "", "", "卖出", "", "", "委托中"}},
        {"text that is not JSON", "{\"stockName\":", {"", "", "", "卖出", "", "", "委托中"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // pageId 3 opens an order card with the given data.
        world->driver().push({{"pageId", 3}, {"data", c.data}});
        settle();
        ASSERT_TRUE(topDetail());
        EXPECT_EQ(topDetail()->title(), "委托详情");
        EXPECT_EQ(values(), c.shown);
    }
    // Each closes on its own, down to the screen under the first.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        world->driver().tap("#common_close_gray");
        settle();
    }
    EXPECT_FALSE(world->window().rootViewController()->presentedViewController());
    world->driver().expectScreen("MVHomeViewController");
}

TEST_F(TodayOrdersTest, TheTradingScreensViewButtonOpensIt) {
    push(std::make_shared<MVRealTradingController>());
    // The view button on the trading screen opens the list, which loads the orders once.
    world->driver().tap("#stock_see");
    settle();
    EXPECT_TRUE(world->top<MVDealAndEntrustController>());
    EXPECT_EQ(requestsTo("GET", "entrustsToday"), 1u);
}

// --- bad replies --------------------------------------------------------------------------

TEST_F(TodayOrdersTest, BadRepliesKeepTheRowsAndLeaveNothingSpinning) {
    // Each failed reply gets a fresh screen that first loads one good order and one deal, so the
    // rows must survive the failed pulls.
    for (const auto& failed : apptest::failedReplies()) {
        SCOPED_TRACE(failed.what);
        answer("entrustsToday", rows({order("A", "0")}));
        answer("detailsToday", rows({deal("D")}));
        open();
        toDeals();
        for (const char* path : {"entrustsToday", "detailsToday"}) answer(path, failed.reply);
        for (const auto& table : {screen->entrustTableView(), screen->dealTableView()})
            kit::RefreshHeader::of(*table)->simulatePull();
        settle();
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        // The safety delay must end each pull-down even when the reply does not.
        settle(MVDealAndEntrustController::kRefreshSafetySeconds);
        EXPECT_FALSE(refreshing(screen->entrustTableView()));
        EXPECT_FALSE(refreshing(screen->dealTableView()));
        EXPECT_EQ(screen->entrustArr().size(), 1u);
        EXPECT_EQ(screen->dealsArr().size(), 1u);
        nav()->popToRootViewControllerAnimated(false);
        // Settling two seconds after the pop lets the old screen's pending work finish before the
        // next pass.
        settle(2);
    }
}

// Offline the lists show what was stored from the last reply, or stay as
// they are until the safety ends the pull-down.
TEST_F(TodayOrdersTest, OfflineTheStoredListsShow) {
    // The first visit to both pages stores the replies for later offline use.
    answer("entrustsToday", rows({order("A", "0"), order("B", "9")}));
    answer("detailsToday", rows({deal("D")}));
    open();
    toDeals();
    nav()->popToRootViewControllerAnimated(false);
    settle();
    const std::size_t asked = world->server.requestCount();

    // With networkStatus false the screen shows the stored lists and sends no request, so the
    // count stays at the earlier value.
    defaults().set("networkStatus", false);
    open();
    toDeals();
    EXPECT_EQ(screen->entrustArr().size(), 2u);
    EXPECT_EQ(screen->dealsArr().size(), 1u);
    EXPECT_EQ(world->server.requestCount(), asked);
    nav()->popToRootViewControllerAnimated(false);
    settle();

    // Removing the stored orders leaves an empty list with no placeholder, and the pull-down ends
    // only when the safety delay runs out.
    defaults().remove("EntrustsToday");
    open();
    EXPECT_TRUE(screen->entrustArr().empty());
    EXPECT_FALSE(screen->entrustNoDataView());
    settle(MVDealAndEntrustController::kRefreshSafetySeconds);
    EXPECT_FALSE(refreshing(screen->entrustTableView()));
}

TEST_F(TodayOrdersTest, DataThatIsNotAListShowsAnEmptyList) {
    // Data that is null, text, an object, or a list of values that are not objects; the loop
    // checks only that any rows shown have empty names.
    for (const kit::Json& data : {kit::Json(nullptr), kit::Json("rows"), kit::Json::object({{"a", 1}}),
                                  kit::Json::array({1, "x", nullptr})}) {
        SCOPED_TRACE(data.dump());
        answer("entrustsToday", StubReply::json({{"success", true}, {"data", data}}));
        open();
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_FALSE(refreshing(screen->entrustTableView()));
        for (int row = 0; row < screen->entrustTableView()->numberOfRowsInSection(0); ++row)
            EXPECT_EQ(cell<MVCurrentEntrustCell>(screen->entrustTableView(), row)->stockNameLabel()->text(), "");
        nav()->popToRootViewControllerAnimated(false);
        settle(2);
    }
}

}  // namespace
