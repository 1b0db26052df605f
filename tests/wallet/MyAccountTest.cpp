/*
 * Tests the my-account screen on the demo service: the signed-in user, four amount rows, the
 * records row and the withdraw and recharge buttons. The screen shows a stored "UserIndex" reply
 * at once. It asks GET userIndex when it appears and again when its first pull starts, and it
 * reloads on a "refreshAccount" post. A failed or unanswered pull keeps the amounts already shown,
 * and a safety timer ends the pull. A second fixture reaches the screen from the left side menu,
 * either signed in or through the login gate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/MVWaitingIndicator.h"
#include "app/Service.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"
#include "support/AppWorld.h"
#include "support/FailedReplies.h"
#include "wallet/MVMyAccountController.h"

namespace {

using standin::StubReply;

constexpr const char* kToken = "tok-wallet";
constexpr const char* kCell = "13812345678";

// A successful userIndex reply around the given asset, with the account status fixed at "0".
kit::Json replyWithAsset(kit::Json asset) {
    return {{"success", true}, {"data", {{"userAccountStatus", "0"}, {"asset", std::move(asset)}}}};
}

// The my-account screen in a stack of its own, signed in on the demo service.
class MyAccountTest : public apptest::AppTest {
protected:
    std::shared_ptr<MVMyAccountController> screen;

    // With the demo service on, the account that setWallet stores is what userIndex returns.
    MyAccountTest() : AppTest({.demoService = true}) {}

    void SetUp() override {
        defaults().set("networkStatus", true);
        world->signIn(kToken, kCell);
        // Available, frozen, borrowed and stock value, in the row order 0 to 3 that amount(row)
        // reads.
        setWallet("1234.5", "20.00", "3000", "15678.9");
    }
    void TearDown() override { screen.reset(); }

    void setWallet(const char* available, const char* frozen, const char* borrowed, const char* stockValue) {
        // Starts from the stored account so that only the four amounts change, then stores it
        // again under the same token.
        standin::DemoService::Account a = world->demo->account(kToken);
        a.token = kToken;
        a.cell = kCell;
        a.availableMoney = available;
        a.frozenMoney = frozen;
        a.borrowMoney = borrowed;
        a.stockValue = stockValue;
        world->demo->addAccount(a);
    }
    void open() {
        screen = std::make_shared<MVMyAccountController>();
        world->show(screen);
    }
    std::string amount(int row) const { return screen->cell(0, row)->detailTextLabel()->text(); }
    std::string available() const { return amount(0); }
    bool refreshing() const { return screen->refreshHeader()->isRefreshing(); }
};

TEST_F(MyAccountTest, ShowsWhoIsSignedInAndTheRows) {
    open();
    settle();
    world->driver().expectScreen("MVMyAccountController");
    for (const char* text : {"我的账户", "demo", kCell, "可用余额", "冻结资金", "借款总额", "持仓市值", "充值提现记录",
                             " 提现", " 充值"}) {
        world->driver().expect(text);
    }
    // Every row's title starts where the others' do: the same label start, no blank before the text.
    for (int row = 0; row < 4; ++row) {
        const auto& title = *screen->cell(0, row)->textLabel();
        EXPECT_DOUBLE_EQ(title.frame().x(), screen->cell(1, 0)->textLabel()->frame().x());
        EXPECT_NE(title.text().front(), ' ') << title.text();
    }
    // "1234.5" gets two places and a thousands comma: "1,234.50元".
    EXPECT_EQ(amount(0), "1,234.50元");
    EXPECT_EQ(amount(1), "20.00元");
    EXPECT_EQ(amount(2), "3,000.00元");
    EXPECT_EQ(amount(3), "15,678.90元");
    EXPECT_TRUE(screen->cell(1, 0)->showBlueAccssory());
    EXPECT_EQ(screen->userIndexModel().userAccountStatus, "0");
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

// Amounts are exact decimals, two places rounded half-even, grouped by thousands.
TEST_F(MyAccountTest, AmountsAreShownExactly) {
    struct Case {
        kit::Json value;
        const char* shown;
    };
    // 0.125 lies midway and goes to the even 0.12, while 0.135 goes to 0.14. 99999999.995 carries
    // through every digit to 100,000,000.00. Empty text and null show nothing at all, not 0.00.
    const Case cases[] = {
        {"1234.5", "1,234.50元"},   {"0.1", "0.10元"},         {"0.125", "0.12元"},
        {"0.135", "0.14元"},        {"1000000", "1,000,000.00元"}, {"99999999.995", "100,000,000.00元"},
        {1234.5, "1,234.50元"},     {"-3.2", "-3.20元"},       {"", ""},
        {nullptr, ""},
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        kit::Json asset = {{"availableMoney", c.value}, {"frozenMoney", "1"}, {"stockValue", "2"}};
        // Each case routes its own reply and posts refreshAccount, so the one open screen reloads
        // once per case.
        world->server.route("GET", "userIndex", StubReply::json(replyWithAsset(asset)));
        kit::NotificationCenter::defaultCenter().post("refreshAccount");
        settle();
        EXPECT_EQ(available(), c.shown);
        // With no borrowMoney key in the asset, row 2 is blank rather than 0.00.
        EXPECT_EQ(amount(2), "");  // no borrowMoney in the reply
    }
}

TEST_F(MyAccountTest, TheStoredReplyIsShownUntilTheFreshOneArrives) {
    world->defaults().set("UserIndex", replyWithAsset({{"availableMoney", "88"}}));
    screen = std::make_shared<MVMyAccountController>();
    // view() loads the screen without it appearing, so the stored 88 shows and no request goes out
    // until the screen is shown.
    screen->view();  // loaded, not shown yet: nothing asked
    EXPECT_EQ(available(), "88.00元");
    EXPECT_EQ(requestsTo("GET", "userIndex"), 0u);
    world->show(screen);
    settle(0);
    // The fresh reply replaces the stored 88 with the demo account's 1,234.50.
    EXPECT_EQ(available(), "1,234.50元");
}

// What the service or the network does to a pull once amounts are shown.
TEST_F(MyAccountTest, AFailedPullKeepsWhatIsShown) {
    // Each failed reply comes with the notice it should raise.
    for (const auto& c : apptest::failedReplies()) {
        SCOPED_TRACE(c.what);
        auto* demo = world->demo.get();
        // The first load uses the demo account so real amounts are on screen, and the failing
        // reply is swapped in only before the pull.
        world->server.route("GET", "userIndex", [demo](const standin::LoggedRequest& r) { return demo->userIndex(r); });
        open();
        settle();
        ASSERT_EQ(available(), "1,234.50元");

        world->server.route("GET", "userIndex", c.reply);
        const auto asked = requestsTo("GET", "userIndex");
        world->driver().pullDown();
        settle(0);
        EXPECT_GT(requestsTo("GET", "userIndex"), asked);  // a dropped GET is tried again
        EXPECT_EQ(available(), "1,234.50元");
        EXPECT_EQ(amount(3), "15,678.90元");
        EXPECT_FALSE(refreshing());
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        EXPECT_EQ(noticeText(), c.notice);
        // Lets the notice and any retry run out before the next case opens a new screen.
        settle(5);
    }
}

// Offline with nothing stored no handler runs: the safety ends the pull.
TEST_F(MyAccountTest, ThePullEndsFifteenSecondsAfterAnUnansweredRequest) {
    defaults().set("networkStatus", false);
    open();
    // After kFirstRefreshDelay the screen starts its own pull; offline, no request goes out, so
    // only kRefreshSafetySeconds can close it.
    settle(MVMyAccountController::kFirstRefreshDelay);
    EXPECT_TRUE(refreshing());  // the first pull, started by the screen
    settle(MVMyAccountController::kRefreshSafetySeconds);
    ASSERT_FALSE(refreshing());
    EXPECT_EQ(available(), "");

    world->driver().pullDown();
    settle(0);
    ASSERT_TRUE(refreshing());
    // Half a second short of kRefreshSafetySeconds the pull is still open; at the full span it
    // closes.
    settle(MVMyAccountController::kRefreshSafetySeconds - 0.5);
    EXPECT_TRUE(refreshing());
    settle(0.5);
    EXPECT_FALSE(refreshing());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(requestsTo("GET", "userIndex"), 0u);
}

TEST_F(MyAccountTest, OfflineTheStoredReplyIsShown) {
    world->defaults().set("UserIndex", replyWithAsset({{"availableMoney", "88"}, {"stockValue", "7"}}));
    defaults().set("networkStatus", false);
    open();
    settle();
    EXPECT_EQ(available(), "88.00元");
    EXPECT_EQ(amount(3), "7.00元");
    EXPECT_EQ(requestsTo("GET", "userIndex"), 0u);
    EXPECT_FALSE(refreshing());
    // An offset of 0 shows that the pull header closed after the stored reply was shown.
    EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, 0);  // the first pull closed again
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
}

TEST_F(MyAccountTest, AsksOnAppearingAndOnceMoreAsTheFirstPullStarts) {
    open();
    settle(0);
    // One request on appearing, then a second once kFirstRefreshDelay has passed and the first
    // pull starts.
    EXPECT_EQ(requestsTo("GET", "userIndex"), 1u);
    settle(MVMyAccountController::kFirstRefreshDelay);
    EXPECT_EQ(requestsTo("GET", "userIndex"), 2u);
    settle();
    EXPECT_FALSE(refreshing());
    EXPECT_DOUBLE_EQ(screen->tableView()->contentOffset().y, 0);  // closed again
}

TEST_F(MyAccountTest, RefreshAccountReloads) {
    open();
    settle();
    const auto before = requestsTo("GET", "userIndex");
    // The demo account changes after the first load, so the new amounts can only come from the
    // reload.
    setWallet("50", "0", "0", "0");
    kit::NotificationCenter::defaultCenter().post("refreshAccount");
    settle();
    EXPECT_EQ(requestsTo("GET", "userIndex"), before + 1);
    EXPECT_EQ(available(), "50.00元");
    EXPECT_EQ(amount(3), "0.00元");
}

TEST_F(MyAccountTest, OnlyTheAvailableBalanceRowExplainsItself) {
    open();
    settle();
    // The header (the nickname) opens the personal data: tests/account/PersonalDataTest.cpp.
    for (const char* row : {"持仓市值", "冻结资金"}) {
        SCOPED_TRACE(row);
        // Neither of these rows shows the explanation or leaves the screen.
        world->driver().tap(row);
        settle();
        world->driver().expectNot("可用于购买股票的金额");
        world->driver().expectScreen("MVMyAccountController");
    }
    // The records row opens the wallet records, not the explanation.
    world->driver().tap("充值提现记录");
    settle();
    world->driver().expectNot("可用于购买股票的金额");
    world->driver().expectScreen("MVFundsDetailController");
    world->driver().tap("#common_back_gray");
    settle();
    world->driver().expectScreen("MVMyAccountController");
    world->driver().tap("可用余额");
    settle();
    world->driver().expect("可用于购买股票的金额");
    world->driver().expect("您的充值金额、配资保证金及配资借款金额未使用的部分");
    world->driver().tap("知道了");
    settle();
    world->driver().expectNot("可用于购买股票的金额");
}

// --- from the left menu ---------------------------------------------------------------

class MyAccountFromMenuTest : public apptest::AppTest {
protected:
    MyAccountFromMenuTest() : AppTest({.demoService = true}) {}

    std::shared_ptr<kit::SideMenuController> side() const {
        // Null unless the window's root is a side menu controller.
        return std::dynamic_pointer_cast<kit::SideMenuController>(world->window().rootViewController());
    }
    void tapRow() {
        world->launch();
        settle();
        side()->presentLeftMenuViewController(false);
        settle();
        world->driver().tap("我的账户");
        settle();
    }
};

TEST_F(MyAccountFromMenuTest, SignedInTheRowOpensMyAccount) {
    world->signIn(kToken, kCell);
    // A new demo account with only available money set, so the screen must show "520.10元".
    standin::DemoService::Account a;
    a.token = kToken;
    a.cell = kCell;
    a.availableMoney = "520.1";
    world->demo->addAccount(a);
    tapRow();
    world->driver().expectScreen("MVMyAccountController");
    EXPECT_FALSE(side()->isLeftMenuVisible());
    world->driver().expect("520.10元");
    // Its bar button opens the menu again.
    world->driver().tap("#home_left");
    settle();
    EXPECT_TRUE(side()->isLeftMenuVisible());
}

TEST_F(MyAccountFromMenuTest, SignedOutTheRowAsksForTheNumberFirst) {
    // Signed out, the row first shows the phone-number check; once past the login gate, the screen
    // opens for the newly added user with zero amounts.
    world->addDemoUser(kCell, "老李");
    tapRow();
    world->driver().expectScreen("MVCheckCellController");
    world->passLoginGate(kCell);
    ASSERT_TRUE(Service::isLogin());
    world->driver().expectScreen("MVMyAccountController");
    world->driver().expect("老李");
    world->driver().expect("0.00元");
}

}  // namespace
