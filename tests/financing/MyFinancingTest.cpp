/*
 * Drives the my-financing screen, MVStockCapitalController, against the demo service and a stub
 * server. It checks the loan cards, the header sums and their font sizes, refreshing, the offline
 * fallback, the gate on applying and the first-visit guide. The helpers build loan records and a
 * loans reply whose count follows the array it is given. The fixture signs in and registers the
 * same account with the demo service. open() shows a fresh screen for a given account status.
 * Replies are routed before open() because the screen asks for the list as soon as it appears.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoanFixture.h"
#include "app/KDNoDataView.h"
#include "app/MVWaitingIndicator.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "financing/MVCapitalDetailController.h"
#include "financing/MVMyCapitalHeaderView.h"
#include "financing/MVStockCapitalCell.h"
#include "financing/MVStockCapitalController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "support/AppWorld.h"
#include "support/FailedReplies.h"

namespace {

using standin::StubReply;

// One token and one cell are used both to sign in and to register the demo account, so the
// service's answers belong to the signed-in user.
constexpr const char* kToken = "tok-capital";
constexpr const char* kCell = "13812345678";
// 2026-03-01 00:00 in Shanghai.
constexpr const char* kMarch1 = "1772294400000";

// Turns grid units into a point size through Fonts::grid, so the font expectations below can be
// written in grid units.
double units(double gridUnits) { return Fonts::grid(gridUnits).size(); }

// Builds a loan record that defaults to 20,000 borrowed and 12 days left, which CardsByLoanStatus
// expects as "20,000.00" and "12天". borrow and left are Json, so a test can pass an empty string
// in their place.
kit::Json loan(const char* id, const char* status, kit::Json borrow = "20000", kit::Json left = "12") {
    return {{"id", id},           {"borrowMoney", std::move(borrow)}, {"leftRepaymentDays", std::move(left)},
            {"status", status},   {"type", "1"},                      {"plannedRepaymentAt", kMarch1},
            {"margin", "5000"},   {"totalFee", "300"}};
}

// totalLoanCount is the array size as a string and hasLoan is true only when loans is non-empty.
// For example, two loans give "当前配资项目(2)" on screen.
kit::Json loansReply(kit::Json loans, const char* borrowed = "40000", const char* margin = "10000") {
    const auto count = std::to_string(loans.size());
    return {{"success", true},
            {"data", {{"totalBorrowMoney", borrowed}, {"totalLoanCount", count}, {"totalMargin", margin},
                      {"hasLoan", !loans.empty()}, {"loans", std::move(loans)}}}};
}

// My financing pushed on a stack, signed in on the demo service; the first
// visit's guide is already seen unless a test says otherwise.
class MyFinancingTest : public apptest::AppTest {
protected:
    // The screen is kept here so that TearDown can release it after each test.
    std::shared_ptr<MVStockCapitalController> screen;

    MyFinancingTest() : AppTest({.demoService = true}) {}

    // networkStatus is set true so that the screen asks the server and not the store, and
    // kFirstSeeKey is set so that the guide stays hidden. The account is registered after signIn
    // under the same token.
    void SetUp() override {
        defaults().set("networkStatus", true);
        defaults().set(MVStockCapitalController::kFirstSeeKey, true);
        world->signIn(kToken, kCell);
        standin::DemoService::Account a;
        a.token = kToken;
        a.cell = kCell;
        world->demo->addAccount(a);
    }
    void TearDown() override { screen.reset(); }

    // The status goes into the index model's userAccountStatus, which the apply gate reads.
    // settle(0) lets the request sent on appearing run.
    void open(const char* status = "0") {
        screen = std::make_shared<MVStockCapitalController>();
        MVUserIndexModel index;
        index.userAccountStatus = status;
        screen->setUserIndexModel(index);
        world->show(screen);
        settle(0);
    }
    // Only visible cells are collected, and any cell that is not a loan card is skipped.
    std::vector<std::shared_ptr<MVStockCapitalCell>> cards() const {
        std::vector<std::shared_ptr<MVStockCapitalCell>> out;
        for (const auto& c : screen->tableView()->visibleCells())
            if (auto card = std::dynamic_pointer_cast<MVStockCapitalCell>(c)) out.push_back(card);
        return out;
    }
    bool refreshing() const { return screen->refreshHeader()->isRefreshing(); }
};

// --- the cards -----------------------------------------------------------------------------

TEST_F(MyFinancingTest, CardsByLoanStatus) {
    struct Case {
        const char* status;
        const char* text;
        kit::Color color;
        const char* date;
        const char* days;
    };
    // The status decides the label's text and colour. Statuses 0 and 1 show "-" for the date and
    // days; 8 is overdue in the gain colour; and 11 or an empty status show no text, in white, yet
    // still show the date.
    const Case cases[] = {
        {"0", "待充值", Palette::gain(), "-", "-"},
        {"1", "筹款中", Palette::loanRunning(), "-", "-"},
        {"2", "交易中", Palette::loanRunning(), "2026-03-01", "12天"},
        {"3", "交易中", Palette::loanRunning(), "2026-03-01", "12天"},
        {"5", "交易中", Palette::loanRunning(), "2026-03-01", "12天"},
        {"9", "交易中", Palette::loanRunning(), "2026-03-01", "12天"},
        {"10", "交易中", Palette::loanRunning(), "2026-03-01", "12天"},
        {"8", "逾期", Palette::gain(), "2026-03-01", "12天"},
        {"11", "", kit::Color::white(), "2026-03-01", "12天"},
        {"", "", kit::Color::white(), "2026-03-01", "12天"},
    };
    kit::Json loans = kit::Json::array();
    // Each loan's id is its status, so the ten rows are distinct records.
    for (const auto& c : cases) loans.push_back(loan(c.status, c.status));
    world->server.route("GET", "loans", StubReply::json(loansReply(loans)));
    open();
    // One row per case shows that no status is filtered out of the list.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(std::size(cases)));
    std::vector<std::shared_ptr<MVStockCapitalCell>> shown;
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        // Cells are built through cellForRowAtIndexPath rather than read from visibleCells, since
        // ten rows need not all be on screen.
        shown.push_back(std::dynamic_pointer_cast<MVStockCapitalCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), kit::IndexPath::forRow(row, 0))));
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.status);
        EXPECT_EQ(shown[i]->statusLabel()->text(), c.text);
        EXPECT_EQ(shown[i]->statusLabel()->textColor(), c.color);
        EXPECT_EQ(shown[i]->dateLabel()->text(), c.date);
        EXPECT_EQ(shown[i]->timeLabel()->text(), c.days);
        EXPECT_EQ(shown[i]->earningsLabel()->text(), "20,000.00");
    }
}

// One card reused for loan after loan: each shows only its own values.
// A card at the foot of the list opens its loan's page, whose 续借 and 还款
// bar lies where the card was: the second click of a double click 0.9 s
// after the first, the slowest a desktop allows, presses neither, though the
// bar has rested a double click's interval since the page slid in. A click
// of the person's own then does.
TEST_F(MyFinancingTest, ADoubleClickOnACardAtTheFootPressesNothingOnItsLoansPage) {
    // Six trading loans make the list long enough for a card to lie at the window's foot, and each
    // loan's detail is routed so that its page can open.
    kit::Json loans = kit::Json::array();
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) {
        loans.push_back(loan(id, "3", "20000", "20"));
        world->server.route("GET", std::string("loans/") + id,
                            StubReply::json(fintest::ok(fintest::loanRecord("3", "20", id))));
    }
    world->server.route("GET", "loans", StubReply::json(loansReply(loans)));
    struct Case {
        const char* button;
        double across;  // of the window's width
        const char* opens;  // what its press shows
    };
    // addBtn sits a quarter of the way across and minusBtn three quarters, so each case clicks the
    // point where that button will lie on the page.
    for (const Case c : {Case{"addBtn", 0.25, "确认续借"}, Case{"minusBtn", 0.75, "本次还款金额为"}}) {
        SCOPED_TRACE(c.button);
        open();
        settle();
        const kit::Rect bounds = world->window().bounds();
        // The point is 10 points above the window's bottom edge, on the lowest card.
        const kit::Point at{bounds.width() * c.across, bounds.height() - 10};
        auto card = world->window().hitTest(at);
        ASSERT_TRUE(card);
        // The hit card itself must receive the touch, or the first click would open nothing.
        ASSERT_TRUE(world->window().touchDispatcher().reaches(*card));
        clickNow(at);
        settle(0.9);
        auto page = std::dynamic_pointer_cast<MVCapitalDetailController>(world->driver().topViewController());
        ASSERT_TRUE(page);
        auto button = world->driver().find(std::string("#") + c.button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->convertRectTo(button->bounds(), nullptr).contains(at));
        ASSERT_TRUE(std::dynamic_pointer_cast<kit::Control>(button)->isEnabled());
        clickNow(at);
        settle();
        EXPECT_EQ(world->driver().topViewController(), page);
        EXPECT_FALSE(world->driver().sees(c.opens));
        // A tap made by the test on its own does press the button, which shows that only the
        // double click's second half was ignored.
        world->driver().tap(std::string("#") + c.button);
        settle();
        EXPECT_TRUE(world->driver().sees(c.opens));
        // A blank controller replaces the stack before the next case opens the screen again.
        world->show(std::make_shared<kit::ViewController>());
        settle();
    }
}

TEST_F(MyFinancingTest, AReusedCardShowsOnlyItsOwnLoan) {
    struct Case {
        kit::Json record;
        const char* amount;
        double font;
        const char* date;
        const char* days;
        kit::Color daysColor;
        const char* status;
    };
    // The amount's font steps down as the sum grows: 999,999.00 at 32 units, 1,000,000.00 at 30,
    // 10,000,000.50 at 28 and 100,000,000.00 at 26. Days of 3 and 0 show in the gain colour and 4
    // and 40 in white. A record with only an id leaves every text empty.
    const Case cases[] = {
        {loan("a", "3", "1000000", "3"), "1,000,000.00", 30, "2026-03-01", "3天", Palette::gain(), "交易中"},
        {loan("b", "3", "999999", "4"), "999,999.00", 32, "2026-03-01", "4天", kit::Color::white(), "交易中"},
        {loan("c", "3", "100000000", "40"), "100,000,000.00", 26, "2026-03-01", "40天", kit::Color::white(), "交易中"},
        {loan("d", "3", "10000000.5", "0"), "10,000,000.50", 28, "2026-03-01", "0天", Palette::gain(), "交易中"},
        {{{"id", "e"}}, "", 32, "", "", Palette::gain(), ""},
        {loan("f", "0", "2000", ""), "2,000.00", 32, "-", "-", Palette::gain(), "待充值"},
    };
    // One card is reused for every case, so any field not reset from the new record would still
    // show the last loan's value.
    MVStockCapitalCell card;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record.dump());
        card.setLoansModel(MVLoansModel::fromDict(c.record));
        EXPECT_EQ(card.earningsLabel()->text(), c.amount);
        EXPECT_DOUBLE_EQ(card.earningsLabel()->font().size(), units(c.font));
        EXPECT_EQ(card.dateLabel()->text(), c.date);
        EXPECT_EQ(card.timeLabel()->text(), c.days);
        EXPECT_EQ(card.timeLabel()->textColor(), c.daysColor);
        EXPECT_EQ(card.statusLabel()->text(), c.status);
    }
}

// The borrowed sum shows at 60 units for 1,000,000.00 and at 80 for 999,999.00. The margin shows
// at 36 for 999,999.00 and for 12.50, and at 28 for 1,000,000.00.
TEST_F(MyFinancingTest, HeaderSumsAndTheirSize) {
    struct Case {
        const char* borrowed;
        const char* margin;
        const char* borrowedShown;
        double borrowedFont;
        const char* marginShown;
        double marginFont;
    };
    // In order: an empty sum keeps what the case before showed.
    const Case cases[] = {
        {"1000000.00", "999999.00", "1,000,000.00", 60, "999,999.00", 36},
        {"999999.00", "1000000", "999,999.00", 80, "1,000,000.00", 28},
        {"", "12.5", "999,999.00", 80, "12.50", 36},
    };
    auto header = MVMyCapitalHeaderView::myCapitalHeaderView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.borrowed);
        header->setRealTradingHeadModel(
            MVRealTradingHeadModel::fromDict({{"totalBorrowMoney", c.borrowed}, {"totalMargin", c.margin}}));
        EXPECT_EQ(header->totalAmountLabel()->text(), c.borrowedShown);
        EXPECT_DOUBLE_EQ(header->totalAmountLabel()->font().size(), units(c.borrowedFont));
        EXPECT_EQ(header->ensureMoneyLabel()->text(), c.marginShown);
        EXPECT_DOUBLE_EQ(header->ensureMoneyLabel()->font().size(), units(c.marginFont));
    }
}

TEST_F(MyFinancingTest, ShowsTheSummaryTheCountAndTheMenu) {
    world->server.route("GET", "loans",
                        StubReply::json(loansReply({loan("1", "3"), loan("2", "0")}, "40000", "10000")));
    open();
    world->driver().expectScreen("MVStockCapitalController");
    for (const char* text : {"Marvolt-我的配资", "40,000.00", "10,000.00", "随充随配", "智能增配", "当前配资项目(2)",
                             "查看历史记录", "待充值", "交易中"}) {
        world->driver().expect(text);
    }
    // The placeholder has no superview while there are loans to show.
    EXPECT_FALSE(screen->noDataView()->superview());
    EXPECT_EQ(screen->loansArray().size(), 2u);
}

TEST_F(MyFinancingTest, NoLoansShowsThePlaceholder) {
    world->server.route("GET", "loans", StubReply::json(loansReply(kit::Json::array(), "0", "0")));
    open();
    EXPECT_TRUE(screen->noDataView()->superview());
    world->driver().expect(KDNoDataView::kText);
    world->driver().expect("当前配资项目(0)");

    // After the reload notification, the list with one loan replaces the placeholder and the count
    // reads 1.
    world->server.route("GET", "loans", StubReply::json(loansReply(kit::Json::array({loan("1", "3")}))));
    kit::NotificationCenter::defaultCenter().post(MVStockCapitalController::kReloadNotification);
    settle(0);
    EXPECT_FALSE(screen->noDataView()->superview());
    world->driver().expect("当前配资项目(1)");
}

// --- refreshing ----------------------------------------------------------------------------

TEST_F(MyFinancingTest, AsksOnAppearingAndOnceMoreAsThePullStarts) {
    open();
    // One request goes out on appearing; once kFirstRefreshDelay has passed, the pull that starts
    // makes a second one, and both end with no spinner left.
    EXPECT_EQ(requestsTo("GET", "loans"), 1u);
    settle(MVStockCapitalController::kFirstRefreshDelay);
    EXPECT_EQ(requestsTo("GET", "loans"), 2u);
    EXPECT_FALSE(refreshing());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

TEST_F(MyFinancingTest, ALoanCreatedFurtherUpReloadsTheList) {
    open();
    settle();
    const auto before = requestsTo("GET", "loans");
    kit::NotificationCenter::defaultCenter().post(MVStockCapitalController::kReloadNotification);
    settle(0);
    // Each reload notification sends exactly one more list request.
    EXPECT_EQ(requestsTo("GET", "loans"), before + 1);
}

TEST_F(MyFinancingTest, AFailedPullKeepsTheCards) {
    for (const auto& c : apptest::failedReplies()) {
        SCOPED_TRACE(c.what);
        // The good list is routed again in every case, because the previous case left a failing
        // route in place.
        world->server.route("GET", "loans", StubReply::json(loansReply({loan("1", "3"), loan("2", "8")})));
        open();
        settle();
        ASSERT_EQ(cards().size(), 2u);

        // The failing reply is routed only now, so the pull, not the opening, meets it.
        world->server.route("GET", "loans", c.reply);
        world->driver().pullDown();
        settle(0);
        EXPECT_EQ(cards().size(), 2u);
        world->driver().expect("逾期");
        world->driver().expect("40,000.00");
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), c.notice);
        EXPECT_EQ(refreshing(), c.refused);  // a refusal reaches no handler: the safety ends the pull
        // Once kRefreshSafetySeconds have passed, the pull has ended in every case, including a
        // refusal that never reached a handler.
        settle(MVStockCapitalController::kRefreshSafetySeconds);
        EXPECT_FALSE(refreshing());
    }
}

TEST_F(MyFinancingTest, OfflineTheStoredListIsShown) {
    // The list is stored under "LoansPage", the cache key that the getLoans call uses, so with the
    // network off the screen shows it without a request.
    defaults().set("LoansPage", loansReply(kit::Json::array({loan("7", "8")}), "20000", "5000"));
    defaults().set("networkStatus", false);
    open();
    settle();
    EXPECT_EQ(requestsTo("GET", "loans"), 0u);
    world->driver().expect("逾期");
    world->driver().expect("20,000.00");
    EXPECT_FALSE(refreshing());
}

// --- applying for financing ----------------------------------------------------------------

TEST_F(MyFinancingTest, AnAccountAtRiskIsRefusedBeforeAsking) {
    struct Case {
        const char* status;
        const char* entry;
        const char* path;
        bool asks;
    };
    // Statuses 1 and 2 are refused before any request is sent. Statuses 0, empty and 3 go on and
    // ask for the terms.
    const Case cases[] = {
        {"1", "随充随配", "loans/recharge_loan", false}, {"2", "智能增配", "loans/smart_loan", false},
        {"2", "随充随配", "loans/recharge_loan", false}, {"0", "随充随配", "loans/recharge_loan", true},
        {"0", "智能增配", "loans/smart_loan", true},     {"", "智能增配", "loans/smart_loan", true},
        {"3", "随充随配", "loans/recharge_loan", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.status) + " " + c.entry);
        open(c.status);
        settle();
        const auto before = requestsTo("GET", c.path);
        world->driver().tap(c.entry);
        settle(0);
        // An eligible account goes on to the form, which asks for its terms again.
        if (c.asks) {
            EXPECT_GT(requestsTo("GET", c.path), before);
        } else {
            EXPECT_EQ(requestsTo("GET", c.path), before);
        }
        EXPECT_EQ(noticeText(), c.asks ? "" : MVStockCapitalController::kBlockedNotice);
        settle(5);
    }
}

TEST_F(MyFinancingTest, AnEligibleAccountGoesOnToTheRechargeAsYouGoForm) {
    open("0");
    settle();
    world->driver().tap("随充随配");
    settle();
    world->driver().expectScreen("MVSpeedCapitalController");
}

// The demo service holds status 2 while the screen was opened with "0". The terms request is sent
// once, the service's refusal shows the same blocked notice, and the screen stays.
TEST_F(MyFinancingTest, TheServiceRefusesAnAccountAtRiskInItsOwnWords) {
    standin::DemoService::Account a = world->demo->account(kToken);
    a.userAccountStatus = "2";
    world->demo->addAccount(a);
    open("0");  // opened from the trading screen: no record of the state
    settle();
    world->driver().tap("随充随配");
    settle(0);
    EXPECT_EQ(requestsTo("GET", "loans/recharge_loan"), 1u);
    EXPECT_EQ(noticeText(), MVStockCapitalController::kBlockedNotice);
    world->driver().expectScreen("MVStockCapitalController");
}

// --- the first visit -----------------------------------------------------------------------

TEST_F(MyFinancingTest, TheFirstVisitShowsTwoCoversOneAfterTheOther) {
    defaults().remove(MVStockCapitalController::kFirstSeeKey);
    open();
    // The guide is marked as seen as soon as the screen opens, before any cover is shown or
    // tapped.
    EXPECT_TRUE(defaults().boolForKey(MVStockCapitalController::kFirstSeeKey));  // before any tap
    EXPECT_FALSE(world->driver().findId("mycapitalCover"));
    // The cover appears only after kFirstRefreshDelay has passed.
    settle(MVStockCapitalController::kFirstRefreshDelay);
    EXPECT_EQ(requestsTo("GET", "loans"), 1u);  // the guide starts no pull of its own
    ASSERT_TRUE(world->driver().findId("mycapitalCover"));
    world->driver().tap("#mycapitalCover");
    settle(0);
    // A tap on the first cover replaces it with a second one; a tap on the second leaves none.
    ASSERT_TRUE(world->driver().findId("mycapitalCover"));  // the second one
    world->driver().tap("#mycapitalCover");
    settle(0);
    EXPECT_FALSE(world->driver().findId("mycapitalCover"));
}

}  // namespace
