/*
 * These tests check the home screen on the demo service: which header it shows, how the header
 * formats assets, and how the recent-loans ticker steps. Signed out, the screen shows the overview
 * title view and a ticker. The ticker selects one row per kBoardcastInterval and is driven by
 * settling time. Signed in, it shows the asset header, which is fed by userIndex, and the bell,
 * which is fed by msg/count. signIn registers a matching demo account, so unrouted requests get
 * its figures. open always builds a new controller, so a case that reroutes a reply and then opens
 * sees that reply. A subclass reruns the layout on a 320 x 480 device.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/MVCheckCellController.h"
#include "app/MVWaitingIndicator.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "home/MVBoardcastCell.h"
#include "home/MVHomeHeaderView.h"
#include "home/MVHomeTitleView.h"
#include "home/MVHomeViewController.h"
#include "financing/MVStockCapitalController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"
#include "support/AppWorld.h"
#include "support/FailedReplies.h"

namespace {

using standin::StubReply;

// The same token and number go to both world->signIn and the demo account, so the demo can match
// requests to that account.
constexpr const char* kToken = "tok-home";
constexpr const char* kCell = "13812345678";

// Puts the asset object beside an account status under data, in the shape userIndex answers with.
kit::Json userIndexReply(kit::Json asset, const char* status = "0") {
    return {{"success", true}, {"data", {{"userAccountStatus", status}, {"asset", std::move(asset)}}}};
}

// Builds count ticker records named 用户0, 用户1 and so on, each borrowing 10000.
kit::Json recentLoans(int count) {
    kit::Json rows = kit::Json::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"nick", "用户" + std::to_string(i)}, {"borrowMoney", "10000"}, {"image_id", ""}});
    return {{"success", true}, {"data", rows}};
}

// Converts grid units to a point size, so font expectations can be written in grid units.
double units(double gridUnits) { return Fonts::grid(gridUnits).size(); }

// The home screen as the root of a stack of its own, on the demo service.
class HomeScreenTest : public apptest::AppTest {
protected:
    std::shared_ptr<MVHomeViewController> screen;

    HomeScreenTest() : AppTest({.demoService = true}) {}
    explicit HomeScreenTest(kit::Size device) : AppTest({.device = device, .demoService = true}) {}

    // Every test starts online. The fifteen-second pull test turns the network off itself.
    void SetUp() override { defaults().set("networkStatus", true); }
    void TearDown() override { screen.reset(); }

    // 12860.50 available plus 68342.17 in stock gives the total "81,202.67" that the header shows.
    // The default rate 0.0527 shows as "+5.27%".
    void signIn(const char* profit = "3421.36", const char* rate = "0.0527", const char* status = "0") {
        world->signIn(kToken, kCell);
        standin::DemoService::Account a;
        a.token = kToken;
        a.cell = kCell;
        a.availableMoney = "12860.50";
        a.stockValue = "68342.17";
        a.profitMoney = profit;
        a.profitRate = rate;
        a.userAccountStatus = status;
        world->demo->addAccount(a);
    }
    // settle(0) runs pending work without letting time pass, so the ticker has not stepped yet
    // when open returns.
    void open() {
        screen = std::make_shared<MVHomeViewController>();
        world->show(screen);
        settle(0);
    }
    MVHomeHeaderView& header() const { return *screen->loginView(); }
    // Returns the highlighted ticker row, or nullopt when none is selected.
    std::optional<int> selectedTickerRow() const {
        auto ip = screen->boardcastTableView()->indexPathForSelectedRow();
        return ip ? std::optional<int>(ip->row) : std::nullopt;
    }
};

// --- which header ------------------------------------------------------------------------

TEST_F(HomeScreenTest, SignedOutShowsTheOverviewAndTheTicker) {
    open();
    ASSERT_TRUE(screen->unloginView());
    EXPECT_FALSE(screen->loginView());
    world->driver().expect("12860位用户在操盘（元）");
    world->driver().expect("386,520,000.00");
    world->driver().expect("首次五千元免息");
    world->driver().expect("佣金低至万三");
    EXPECT_FALSE(screen->boardcastArr().empty());
    EXPECT_TRUE(screen->isBoardcasting());
    // Signed out, the screen requests neither the user index nor the message count.
    EXPECT_EQ(requestsTo("GET", "userIndex"), 0u);
    EXPECT_EQ(requestsTo("GET", "msg/count"), 0u);
}

TEST_F(HomeScreenTest, SignedInShowsTheAssetsWithTheirProfit) {
    signIn();
    open();
    ASSERT_TRUE(screen->loginView());
    EXPECT_FALSE(screen->unloginView());
    EXPECT_FALSE(screen->isBoardcasting());
    world->driver().expect("81,202.67");
    EXPECT_EQ(header().profitLabel()->text(), "浮盈  +3,421.36");
    EXPECT_EQ(header().levelLabel()->text(), "+5.27%");
    world->driver().expect("账户托管至新浪支付");
    // Signed in, the overview is not requested, and the message count is requested once.
    EXPECT_EQ(requestsTo("GET", "loanOverview"), 0u);
    EXPECT_EQ(requestsTo("GET", "msg/count"), 1u);
}

TEST_F(HomeScreenTest, ASignInThroughRefreshHomeSwitchesToTheAssets) {
    open();
    ASSERT_TRUE(screen->isBoardcasting());
    signIn();
    // After a sign-in, posting refreshHome is enough to swap the header and stop the ticker
    // without reopening the screen.
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    settle(0);
    EXPECT_TRUE(screen->loginView());
    EXPECT_FALSE(screen->unloginView());
    EXPECT_FALSE(screen->isBoardcasting());
}

// --- the asset header ----------------------------------------------------------------------

TEST_F(HomeScreenTest, ProfitLineAndRateBySign) {
    struct Case {
        kit::Json profit, rate;
        const char* line;
        const char* rateText;
        kit::Color color;
    };
    // The sign picks the colour and the prefix: gain colour with "+", loss colour with "-". Zero,
    // or profit text that is not a number, shows "0.00" in white with no sign. A rate without a
    // sign gets a leading space instead. 0.12345 is 12.345%, and half-even rounding makes that
    // "12.34". Empty profit leaves only the caption.
    const Case cases[] = {
        {"12.5", "0.0125", "浮盈  +12.50", "+1.25%", Palette::gain()},
        {"-12.5", "-0.0125", "浮盈  -12.50", "-1.25%", Palette::loss()},
        {"0", "0", "浮盈  0.00", " 0.00%", kit::Color::white()},
        {"abc", "0.01", "浮盈  0.00", " 1.00%", kit::Color::white()},
        {"1234567.891", "0.12345", "浮盈  +1,234,567.89", "+12.34%", Palette::gain()},  // half-even
        // Nothing to show: the line keeps one label, never a second.
        {"", "", "浮盈  ", " 0.00%", kit::Color::white()},
    };
    signIn();
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profit.dump());
        // Rerouting before each pull means the pull alone brings the new figures.
        world->server.route("GET", "userIndex",
                            StubReply::json(userIndexReply({{"totalAsset", "100"}, {"profitMoney", c.profit},
                                                            {"profitRate", c.rate}})));
        world->driver().pullDown();
        settle(0);
        EXPECT_EQ(header().profitLabel()->text(), c.line);
        EXPECT_EQ(header().levelLabel()->text(), c.rateText);
        EXPECT_EQ(header().levelLabel()->textColor(), c.color);
        EXPECT_EQ(header().levelLabel()->borderColor(), c.color);
        // The first four characters (the caption and its two spaces) are in the hint colour, and
        // the figure from index 4 on is in the sign colour. The empty case has length 4, so the
        // figure check is skipped for it.
        const auto& runs = header().profitLabel()->attributedText();
        ASSERT_TRUE(runs.has_value());
        EXPECT_EQ(runs->colorAt(0, c.color), Palette::hint());
        EXPECT_EQ(runs->colorAt(3, c.color), Palette::hint());
        if (runs->length() > 4) {
            EXPECT_EQ(runs->colorAt(4, Palette::hint()), c.color);
        }
    }
}

TEST_F(HomeScreenTest, TotalShrinksAsItGrows) {
    struct Case {
        const char* total;
        double font;
        const char* shown;
    };
    // The font shrinks with the number of digits: six digits take 110, seven take 98, eight take
    // 90 and nine take 83. A negative total takes the size of its magnitude.
    const Case cases[] = {
        {"100000000", 83, "100,000,000.00"}, {"99999999", 90, "99,999,999.00"}, {"1000000", 98, "1,000,000.00"},
        {"999999", 110, "999,999.00"},       {"-100000000", 83, "-100,000,000.00"},
    };
    auto view = MVHomeHeaderView::homeHeaderView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        MVUserIndexAssetModel asset;
        asset.totalAsset = c.total;
        // Only totalAsset is set, so the font depends on that alone.
        view->setUserIndexAssetModel(asset);
        EXPECT_DOUBLE_EQ(view->amountLabel()->font().size(), units(c.font));
        EXPECT_EQ(view->amountLabel()->text(), c.shown);
    }
}

// Status "1" or "3" shows 预警 and "2" shows 风险. Any other value hides the pill but keeps its last
// title. Afterwards the background is statusRisk, left by the last shown state.
TEST_F(HomeScreenTest, StatusPillByAccountState) {
    struct Case {
        const char* status;
        bool hidden;
        const char* title;  // null: as it was before
    };
    // Run in order: each case starts from what the one before left.
    const Case cases[] = {
        {"1", false, "  预警"}, {"3", false, "  预警"}, {"2", false, "  风险"},
        {"", true, "  风险"},   {"0", true, "  风险"},  {"x", true, "  风险"},
    };
    auto view = MVHomeHeaderView::homeHeaderView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        MVUserIndexModel index;
        index.userAccountStatus = c.status;
        view->setUserIndexModel(index);
        EXPECT_EQ(view->statusView()->isHidden(), c.hidden);
        EXPECT_EQ(view->statusBtn()->title().value_or(""), c.title);
    }
    EXPECT_EQ(view->statusBtn()->backgroundColor(), Palette::statusRisk());
}

// --- the overview and its ticker -----------------------------------------------------------

TEST_F(HomeScreenTest, OverviewCaptionAndAmount) {
    struct Case {
        kit::Json users, total;
        const char* caption;
        double font;
    };
    // The user count is truncated, so "1286.7" becomes 1286, and empty text becomes 0. A total of
    // 1000000000 takes font 70, and 999999999 takes 80.
    const Case cases[] = {
        {"1286.7", "1000000000", "1286位用户在操盘（元）", 70},
        {1286, "999999999", "1286位用户在操盘（元）", 80},
        {"", "12", "0位用户在操盘（元）", 80},
    };
    auto view = MVHomeTitleView::homeTitleView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        view->setLoanOverViewModel(MVLoanOverviewModel::fromDict({{"loanUserAmount", c.users},
                                                                   {"totalLoanMoney", c.total}}));
        EXPECT_EQ(view->titleLabel()->text(), c.caption);
        EXPECT_DOUBLE_EQ(view->assetsLabel()->font().size(), units(c.font));
    }
}

TEST_F(HomeScreenTest, TickerRowSaysWhoAppliedForHowMuch) {
    struct Case {
        const char* nick;
        kit::Json money;
        const char* row;
    };
    // A row needs both a nick and an amount. If either is empty or null, the row is blank. A
    // number amount (1234.5) is formatted like text.
    const Case cases[] = {
        {"牛市", "50000", "牛市申请操盘资金50,000.00元"},
        {"", "50000", ""},
        {"老王", "", ""},
        {"老王", nullptr, ""},
        {"小李", 1234.5, "小李申请操盘资金1,234.50元"},
    };
    // One row reused for every record: none shows the one before.
    MVBoardcastCell cell;
    // Primes the cell with an earlier record, so each case also checks that nothing of it remains.
    cell.setRecentLoansModel(MVRecentLoansModel::fromDict({{"nick", "前一位"}, {"borrowMoney", "1"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        cell.setRecentLoansModel(MVRecentLoansModel::fromDict({{"nick", c.nick}, {"borrowMoney", c.money}}));
        EXPECT_EQ(cell.boardContentLabel()->text(), c.row);
    }
}

TEST_F(HomeScreenTest, TheTickerStepsEveryTwoSecondsAndGoesOnFromTheFourthRow) {
    world->server.route("GET", "recentLoans", StubReply::json(recentLoans(10)));
    open();
    EXPECT_EQ(selectedTickerRow(), std::nullopt);
    std::vector<std::optional<int>> seen;
    // The 19 steps are 10 rows, then one step held at row 9, then rows 3 to 9, then row 9 once
    // more.
    for (int step = 0; step < 19; ++step) {
        settle(MVHomeViewController::kBoardcastInterval);
        seen.push_back(selectedTickerRow());
    }
    std::vector<std::optional<int>> expected;
    for (int r = 0; r < 10; ++r) expected.push_back(r);
    expected.push_back(9);  // the step past the end selects nothing new
    for (int r = 3; r < 10; ++r) expected.push_back(r);
    expected.push_back(9);
    EXPECT_EQ(seen, expected);
    // Nothing moves between steps.
    settle(MVHomeViewController::kBoardcastInterval - 0.1);
    EXPECT_EQ(selectedTickerRow(), 9);
    EXPECT_EQ(screen->boardcastNum(), 3);
}

TEST_F(HomeScreenTest, AShortTickerComesToRest) {
    struct Case {
        int rows;
        std::vector<int> numbers;  // boardcastNum after each step
    };
    // boardcastNum counts up one per step. Once it reaches the row count (or 3, if there are fewer
    // rows), it drops back to 3. With 4 rows that gives 3, 4, 3, and with 3 rows or fewer it rests
    // at 3.
    const Case cases[] = {
        {3, {1, 2, 3, 3, 3, 3}},
        {1, {1, 3, 3, 3}},
        {0, {3, 3, 3}},
        {4, {1, 2, 3, 4, 3, 4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // A new route and a new screen per case, so each count starts from zero.
        world->server.route("GET", "recentLoans", StubReply::json(recentLoans(c.rows)));
        open();
        for (int expected : c.numbers) {
            settle(MVHomeViewController::kBoardcastInterval);
            EXPECT_EQ(screen->boardcastNum(), expected);
        }
    }
}

TEST_F(HomeScreenTest, TheTickerStopsWhileHiddenAndStartsAgainAtTheTop) {
    world->server.route("GET", "recentLoans", StubReply::json(recentLoans(8)));
    open();
    settle(3 * MVHomeViewController::kBoardcastInterval);
    ASSERT_EQ(screen->boardcastNum(), 3);
    const auto asked = requestsTo("GET", "recentLoans");

    // Covering the screen stops the ticker. While it is covered, time passes without a step and
    // without a new request.
    auto other = std::make_shared<ZTBaseController>();
    screen->navigationController()->pushViewController(other, false);
    settle(0);
    EXPECT_FALSE(screen->isBoardcasting());
    settle(10 * MVHomeViewController::kBoardcastInterval);
    EXPECT_EQ(screen->boardcastNum(), 3);
    EXPECT_EQ(requestsTo("GET", "recentLoans"), asked);

    // Uncovering it resets the counter to 0, fetches the list once more, and the next step selects
    // row 0 again.
    screen->navigationController()->popViewControllerAnimated(false);
    settle(0);
    EXPECT_TRUE(screen->isBoardcasting());
    EXPECT_EQ(screen->boardcastNum(), 0);
    EXPECT_EQ(requestsTo("GET", "recentLoans"), asked + 1);
    settle(MVHomeViewController::kBoardcastInterval);
    EXPECT_EQ(selectedTickerRow(), 0);
}

// --- the left bottom button ----------------------------------------------------------------

TEST_F(HomeScreenTest, SignedInTheFinancingButtonOpensMyFinancing) {
    // Status "1" lets the test check that the financing screen receives this account's user index
    // record.
    signIn("0", "0", "1");
    open();
    world->driver().tap("首次五千元免息");
    settle();
    world->driver().expectScreen("MVStockCapitalController");
    EXPECT_EQ(world->top<MVStockCapitalController>()->userIndexModel().userAccountStatus, "1");
}

TEST_F(HomeScreenTest, SignedInTheTradingButtonAndTheBellOpenTheirScreens) {
    struct Case {
        const char* tap;
        const char* screen;
    };
    // Each case signs in and opens again. The message count of 1 makes the bell show message.
    for (const auto& c : {Case{"佣金低至万三", "MVRealTradingController"}, Case{"#message", "MVMessageController"}}) {
        SCOPED_TRACE(c.tap);
        signIn("0", "0", "1");
        world->server.route("GET", "msg/count", StubReply::json({{"success", true}, {"data", 1}}));
        open();
        world->driver().tap(c.tap);
        settle();
        world->driver().expectScreen(c.screen);
    }
}

TEST_F(HomeScreenTest, SignedOutTheFinancingButtonAsksForTheNumberFirst) {
    // Signed out, the button opens the number check first and sends no loans request. Passing the
    // gate signs in and continues to the financing screen.
    world->addDemoUser(kCell, "老李");
    open();
    world->driver().tap("首次五千元免息");
    settle();
    world->driver().expectScreen("MVCheckCellController");
    EXPECT_EQ(requestsTo("GET", "loans"), 0u);

    world->passLoginGate(kCell);
    ASSERT_TRUE(Service::isLogin());
    world->driver().expectScreen("MVStockCapitalController");
    // No user index had come yet: the record handed over is empty.
    EXPECT_EQ(world->top<MVStockCapitalController>()->userIndexModel().userAccountStatus, "");
}

TEST_F(HomeScreenTest, GivingUpAtTheGateOpensNothing) {
    open();
    world->driver().tap("首次五千元免息");
    settle();
    world->driver().expectScreen("MVCheckCellController");
    // Backing out of the gate returns to home and leaves the user signed out.
    world->top<MVCheckCellController>()->leftItemClick();
    settle();
    world->driver().expectScreen("MVHomeViewController");
    EXPECT_FALSE(Service::isLogin());
}

// --- pulling and errors --------------------------------------------------------------------

TEST_F(HomeScreenTest, AFailedPullKeepsWhatIsShown) {

    signIn();
    // Each failure first lets the demo answer userIndex, so known figures are shown. It then
    // routes the failure and pulls. The figures must survive, the refresh and waiting indicator
    // must end, and the failure's own notice must appear.
    for (const auto& c : apptest::failedReplies()) {
        SCOPED_TRACE(c.what);
        auto* demo = world->demo.get();
        world->server.route("GET", "userIndex", [demo](const standin::LoggedRequest& r) { return demo->userIndex(r); });
        open();
        ASSERT_EQ(header().profitLabel()->text(), "浮盈  +3,421.36");

        world->server.route("GET", "userIndex", c.reply);
        const auto asked = requestsTo("GET", "userIndex");
        world->driver().pullDown();
        settle(0);
        EXPECT_GT(requestsTo("GET", "userIndex"), asked);
        EXPECT_EQ(header().amountLabel()->text(), "81,202.67");
        EXPECT_EQ(header().profitLabel()->text(), "浮盈  +3,421.36");
        EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), c.notice);
        // Lets time pass so one case's notice and timers are over before the next case opens.
        settle(5);
    }
}

TEST_F(HomeScreenTest, APullNobodyAnswersEndsAfterFifteenSeconds) {
    signIn();
    // Offline, opening stays silent, but a pull shows 网络异常. The refresh spinner then runs until
    // kRefreshSafetySeconds without any userIndex request being sent.
    defaults().set("networkStatus", false);
    open();
    EXPECT_TRUE(notices().empty());  // appearing offline says nothing
    world->driver().pullDown();
    settle(0);
    ASSERT_TRUE(screen->refreshHeader()->isRefreshing());
    EXPECT_EQ(noticeText(), "网络异常");  // a pull does
    settle(MVHomeViewController::kRefreshSafetySeconds - 0.5);
    EXPECT_TRUE(screen->refreshHeader()->isRefreshing());
    settle(0.5);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(requestsTo("GET", "userIndex"), 0u);
}

TEST_F(HomeScreenTest, APullAsksForTheUserIndexAlone) {
    signIn();
    open();
    const auto index = requestsTo("GET", "userIndex");
    const auto count = requestsTo("GET", "msg/count");
    world->driver().pullDown();
    settle(0);
    // A pull fetches userIndex again but not the message count.
    EXPECT_EQ(requestsTo("GET", "userIndex"), index + 1);
    EXPECT_EQ(requestsTo("GET", "msg/count"), count);
    EXPECT_FALSE(screen->refreshHeader()->isRefreshing());
}

TEST_F(HomeScreenTest, TheBellShowsUnreadMessages) {
    struct Case {
        kit::Json reply;
        const char* image;
    };
    // A positive count, as a number or text, shows message. Zero, a negative count or no data
    // shows no_message. The identifier names the bell's image.
    const Case cases[] = {
        {{{"success", true}, {"data", 1}}, "message"},
        {{{"success", true}, {"data", "12"}}, "message"},
        {{{"success", true}, {"data", 0}}, "no_message"},
        {{{"success", true}, {"data", -2}}, "no_message"},
        {{{"success", true}}, "no_message"},
    };
    signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        world->server.route("GET", "msg/count", StubReply::json(c.reply));
        open();
        EXPECT_EQ(screen->rightNavBtn()->accessibilityIdentifier(), c.image);
    }
}

}  // namespace

namespace {

// --- small screens ----------------------------------------------------------------------

// A 320 x 480 screen: the two bottom buttons and their captions lie inside the
// screen, under everything above them, in both modes.
class SmallHomeScreenTest : public HomeScreenTest {
protected:
    // Builds the fixture on a 320 x 480 device instead of the default one.
    SmallHomeScreenTest() : HomeScreenTest(kit::Size{320, 480}) {}

    // Where a view is on the window.
    static kit::Rect onWindow(const kit::View& v) { return v.convertRectTo(v.bounds(), nullptr); }
};

TEST_F(SmallHomeScreenTest, TheBottomButtonsFitTheScreen) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn) signIn();
        open();
        settle();
        // Signed in, this is the bottom of the home table. Signed out, it is the bottom of the
        // overview view.
        double above = 0;  // the lowest edge of what lies above the buttons
        if (signedIn) {
            above = onWindow(*screen->homeTableView()).maxY();
            world->driver().expect("账户托管至新浪支付");
        } else {
            above = onWindow(*screen->unloginView()).maxY();
        }
        for (const auto& button : {screen->financingBtn(), screen->tradingBtn()}) {
            const kit::Rect frame = onWindow(*button);
            // The 0.01 tolerance allows for rounding in the frame conversion.
            EXPECT_NEAR(frame.maxY(), 480, 0.01);
            EXPECT_GE(frame.y() + 0.01, above);
            for (const auto& caption : button->subviews()) {
                auto label = std::dynamic_pointer_cast<kit::Label>(caption);
                // Only extra labels count as captions, not the button's own title label.
                if (!label || label == button->titleLabel()) continue;
                const kit::Rect shown = onWindow(*label);
                EXPECT_LE(shown.maxY(), 480);
                // A click on the caption reaches its button.
                auto hit = world->window().hitTest({shown.midX(), shown.midY()});
                EXPECT_TRUE(hit && (hit == button || hit->isDescendantOf(button.get())));
            }
        }
        world->driver().expect("首次五千元免息");
        world->driver().expect("佣金低至万三");
        // Dropping the screen before the signed-in pass means that pass opens a new one.
        screen.reset();
    }
}

}  // namespace
