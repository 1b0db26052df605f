// An order or a cancel that got no reply: today's orders, or the cancel
// list, tell whether it went. A retry then sends again only when it did not,
// and a cancel follows the order, not the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TradeFixture.h"
#include "support/FailedReplies.h"
#include "support/LateFinish.h"
#include "app/InFlight.h"
#include "app/MVWaitingIndicator.h"
#include "app/ModalPresenter.h"
#include "app/PendingRequests.h"
#include "app/Session.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/EscapeKey.h"
#include "trading/MVWithdrawalsController.h"
#include "trading/OrderTruth.h"

namespace {

using standin::StubReply;

class Holdings : public MVBuyAndSellControllerDelegate {
public:
    void reloadHoldingData() override { ++reloads; }
    int reloads = 0;
};

// One of today's orders of 浦发银行.
kit::Json todays(const char* id, const char* type, const char* price, const char* shares, long long at) {
    return {{"id", id},         {"stockCode", "600000"},       {"stockName", "浦发银行"},
            {"type", type},     {"entrustPrice", price},       {"entrustShares", shares},
            {"status", "2"},    {"createdAt", std::to_string(at)}};
}

// Today's orders as a service that pages them keeps them: newest first,
// twenty to a page from page 0, stamped to the whole second by a clock
// `behindMillis` behind this machine's. An order it takes is listed whether
// or not its reply is lost.
struct PagingDesk {
    static constexpr std::size_t kPageSize = 20;
    const long long behindMillis;
    explicit PagingDesk(long long behind = 5'000) : behindMillis(behind) {}
    // The service's stamp `ago` milliseconds before now.
    long long stamp(long long ago = 0) const { return (kit::wallClockMillis() - behindMillis - ago) / 1000 * 1000; }

    std::mutex mutex;
    kit::Json rows = kit::Json::array();
    int next = 100;
    bool takes = true;         // an order sent is taken
    bool losesReply = true;    // and its reply is lost
    bool listAnswers = true;   // today's orders are answered
    bool listGoesQuiet = false;  // and stop being answered once an order has come

    void add(kit::Json row) {
        std::lock_guard lock(mutex);
        rows.insert(rows.begin(), std::move(row));
    }
    void set(bool PagingDesk::*flag, bool value) {
        std::lock_guard lock(mutex);
        this->*flag = value;
    }
    static void serve(standin::StubServer& server, const std::shared_ptr<PagingDesk>& desk) {
        server.route("GET", "entrustsToday", [desk](const standin::LoggedRequest& r) {
            std::lock_guard lock(desk->mutex);
            if (!desk->listAnswers) return StubReply::dropped();
            const std::size_t from = static_cast<std::size_t>(kit::integerValue(r.queryValue("page"))) * kPageSize;
            kit::Json page = kit::Json::array();
            for (std::size_t i = from; i < desk->rows.size() && i < from + kPageSize; ++i) page.push_back(desk->rows[i]);
            return StubReply::json({{"success", true}, {"data", page}});
        });
        for (const bool buying : {true, false})
            server.route("POST", buying ? "entrust/createBuy" : "entrust/createSell",
                         [desk, buying](const standin::LoggedRequest& r) {
                             std::lock_guard lock(desk->mutex);
                             const std::string id = std::to_string(desk->next++);
                             if (desk->takes)
                                 desk->rows.insert(desk->rows.begin(),
                                                   todays(id.c_str(), buying ? "1" : "2",
                                                          r.formValue("entrustPrice").c_str(),
                                                          r.formValue("entrustShares").c_str(), desk->stamp()));
                             if (desk->listGoesQuiet) desk->listAnswers = false;
                             if (desk->losesReply) return StubReply::dropped();
                             return StubReply::json({{"success", true}, {"message", "委托成功"}, {"data", {{"id", id}}}});
                         });
    }
};

kit::Json cancellable(const char* id, const char* no) {
    return {{"id", id}, {"entrustNo", no}, {"stockName", "浦发银行"}, {"entrustPrice", "10.50"},
            {"type", "1"}, {"entrustShares", "1000"}, {"isForced", false}, {"status", "2"}};
}

class UnknownOutcomeTest : public TradeFixture {
protected:
    static constexpr const char* kCancel = "entrust/createCancel";
    std::shared_ptr<MVBuyAndSellController> entry;
    std::shared_ptr<Holdings> holdings = std::make_shared<Holdings>();

    void SetUp() override {
        TradeFixture::SetUp();
        defaults().set(MVBuyAndSellController::kNeedTradePwdKey, false);
        // The position a sell is opened from, as the service holds it: a sell
        // form reads what may be sold again once its order is settled.
        auto account = world->demo->account(kToken);
        account.holdings.push_back({"600000", "浦发银行", 1000, kit::Decimal::parse("9600.00")});
        world->demo->addAccount(account);
    }
    // 100 shares of 浦发银行 at 10.00, bought or sold.
    void openOrder(bool buying) {
        entry = openEntry(buying, position("600000", "浦发银行", "1000"));
        entry->setDelegate(holdings);
        entry->priceField()->setText("10.00");
        entry->countField()->setText("100");
    }
    // A click where the order button is, whatever lies over it now, and the
    // half second before the order leaves.
    void press() {
        const auto& button = *entry->nextBtn();
        world->driver().tapAt(button.convertPointTo({button.bounds().midX(), button.bounds().midY()}, nullptr));
        world->loop.advance(MVBuyAndSellController::kPlaceDelay);
        settle(0);
    }
    // A paging desk holding, of the same terms as the order, one placed this
    // morning and one half a minute ago (listed before the press, so never
    // this one), and another price placed just now.
    std::shared_ptr<PagingDesk> openDesk(bool buying, long long behindMillis = 5'000) {
        auto desk = std::make_shared<PagingDesk>(behindMillis);
        const char* type = buying ? "1" : "2";
        desk->add(todays("1", type, "10.00", "100", desk->stamp(3 * 3600'000)));
        desk->add(todays("2", type, "10.00", "100", desk->stamp(30'000)));
        desk->add(todays("3", type, "10.01", "100", desk->stamp()));
        PagingDesk::serve(world->server, desk);
        return desk;
    }
    // A notice at the top takes the clicks beneath it until it has gone.
    static constexpr double kNoticeGone = 4;
    // The success's alert answered by Escape, once a click on it would land.
    void closeAlerts() {
        while (!world->driver().findClass("MVInfoAlertView").empty()) {
            settle(ModalPresenter::clickableAfter());
            if (!kit::escape::press()) break;
            settle(1);
        }
    }
    std::size_t orders(bool buying) const {
        return world->server.requestsTo("POST", buying ? "entrust/createBuy" : "entrust/createSell").size();
    }
    // The same order again, asked about first: the person's answer, and the
    // half second before an order leaves.
    void answerTheQuestion(bool goOn, const char* known) {
        EXPECT_NE(questionText().find(known), std::string::npos) << questionText();
        answerQuestion(goOn);
        world->loop.advance(MVBuyAndSellController::kPlaceDelay);
        settle(0);
    }
};

// Against a service that pages today's orders, stamps them to the whole
// second and runs a few seconds behind: the order is found where the list
// shows it, and an older order of the same terms is never taken for it.
TEST_F(UnknownOutcomeTest, AnOrderWithoutAReplyIsSettledByTodaysOrders) {
    for (const bool buying : {true, false}) {
        for (const bool placed : {true, false}) {
            SCOPED_TRACE(std::string(buying ? "buy" : "sell") + (placed ? ", placed" : ", not placed"));
            auto desk = openDesk(buying);
            desk->set(&PagingDesk::takes, placed);
            const std::size_t before = orders(buying);
            const int reloadsBefore = holdings->reloads;
            openOrder(buying);
            press();
            ASSERT_EQ(orders(buying), before + 1);
            EXPECT_GE(requestsTo("GET", "entrustsToday"), 2u);
            if (placed) {
                // The success it was: the next step is offered, a buy form starts afresh.
                world->driver().expect("委托挂单成功");
                EXPECT_EQ(entry->priceField()->text(), buying ? "" : "10.00");
                EXPECT_EQ(holdings->reloads, reloadsBefore + (buying ? 0 : 1));
            } else {
                // Not listed is no verdict while the service may still be at it.
                EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
                settle(InFlight::kConfirmAfter);
                EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
                world->driver().expectNot("委托挂单成功");
                EXPECT_EQ(entry->priceField()->text(), "10.00");
            }
            // The natural retry once the notice has gone (on the success's alert,
            // when it went): the same order again goes only on the person's word.
            desk->set(&PagingDesk::losesReply, false);
            settle(kNoticeGone);
            press();
            settle(1);
            if (!placed) answerTheQuestion(true, "暂未查到，可能仍在处理，确定再委托");
            settle(1);
            EXPECT_EQ(orders(buying), before + (placed ? 1 : 2));
            closeAlerts();
            nav()->popToRootViewControllerAnimated(false);
            settle();
            world->forgetUnsettled();
        }
    }
}

// An order whose reply was lost is the account's, not the form's: back to
// the stock and 买入 or 卖出 again, the next order looks for it first. Found,
// it is told by name and that press sends nothing; the press after it is a
// new order.
TEST_F(UnknownOutcomeTest, AnOrderLeftUnknownIsFoundByTheNextOrderFromAnotherForm) {
    for (const bool buying : {true, false}) {
        SCOPED_TRACE(buying ? "buy" : "sell");
        auto desk = openDesk(buying);
        desk->set(&PagingDesk::takes, false);
        const std::size_t before = orders(buying);
        openOrder(buying);
        press();
        ASSERT_EQ(orders(buying), before + 1);
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        // Carried out after all, while the person goes back and opens a new form.
        desk->add(todays("200", buying ? "1" : "2", "10.00", "100", desk->stamp()));
        nav()->popToRootViewControllerAnimated(false);
        settle(1);
        openOrder(buying);
        press();
        settle(1);
        EXPECT_EQ(noticeText(), std::string("上一笔委托") + (buying ? "买入" : "卖出") + "浦发银行100股已提交");
        EXPECT_EQ(orders(buying), before + 1);
        world->driver().expectNot("委托挂单成功");

        desk->set(&PagingDesk::takes, true);
        desk->set(&PagingDesk::losesReply, false);
        settle(kNoticeGone);
        press();
        settle(1);
        EXPECT_EQ(orders(buying), before + 1);
        answerTheQuestion(true, "已提交，确定再委托");
        settle(1);
        EXPECT_EQ(orders(buying), before + 2);
        world->driver().expect("委托挂单成功");
        closeAlerts();
        nav()->popToRootViewControllerAnimated(false);
        settle();
        world->forgetUnsettled();
    }
}

// This machine's clock may run ahead of the service's by any amount: an
// order of the press's terms that was not listed just before it is the
// press's, however far behind the service stamps it. One order, never two.
TEST_F(UnknownOutcomeTest, AnOrderIsFoundHoweverFarBehindTheServiceStampsIt) {
    const std::pair<const char*, long long> cases[] = {
        {"seventy seconds behind", 70'000}, {"ten minutes behind", 600'000}, {"eight hours behind", 8 * 3600'000}};
    for (const auto& [what, behind] : cases) {
        for (const bool buying : {true, false}) {
            SCOPED_TRACE(std::string(what) + (buying ? ", buy" : ", sell"));
            auto desk = openDesk(buying, behind);
            const std::size_t before = orders(buying);
            openOrder(buying);
            press();
            world->driver().expect("委托挂单成功");
            desk->set(&PagingDesk::losesReply, false);
            settle(kNoticeGone);
            EXPECT_EQ(orders(buying), before + 1);
            closeAlerts();
            nav()->popToRootViewControllerAnimated(false);
            settle();
            world->forgetUnsettled();
        }
    }
}

// A service that places an order only after its time-out has ended the
// request: not listed at once is no verdict. Listed by the reading some
// seconds later or by a press meanwhile, it is the success it was; found by
// the press after that reading said it was not done, it is told by name and
// the press sends nothing; one order in all. The service's
// number tells it from the orders listed before, however it is stamped (a
// server whose clock runs behind another's, a clock set back).
TEST_F(UnknownOutcomeTest, AnOrderTheServiceFinishesAfterTheTimeOutIsPlacedOnce) {
    struct Case {
        apptest::LateFinish when;
        const char* what;
        long long stampedBefore;  // how long before the orders listed just before the press
    };
    std::vector<Case> cases;
    for (const auto& [when, what] : apptest::lateFinishes()) cases.push_back({when, what, 0});
    cases.push_back({apptest::LateFinish::BeforeTheSecondLook, "stamped an hour before the orders listed", 3600'000});
    const apptest::ShortTimeout shortTimeout;
    for (const auto& c : cases) {
        for (const bool buying : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (buying ? ", buy" : ", sell"));
            auto desk = openDesk(buying);
            std::promise<void> late;
            world->server.route("POST", buying ? "entrust/createBuy" : "entrust/createSell",
                                StubReply::json({{"success", true}, {"message", "委托成功"}, {"data", {{"id", "200"}}}})
                                    .heldUntil(late.get_future().share()));
            const auto finish = [&] {
                desk->add(todays("200", buying ? "1" : "2", "10.00", "100", desk->stamp(c.stampedBefore)));
            };
            const std::size_t before = orders(buying);
            openOrder(buying);
            press();
            ASSERT_TRUE(answerUntil([&] { return noticeText() == InFlight::kUnknownNotice; }));
            settle(0);
            ASSERT_EQ(orders(buying), before + 1);
            world->driver().expectNot("委托挂单成功");
            apptest::playLateFinish(*world, c.when, finish, [this] { press(); }, kNoticeGone);
            settle(0);
            if (apptest::shownAsItsOwn(c.when)) {
                world->driver().expect("委托挂单成功");
            } else {
                settle(1);
                EXPECT_EQ(noticeText(), std::string("上一笔委托") + (buying ? "买入" : "卖出") + "浦发银行100股已提交");
                world->driver().expectNot("委托挂单成功");
            }
            settle(InFlight::kConfirmAfter);
            EXPECT_EQ(orders(buying), before + 1);
            late.set_value();
            closeAlerts();
            nav()->popToRootViewControllerAnimated(false);
            settle();
            world->forgetUnsettled();
        }
    }
}

// Today's orders that do not answer leave the outcome unknown: the button
// sends nothing and says so, until a reading answers.
TEST_F(UnknownOutcomeTest, AnOrderStaysUnknownUntilTodaysOrdersAnswer) {
    auto desk = openDesk(true);
    desk->set(&PagingDesk::takes, false);
    desk->set(&PagingDesk::listGoesQuiet, true);
    openOrder(true);
    press();
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    settle(kNoticeGone);
    for (int i = 0; i < 2; ++i) {
        const std::size_t reads = requestsTo("GET", "entrustsToday");
        press();
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        EXPECT_GT(requestsTo("GET", "entrustsToday"), reads);
        settle(kNoticeGone);
    }
    EXPECT_EQ(orders(true), 1u);

    desk->set(&PagingDesk::listAnswers, true);
    desk->set(&PagingDesk::listGoesQuiet, false);
    press();
    EXPECT_EQ(noticeText(), InFlight::kNotFoundNotice);
    EXPECT_EQ(orders(true), 1u);
    desk->set(&PagingDesk::losesReply, false);
    settle(kNoticeGone);
    press();
    answerTheQuestion(true, "暂未查到，可能仍在处理，确定再委托");
    settle(1);
    EXPECT_EQ(orders(true), 2u);
}

// An order a run of an earlier day left unknown: today's orders can never
// show it, so they never say it was not placed. It is named as unknown, with
// where to look, and forgotten; the same order today goes unasked.
TEST_F(UnknownOutcomeTest, AnOrderOfAnEarlierDayIsNeverJudgedFromTodaysOrders) {
    auto desk = openDesk(true);
    const long long yesterday = kit::wallClockMillis() - 86'400'000;
    OrderTruth::Order order;
    order.stockCode = "600000";
    order.stockName = "浦发银行";
    order.price = kit::Decimal::parse("10.00");
    order.shares = 100;
    const auto request = OrderTruth::placing(order, kit::Json::array());
    const kit::Json entry = {{"id", "r1"},        {"account", Session::currentAccount()},
                             {"key", OrderTruth::kOrderRoad}, {"road", OrderTruth::kOrderRoad},
                             {"what", "委托买入浦发银行100股"}, {"terms", request.terms},
                             {"before", request.before}, {"state", "out"},
                             {"sentAt", yesterday},     {"lostAt", 0}};
    std::ofstream(kit::Paths::dataDir() + "/" + PendingRequests::kFileName)
        << kit::Json{{"version", 1}, {"entries", kit::Json::array({entry})}}.dump();
    PendingRequests::reset();
    PendingRequests::shared().activate();
    settle(1);
    EXPECT_EQ(noticeText(), "上一笔委托买入浦发银行100股结果未知，请在历史委托、成交中查看");
    EXPECT_TRUE(PendingRequests::shared().outstanding(OrderTruth::kOrderRoad).empty());

    desk->set(&PagingDesk::losesReply, false);
    settle(kNoticeGone);
    openOrder(true);
    press();
    settle(1);
    EXPECT_TRUE(questionText().empty());
    EXPECT_EQ(orders(true), 1u);
}

// Today's orders that cannot be read before the press, or a reply without
// its list: the order is not sent (its outcome could not be read if its
// reply were lost), and the form says it did not leave.
TEST_F(UnknownOutcomeTest, NoOrderLeavesBeforeTodaysOrdersAreRead) {
    std::vector<std::pair<std::string, StubReply>> cases;
    for (const auto& failure : apptest::failedReplies()) cases.emplace_back(failure.what, failure.reply);
    cases.emplace_back("no list", StubReply::json({{"success", true}}));
    cases.emplace_back("a null list", StubReply::json({{"success", true}, {"data", nullptr}}));
    cases.emplace_back("a list that is none", StubReply::json({{"success", true}, {"data", {{"page", 0}}}}));
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        world->server.clearLog();
        auto desk = openDesk(true);
        desk->set(&PagingDesk::losesReply, false);
        world->server.route("GET", "entrustsToday", reply);
        openOrder(true);
        press();
        EXPECT_EQ(orders(true), 0u);
        EXPECT_EQ(noticeText(), MVBuyAndSellController::kNotSentNotice);
        EXPECT_FALSE(MVWaitingIndicator::isVisible());

        PagingDesk::serve(world->server, desk);
        settle(kNoticeGone);
        press();
        EXPECT_EQ(orders(true), 1u);
        world->driver().expect("委托挂单成功");
        closeAlerts();
        nav()->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Today's orders read after an order's reply was lost, answered as a success
// without their list, tell nothing: the outcome stays unknown (never "not
// placed", which would let the order go twice), and a press reads again.
TEST_F(UnknownOutcomeTest, TodaysOrdersWithoutTheirListLeaveALostOrderUnknown) {
    auto desk = openDesk(true);
    desk->set(&PagingDesk::takes, false);
    world->server.route("GET", "entrustsToday",
                        [desk, reads = std::make_shared<std::atomic<int>>(0)](const standin::LoggedRequest&) {
                            std::lock_guard lock(desk->mutex);
                            if ((*reads)++ == 0) return StubReply::json({{"success", true}, {"data", desk->rows}});
                            return StubReply::json({{"success", true}, {"data", {{"page", 0}}}});
                        });
    openOrder(true);
    press();
    ASSERT_EQ(orders(true), 1u);
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    world->driver().expectNot("委托挂单成功");
    settle(kNoticeGone);
    const std::size_t reads = requestsTo("GET", "entrustsToday");
    press();
    EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
    EXPECT_GT(requestsTo("GET", "entrustsToday"), reads);
    EXPECT_EQ(orders(true), 1u);
}

// A cancel list answered without its list tells nothing of a cancel.
TEST_F(UnknownOutcomeTest, ACancelListWithoutItsListTellsNothing) {
    for (const kit::Json& reply : {kit::Json{{"success", true}}, kit::Json{{"success", true}, {"data", nullptr}},
                                   kit::Json{{"success", true}, {"data", {{"page", 0}}}}}) {
        SCOPED_TRACE(reply.dump());
        EXPECT_FALSE(PendingRequests::road(OrderTruth::kCancelRoad)
                         ->judge({{"entrustNo", "E1"}}, nullptr, "callBackPage", nullptr, reply));
    }
}

class CancelOutcomeTest : public UnknownOutcomeTest {
protected:
    std::shared_ptr<MVWithdrawalsController> list;

    void SetUp() override {
        UnknownOutcomeTest::SetUp();
        serveList(kit::Json::array({cancellable("11", "E1"), cancellable("12", "E2")}));
        world->server.route("POST", "entrust/queryWithDrawStatus", StubReply::json({{"success", true}, {"data", true}}));
    }
    void serveList(kit::Json rows) {
        world->server.route("GET", "callBackPage", StubReply::json({{"success", true}, {"data", std::move(rows)}}));
    }
    void openList() {
        list = std::make_shared<MVWithdrawalsController>();
        push(list);
        settle();
    }
    void cancel(const std::string& no) {
        world->driver().tap("#withdrawals_" + no);
        world->loop.advance(MVWithdrawalsController::kCancelDelay);
    }
    std::size_t cancels() const { return world->server.requestsTo("POST", kCancel).size(); }
};

// The cancel list read afterwards: an order it no longer offers had its
// cancel taken (followed as after a reply); one it still offers may be
// cancelled again.
TEST_F(CancelOutcomeTest, ACancelWithoutAReplyIsSettledByTheCancelList) {
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "taken" : "not taken");
        world->server.clearLog();
        serveList(kit::Json::array({cancellable("11", "E1"), cancellable("12", "E2")}));
        world->server.route("POST", kCancel, StubReply::dropped());
        openList();
        if (taken) serveList(kit::Json::array({cancellable("12", "E2")}));
        cancel("E1");
        settle(0);
        ASSERT_EQ(cancels(), 1u);
        EXPECT_EQ(noticeText(), InFlight::kUnknownNotice);
        // Still offered is no verdict while the service may still be at it.
        if (!taken) settle(InFlight::kConfirmAfter);
        EXPECT_EQ(noticeText(), taken ? InFlight::kUnknownNotice : InFlight::kNotFoundNotice);
        EXPECT_EQ(list->withdrawalsArray().size(), taken ? 1u : 2u);
        // Taken: the screen follows the cancel as after a reply.
        EXPECT_EQ(requestsTo("POST", "entrust/queryWithDrawStatus"), taken ? 1u : 0u);
        world->server.route("POST", kCancel, StubReply::json({{"success", true}, {"message", ""}}));
        settle(kNoticeGone);
        if (!taken) {
            cancel("E1");
            settle(1);
            // The same cancel again, on the person's word.
            EXPECT_EQ(questionText(), "上一笔撤单（浦发银行）暂未查到，可能仍在处理，确定再撤单（浦发银行）？");
            answerQuestion(true);
            world->loop.advance(MVWithdrawalsController::kCancelDelay);
        } else {
            EXPECT_EQ(world->driver().findId("withdrawals_E1"), nullptr);
        }
        settle(1);
        EXPECT_EQ(cancels(), taken ? 1u : 2u);
        nav()->popToRootViewControllerAnimated(false);
        settle();
        world->forgetUnsettled();
    }
}

// Leaving the list while a cancel is out and coming back: the same order's
// cancel waits for the first; another order's does not. (The waiting
// indicator covers the window meanwhile: the presses go straight to the list.)
TEST_F(CancelOutcomeTest, ACancelFollowsTheOrderNotTheScreen) {
    std::promise<void> answer;
    world->server.route("POST", kCancel,
                        StubReply::json({{"success", true}, {"message", ""}}).heldUntil(answer.get_future().share()));
    openList();
    cancel("E1");
    ASSERT_TRUE(answerUntil([&] { return cancels() == 1; }));
    nav()->popToRootViewControllerAnimated(false);
    world->loop.advance(1);

    // Opened again while the first cancel is still out: only its list is awaited.
    list = std::make_shared<MVWithdrawalsController>();
    nav()->pushViewController(list, false);
    world->loop.advance(1);  // the list asks for itself
    ASSERT_TRUE(answerUntil([&] { return list->withdrawalsArray().size() == 2; }));
    for (const auto& order : list->withdrawalsArray()) list->withdrawalsBtnDidClick(order);
    world->loop.advance(MVWithdrawalsController::kCancelDelay);
    ASSERT_TRUE(answerUntil([&] { return cancels() == 2; }));
    EXPECT_EQ(world->server.requestsTo("POST", kCancel).back().param("tradeEntrustNo"), "E2");
    answer.set_value();
    settle(0);
    EXPECT_EQ(cancels(), 2u);
}

}  // namespace
