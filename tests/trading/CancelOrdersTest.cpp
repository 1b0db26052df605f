// Cancelling orders: the half-second guard per order, the status poll of the
// cancelled order (capped), the waiting indicator at every end, bad replies.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "TradeFixture.h"
#include "app/MVWaitingIndicator.h"
#include "support/FailedReplies.h"
#include "trading/MVWithdrawalsCell.h"
#include "trading/MVWithdrawalsController.h"

namespace {

using standin::StubReply;

kit::Json order(const char* id, const char* no, const char* name, kit::Json extra = kit::Json::object()) {
    kit::Json o = {{"id", id},       {"entrustNo", no},          {"stockName", name}, {"entrustPrice", "10.5"},
                   {"type", "1"},    {"entrustShares", "1000"}, {"isForced", false}};
    o.update(extra);
    return o;
}

class CancelOrdersTest : public TradeFixture {
protected:
    static constexpr const char* kStatus = "entrust/queryWithDrawStatus";
    static constexpr const char* kCancel = "entrust/createCancel";
    std::shared_ptr<MVWithdrawalsController> screen;
    std::mutex mutex;
    // The query of each order that says the cancel is done (0: never).
    std::map<std::string, int> doneAt;
    std::map<std::string, int> asked;

    void SetUp() override {
        TradeFixture::SetUp();
        serveList(kit::Json::array({order("11", "E1", "浦发银行"), order("12", "E2", "平安银行", {{"type", "2"}}),
                                    order("13", "E3", "中国平安", {{"isForced", "1"}})}));
        world->server.route("POST", kCancel, StubReply::json({{"success", true}, {"message", ""}}));
        world->server.route("POST", kStatus, [this](const standin::LoggedRequest& r) {
            std::lock_guard lock(mutex);
            const std::string id = r.param("id");
            const int n = ++asked[id];
            const bool done = doneAt.count(id) && doneAt[id] > 0 && n >= doneAt[id];
            return StubReply::json({{"success", true}, {"data", done}});
        });
    }
    void serveList(kit::Json rows) {
        world->server.route("GET", "callBackPage", StubReply::json({{"success", true}, {"data", std::move(rows)}}));
    }
    void open() {
        screen = std::make_shared<MVWithdrawalsController>();
        push(screen);
        settle();  // the first pull's strip closes, so a touch selects rather than stops the scroll
    }
    void cancel(const std::string& no) { world->driver().tap("#withdrawals_" + no); }
    std::vector<std::string> cancelsSent() const {
        std::vector<std::string> out;
        for (const auto& r : world->server.requestsTo("POST", kCancel)) out.push_back(r.param("tradeEntrustNo"));
        return out;
    }
    std::vector<std::string> idsAsked() const {
        std::vector<std::string> out;
        for (const auto& r : world->server.requestsTo("POST", kStatus)) out.push_back(r.param("id"));
        return out;
    }
};

TEST_F(CancelOrdersTest, ListsTheOrdersWithTheirButtons) {
    open();
    world->driver().expectScreen("MVWithdrawalsController");
    for (const char* text : {"撤单", "浦发银行", "委托买入", "委托卖出", "10.50", "1000"}) world->driver().expect(text);
    EXPECT_EQ(screen->withdrawalsArray().size(), 3u);
    EXPECT_EQ(requestsTo("GET", "callBackPage"), 1u);  // appearing does not ask
}

// Each order has its own half-second guard: a second press of the same order
// sends it once, two different orders pressed quickly are both cancelled.
TEST_F(CancelOrdersTest, EachOrderIsSentOnceHalfASecondAfterItsLastPress) {
    struct Press {
        const char* no;
        double after;  // seconds before the next press
    };
    struct Case {
        const char* what;
        std::vector<Press> presses;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"one press", {{"E1", 0}}, {"E1"}},
        {"the same twice", {{"E1", 0.3}, {"E1", 0}}, {"E1"}},
        {"two orders quickly", {{"E1", 0.2}, {"E2", 0}}, {"E1", "E2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->show(std::make_shared<kit::ViewController>());
        world->server.clearLog();
        open();
        for (const auto& p : c.presses) {
            cancel(p.no);
            if (p.after > 0) settle(p.after);
        }
        settle(0.4);
        EXPECT_LE(cancelsSent().size(), c.sent.size() - 1);
        settle(0.2);
        EXPECT_EQ(cancelsSent(), c.sent);
    }
}

// The cancel leaves half a second after the press and the list comes back
// without the order: the next order's row moves up under the pointer. The
// second click of a double click 0.6 to 0.65 s after the first lands on its
// 撤单 before that row has rested a double click's interval there, and
// cancels nothing; only the order pressed is cancelled.
TEST_F(CancelOrdersTest, ADoubleClickCancelsTheOrderPressedAlone) {
    std::atomic<bool> firstGone{false};
    world->server.route("POST", kCancel, [&firstGone](const standin::LoggedRequest& r) {
        if (r.param("tradeEntrustNo") == "E1") firstGone = true;
        return StubReply::json({{"success", true}, {"message", ""}});
    });
    world->server.route("GET", "callBackPage", [&firstGone](const standin::LoggedRequest&) {
        kit::Json rows = kit::Json::array();
        if (!firstGone) rows.push_back(order("11", "E1", "浦发银行"));
        rows.push_back(order("12", "E2", "平安银行", {{"type", "2"}}));
        rows.push_back(order("13", "E3", "中国平安"));
        return StubReply::json({{"success", true}, {"data", rows}});
    });
    doneAt["11"] = 1;
    for (const double gap : {0.6, 0.65}) {
        SCOPED_TRACE(gap);
        firstGone = false;
        world->show(std::make_shared<kit::ViewController>());
        world->server.clearLog();
        open();
        const kit::Point at = world->driver().centerOf(*world->driver().find("#withdrawals_E1"));
        cancel("E1");
        settle(gap);
        ASSERT_EQ(cancelsSent(), std::vector<std::string>{"E1"});
        auto moved = world->driver().find("#withdrawals_E2");
        ASSERT_TRUE(moved);  // the list came back: E2's 撤单 lies where E1's was
        ASSERT_EQ(world->driver().centerOf(*moved), at);
        clickNow(at);
        settle(1);
        EXPECT_EQ(cancelsSent(), std::vector<std::string>{"E1"});
        EXPECT_EQ(screen->withdrawalsArray().size(), 2u);
    }
}

TEST_F(CancelOrdersTest, AForcedOrderHasNoButton) {
    struct Case {
        kit::Json forced;
        bool button;
    };
    const Case cases[] = {{"1", false}, {"true", false}, {true, false}, {"", true}, {"0", true}, {nullptr, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forced.dump());
        MVWithdrawalsCell cell;
        cell.setCallBackPageModel(MVCallBackPageModel::fromDict(order("1", "E1", "浦发银行", {{"isForced", c.forced}})));
        EXPECT_EQ(cell.withdrawalsBtn()->isHidden(), !c.button);
        EXPECT_EQ(cell.cannotLabel()->isHidden(), c.button);
    }
}

// The poll asks at once and every 3 s until the service says done, at most
// 20 times; the list is asked again when it ends, and no timer is left.
TEST_F(CancelOrdersTest, ThePollEndsWhenDoneOrAfterTwentyQueries) {
    struct Case {
        const char* what;
        int doneAt;
        double seconds;  // from the cancel's reply to the end of the poll
        int queries;
    };
    const Case cases[] = {
        {"done at once", 1, 0, 1},
        {"done at the third", 3, 6, 3},
        {"never", 0, 3.0 * MVWithdrawalsController::kMaxQueries, MVWithdrawalsController::kMaxQueries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->show(std::make_shared<kit::ViewController>());
        world->server.clearLog();
        {
            std::lock_guard lock(mutex);
            doneAt = {{"11", c.doneAt}};
            asked.clear();
        }
        open();
        cancel("E1");
        settle(0.5);
        if (c.seconds > 0) {
            settle(c.seconds - 0.5);
            EXPECT_TRUE(screen->isPolling());
            EXPECT_EQ(requestsTo("GET", "callBackPage"), 1u);
        }
        settle(0.5);
        EXPECT_FALSE(screen->isPolling());
        EXPECT_EQ(idsAsked(), std::vector<std::string>(static_cast<std::size_t>(c.queries), "11"));
        EXPECT_EQ(requestsTo("GET", "callBackPage"), 2u);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
        settle(30);
        EXPECT_EQ(idsAsked().size(), static_cast<std::size_t>(c.queries));
    }
}

// A cancel taken while a poll runs points the poll at the new order, at the
// same rhythm; an answer about the old one no longer counts.
// A cancel on its way, and then one the service took and the screen follows,
// keep that order's button at rest until the list has been asked again.
TEST_F(CancelOrdersTest, AnOrderWhoseCancelIsUnderWayIsNotCancelledAgain) {
    std::promise<void> answer;
    world->server.route("POST", kCancel,
                        StubReply::json({{"success", true}, {"message", ""}}).heldUntil(answer.get_future().share()));
    open();
    cancel("E1");
    world->loop.advance(MVWithdrawalsController::kCancelDelay);
    ASSERT_TRUE(answerUntil([&] { return cancelsSent().size() == 1; }));
    cancel("E1");
    world->loop.advance(1);
    answer.set_value();
    settle(0);
    EXPECT_EQ(cancelsSent(), std::vector<std::string>{"E1"});
    ASSERT_TRUE(screen->isPolling());

    cancel("E1");
    settle(1);
    EXPECT_EQ(cancelsSent(), std::vector<std::string>{"E1"});
    {
        std::lock_guard lock(mutex);
        doneAt["11"] = 1;
    }
    settle(3);
    EXPECT_FALSE(screen->isPolling());
    EXPECT_EQ(requestsTo("GET", "callBackPage"), 2u);
    // The list still offers it: the button acts again.
    cancel("E1");
    settle(1);
    EXPECT_EQ(cancelsSent(), (std::vector<std::string>{"E1", "E1"}));
}

TEST_F(CancelOrdersTest, ThePollFollowsOnlyTheOrderJustCancelled) {
    open();
    cancel("E1");
    settle(1);
    EXPECT_EQ(idsAsked(), (std::vector<std::string>{"11"}));
    cancel("E2");
    settle(1);
    EXPECT_EQ(idsAsked(), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(screen->orderId(), "12");
    {
        std::lock_guard lock(mutex);
        doneAt["11"] = 1;  // the old order's cancel is done: no matter
    }
    settle(3);
    EXPECT_EQ(idsAsked().back(), "12");
    EXPECT_TRUE(screen->isPolling());
    EXPECT_EQ(requestsTo("GET", "callBackPage"), 1u);
}

// An order without an id cannot be followed: no query, the list is asked again.
TEST_F(CancelOrdersTest, AnOrderWithoutAnIdIsNotPolled) {
    for (const kit::Json& id : {kit::Json(""), kit::Json(nullptr), kit::Json("<null>")}) {
        SCOPED_TRACE(id.dump());
        world->show(std::make_shared<kit::ViewController>());
        world->server.clearLog();
        serveList(kit::Json::array({order("11", "E1", "浦发银行", {{"id", id}})}));
        open();
        cancel("E1");
        settle(1);
        EXPECT_EQ(cancelsSent(), std::vector<std::string>{"E1"});
        EXPECT_TRUE(idsAsked().empty());
        EXPECT_FALSE(screen->isPolling());
        EXPECT_EQ(requestsTo("GET", "callBackPage"), 2u);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
    }
}

// The cancel request leaves the indicator up; whatever happens next takes it down.
TEST_F(CancelOrdersTest, TheIndicatorNeverStaysUp) {
    struct Case {
        const char* what;
        StubReply cancelReply;
        StubReply statusReply;
    };
    const auto ok = StubReply::json({{"success", true}});
    const std::vector<Case> cases = {
        {"cancel refused", StubReply::json({{"success", false}, {"message", "不能撤单"}}), ok},
        {"cancel dropped", StubReply::dropped(), ok},
        {"status refused", ok, StubReply::json({{"success", false}, {"message", "系统繁忙"}})},
        {"status dropped", ok, StubReply::dropped()},
        {"status says no", ok, StubReply::json({{"success", true}, {"data", false}})},
        {"status unknown", ok, StubReply::json({{"success", true}, {"data", "maybe"}})},
        {"status null", ok, StubReply::json({{"success", true}, {"data", nullptr}})},
        {"status without data", ok, StubReply::json({{"success", true}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->show(std::make_shared<kit::ViewController>());
        world->server.route("POST", kCancel, c.cancelReply);
        world->server.route("POST", kStatus, c.statusReply);
        open();
        cancel("E1");
        settle(1);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());
    }
}

TEST_F(CancelOrdersTest, LeavingStopsThePollForGood) {
    open();
    cancel("E1");
    settle(1);
    ASSERT_TRUE(screen->isPolling());
    push(std::make_shared<kit::ViewController>());
    EXPECT_FALSE(screen->isPolling());
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    const auto queries = idsAsked().size();
    nav()->popViewControllerAnimated(false);
    settle(10);
    EXPECT_FALSE(screen->isPolling());
    EXPECT_EQ(idsAsked().size(), queries);
    EXPECT_EQ(requestsTo("GET", "callBackPage"), 1u);
}

// Whatever the list holds, the screen shows what it can and never falls over.
TEST_F(CancelOrdersTest, BadListsShowWhatTheyCan) {
    struct Case {
        const char* what;
        kit::Json data;
        std::size_t rows;
    };
    const Case cases[] = {
        {"null", nullptr, 0},
        {"an object", {{"id", "1"}}, 0},
        {"text", "orders", 0},
        {"rows of junk", kit::Json::array({nullptr, 5, "x", kit::Json::array()}), 4},
        {"rows missing fields", kit::Json::array({{{"stockName", "浦发银行"}}, kit::Json::object()}), 2},
        {"numbers for text", kit::Json::array({{{"id", 7}, {"entrustNo", 9}, {"entrustPrice", 10.5}, {"type", 3}}}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world->show(std::make_shared<kit::ViewController>());
        world->server.route("GET", "callBackPage", StubReply::json({{"success", true}, {"data", c.data}}));
        open();
        EXPECT_EQ(screen->withdrawalsArray().size(), c.rows);
        EXPECT_EQ(screen->noDataView()->superview() != nullptr, c.rows == 0);
        for (const auto& cell : screen->tableView()->visibleCells()) {
            if (auto row = std::dynamic_pointer_cast<MVWithdrawalsCell>(cell); row && !row->withdrawalsBtn()->isHidden())
                row->withdrawalsBtnClick();
        }
        settle(4);
    }
}

// A refusal leaves the pull open until the 15-s check; a failed transport ends it at once.
TEST_F(CancelOrdersTest, FailedListsKeepTheRows) {
    open();
    for (const auto& f : apptest::failedReplies()) {
        SCOPED_TRACE(f.what);
        world->server.route("GET", "callBackPage", f.reply);
        screen->pull().header()->beginRefreshing();
        settle(0);
        EXPECT_EQ(screen->withdrawalsArray().size(), 3u);
        EXPECT_EQ(screen->pull().isRefreshing(), f.refused);
        settle(PullRefresh::kSafetySeconds);
        EXPECT_FALSE(screen->pull().isRefreshing());
    }
}

}  // namespace
