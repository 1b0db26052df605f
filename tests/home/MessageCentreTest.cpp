/*
 * Drives the message centre in a simulated app world whose msg/list route is answered by a
 * ListScript, then checks which "source:page" pairs were asked and which rows are shown. open
 * scripts the replies, shows a new controller and settles twice. The pull helpers trigger the
 * system table's refresh footer or header and then settle. Replies that must wait are held by
 * promises and released later, answerUntil waits for requests to arrive, and world->loop.advance
 * moves the clock to reach the refresh time-outs. Covered here are the first loads and the tab
 * switch, paging after failures, offline and last-page pulls, races between a refresh and a
 * load-more, per-list time-outs, duplicate pages, read marks, the empty placeholder and how cells
 * are drawn.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "home/MVMessageCell.h"
#include "home/MVMessageController.h"
#include "home/MVMessageDetailController.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "support/AppWorld.h"

namespace {

using standin::LoggedRequest;
using standin::StubReply;

// Builds one list row. The id is appended to the title, summary and content, so the driver can
// find a row by its title text. read defaults to "0", type to "1" and source to "100", and every
// row has the same sendDate.
kit::Json row(const std::string& id, const kit::Json& read = "0", const std::string& type = "1") {
    return {{"id", id},     {"title", "标题" + id}, {"summary", "摘要" + id}, {"content", "内容" + id},
            {"type", type}, {"read", read},        {"sendDate", "1797000000000"}, {"source", "100"}};
}

// Wraps the rows as the list endpoint does: the rows sit under data.data, next to hasNext and the
// page number.
kit::Json listReply(std::vector<kit::Json> rows, bool hasNext, long long page) {
    return {{"success", true}, {"data", {{"data", rows}, {"hasNext", hasNext}, {"page", page}}}};
}

// What the list endpoint answers, scripted per request, and what it was asked.
// Requests that leave together are answered by what they ask (source and page),
// since two connections do not keep their order.
struct ListScript {
    // Guards every member, because answer runs from the server route while the test scripts the
    // replies and reads the asked list.
    std::mutex mutex;
    std::vector<StubReply> replies;              // taken in order; the last one repeats
    std::map<std::string, StubReply> byAsked;    // "source:pageIndex" -> reply, before the ordered ones
    std::vector<std::string> asked;              // "source:pageIndex"

    // Records what was asked, then prefers a byAsked entry for that "source:page" pair. Otherwise
    // it takes the front of replies and removes it only while more than one is left, so the last
    // reply answers every later request. replies needs at least one entry whenever no byAsked
    // entry matches.
    StubReply answer(const LoggedRequest& r) {
        std::lock_guard lock(mutex);
        const std::string what = r.queryValue("source") + ":" + r.queryValue("pageIndex");
        asked.push_back(what);
        if (const auto it = byAsked.find(what); it != byAsked.end()) return it->second;
        StubReply reply = replies.front();
        if (replies.size() > 1) replies.erase(replies.begin());
        return reply;
    }
    std::vector<std::string> takeAsked() {
        std::lock_guard lock(mutex);
        // Returns the asked list and empties it, so each call sees only the requests since the one
        // before.
        return std::exchange(asked, {});
    }
    void script(std::vector<StubReply> next) {
        std::lock_guard lock(mutex);
        replies = std::move(next);
        // Clears byAsked too, so per-request answers from an earlier step cannot take over from
        // the new ordered replies.
        byAsked.clear();
    }
    // Leaves the ordered replies in place for requests that no entry matches.
    void scriptByAsked(std::map<std::string, StubReply> next) {
        std::lock_guard lock(mutex);
        byAsked = std::move(next);
    }
};

class MessageCentreTest : public apptest::AppTest {
protected:
    std::shared_ptr<MVMessageController> screen;
    // Held by shared_ptr so the route lambda can keep its own copy of the script alive.
    std::shared_ptr<ListScript> list = std::make_shared<ListScript>();

    void SetUp() override {
        defaults().set("networkStatus", true);
        world->signIn();
        auto script = list;
        world->server.route("GET", "msg/list", [script](const LoggedRequest& r) { return script->answer(r); });
    }
    // Drops the screen before the base teardown.
    void TearDown() override { screen.reset(); }

    void open(std::vector<StubReply> replies) {
        list->script(std::move(replies));
        screen = std::make_shared<MVMessageController>();
        world->show(screen);
        // The first settle lets the screen make its first load and receive the reply.
        settle();
        settle();  // the refresh header closes again
    }
    void pullUpSystem() {
        kit::RefreshFooter::of(*screen->noteTableView())->simulatePull();
        settle(0);
    }
    void pullDownSystem() {
        kit::RefreshHeader::of(*screen->noteTableView())->simulatePull();
        settle(0);
    }
    std::vector<std::string> ids() const {
        std::vector<std::string> out;
        // Only the system list, in the order it is shown.
        for (const auto& m : screen->systemArr()) out.push_back(m.id);
        return out;
    }
    std::shared_ptr<MVMessageCell> systemCell(int row) {
        // Asks the system table for the cell at this row of section 0.
        return std::dynamic_pointer_cast<MVMessageCell>(screen->noteTableView()->cellForRowAtIndexPath({row, 0}));
    }
};

TEST_F(MessageCentreTest, TheSystemPageLoadsByItselfAndTheActivityPageAtTheFirstSwitch) {
    open({StubReply::json(listReply({row("s1"), row("s2")}, true, 1))});
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:1"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2"}));
    world->driver().expect("标题s1");

    // Three taps make two switches to the activity list, but only one activity request, because
    // the activity page loads only at the first switch.
    for (const char* tap : {"活动消息", "系统通知", "活动消息"}) {
        world->driver().tap(tap);
        settle();
    }
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"200:1"}));
    EXPECT_TRUE(screen->shouldReloadActivityData());
    // The scroll view stays on the activity page, one screen width across.
    EXPECT_EQ(screen->scrollView()->contentOffset().x, kit::Screen::size().width);
}

// Every pull-up asks for the page after the last one shown, whatever became
// of the pulls before it.
TEST_F(MessageCentreTest, LoadingMoreNeverSkipsAPage) {
    // An HTTP 500 with a text body.
    const StubReply failed = StubReply::text("oops", "text/plain", 500);
    // A well-formed reply that refuses with success false.
    const StubReply refused = StubReply::json({{"success", false}, {"message", "系统繁忙"}});
    struct Case {
        const char* what;
        std::vector<StubReply> pulls;
        std::vector<std::string> asked;
        std::vector<std::string> shown;
    };
    // In the last case the reply says page 5 though page 2 was asked, so the next pull asks for 6.
    // The page kept is the one the reply gives, not the one requested.
    const std::vector<Case> cases = {
        {"two good pages",
         {StubReply::json(listReply({row("s2")}, true, 2)), StubReply::json(listReply({row("s3")}, true, 3))},
         {"100:2", "100:3"},
         {"s1", "s2", "s3"}},
        {"a failed load retries its page",
         {failed, StubReply::json(listReply({row("s2")}, true, 2))},
         {"100:2", "100:2"},
         {"s1", "s2"}},
        {"a refused load retries its page",
         {refused, refused, StubReply::json(listReply({row("s2")}, true, 2))},
         {"100:2", "100:2", "100:2"},
         {"s1", "s2"}},
        {"the reply's page number is the one kept",
         {StubReply::json(listReply({row("s5")}, true, 5)), StubReply::json(listReply({row("s6")}, true, 6))},
         {"100:2", "100:6"},
         {"s1", "s5", "s6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new screen that shows s1 from page 1. The opening request is
        // then discarded from the asked list.
        open({StubReply::json(listReply({row("s1")}, true, 1))});
        list->takeAsked();
        for (const auto& reply : c.pulls) {
            list->script({reply});
            pullUpSystem();
            // A refused load is ended by the safety.
            settle(MVMessageController::kRefreshSafetySeconds);
        }
        EXPECT_EQ(list->takeAsked(), c.asked);
        EXPECT_EQ(ids(), c.shown);
        // Whatever the pulls met, no case leaves the footer spinning.
        EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));
    }
}

TEST_F(MessageCentreTest, OfflineLoadMoreAsksNothingAndTheNextOnlineOneAsksTheSamePage) {
    open({StubReply::json(listReply({row("s1")}, true, 1))});
    list->takeAsked();
    defaults().set("networkStatus", false);
    pullUpSystem();
    // Offline, the pull sends nothing and closes the footer at once.
    EXPECT_TRUE(list->takeAsked().empty());
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));
    defaults().set("networkStatus", true);
    list->script({StubReply::json(listReply({row("s2")}, true, 2))});
    pullUpSystem();
    // Back online, the next pull asks for the same page 2 that the offline pull would have asked.
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:2"}));
}

TEST_F(MessageCentreTest, TheLastPageSaysAllIsLoadedKeepsItsRowsAndStopsAskingUntilARefresh) {
    open({StubReply::json(listReply({row("s1")}, true, 1))});
    list->takeAsked();
    list->script({StubReply::json(listReply({row("s2")}, false, 2))});
    pullUpSystem();
    EXPECT_EQ(noticeText(), MVMessageController::kAllLoaded);
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2"}));
    // After hasNext false, this pull sends nothing, so page 2 appears in the asked list only once.
    pullUpSystem();
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:2"}));

    // The refresh takes page 1 and then the pull takes page 2, which shows that the refresh lifts
    // the all-loaded stop.
    list->script({StubReply::json(listReply({row("s1")}, true, 1)), StubReply::json(listReply({row("s2")}, true, 2))});
    pullDownSystem();
    pullUpSystem();
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:1", "100:2"}));
}

TEST_F(MessageCentreTest, ALoadThatAnswersAfterARefreshBeganIsDropped) {
    open({StubReply::json(listReply({row("s1")}, true, 1))});
    // Both in flight at once, answered in whichever order they arrive: the page-2
    // reply must not land on the new list.
    list->scriptByAsked({{"100:2", StubReply::json(listReply({row("s2")}, true, 2))},
                         {"100:1", StubReply::json(listReply({row("n1")}, true, 1))}});
    // Runs the loop only until idle, so the page-2 request leaves but its reply is not handled
    // before the refresh starts.
    kit::RefreshFooter::of(*screen->noteTableView())->simulatePull();
    world->loop.runUntilIdle(0);  // the pull's action runs, its request leaves
    kit::RefreshHeader::of(*screen->noteTableView())->simulatePull();
    settle(0);
    EXPECT_EQ(ids(), (std::vector<std::string>{"n1"}));
    // The dropped page-2 reply leaves the page count at 1 as well as leaving the rows alone.
    EXPECT_EQ(screen->currentSystemPage(), 1);
}

// The activity list's time-out falls while the system list's load-more still
// waits for its reply: that load-more goes on, a second pull asks nothing, and
// its page comes once.
TEST_F(MessageCentreTest, ALoadMoreEndsOnlyByItsOwnReplyOrItsOwnTimeOut) {
    open({StubReply::json(listReply({row("s1")}, true, 1))});
    list->script({StubReply::json(listReply({row("a1")}, true, 1))});
    world->driver().tap("活动消息");
    settle();
    // Stops five seconds before the activity load's time-out. The later advance of 6 passes that
    // time-out by one second, while the system pull made now still has most of its own time-out
    // left.
    settle(MVMessageController::kRefreshSafetySeconds - 5);
    list->takeAsked();

    std::promise<void> answer;
    list->script({StubReply::json(listReply({row("s2")}, true, 2)).heldUntil(answer.get_future().share())});
    auto footer = kit::RefreshFooter::of(*screen->noteTableView());
    footer->simulatePull();
    // Three requests so far: system page 1, activity page 1 and this held page 2.
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "msg/list") == 3; }));
    world->loop.advance(6);  // past the activity list's time-out, before this one's own
    EXPECT_TRUE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));
    // A pull while the first one still waits adds no request.
    footer->simulatePull();
    world->loop.runDue();
    EXPECT_EQ(requestsTo("GET", "msg/list"), 3u);

    answer.set_value();
    settle(0);
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:2"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2"}));
    // The activity list keeps its one row through the system list's load-more.
    EXPECT_EQ(screen->acicvityArr().size(), 1u);
}

// A load-more whose reply outlived its own time-out, and the pull that asked
// for the same page again: the page is added once, and the next pull goes on.
TEST_F(MessageCentreTest, APageThatComesTwiceIsAddedOnce) {
    open({StubReply::json(listReply({row("s1")}, true, 1))});
    list->takeAsked();
    std::promise<void> answer;
    const StubReply page2 = StubReply::json(listReply({row("s2"), row("s3")}, true, 2));
    // The first page-2 reply is held until the promise is set. The same reply then answers the
    // second ask at once.
    list->script({StubReply(page2).heldUntil(answer.get_future().share()), page2});
    auto footer = kit::RefreshFooter::of(*screen->noteTableView());
    footer->simulatePull();
    ASSERT_TRUE(answerUntil([&] { return requestsTo("GET", "msg/list") == 2; }));
    // Passes the load-more time-out, which closes the footer while its reply is still held.
    world->loop.advance(MVMessageController::kRefreshSafetySeconds);
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));

    footer->simulatePull();
    // The second pull asks for page 2 again and receives it straight away.
    ASSERT_TRUE(answerUntil([&] { return ids().size() == 3; }));
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*screen->noteTableView()));
    answer.set_value();
    settle(0);
    // When the held reply finally comes, its rows are not added a second time, and the table shows
    // three rows.
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2", "s3"}));
    EXPECT_EQ(screen->noteTableView()->numberOfRowsInSection(0), 3);

    list->script({StubReply::json(listReply({row("s4")}, true, 3))});
    pullUpSystem();
    // The pull after the duplicate asks for page 3, so paging goes on from the page that was
    // shown.
    EXPECT_EQ(list->takeAsked(), (std::vector<std::string>{"100:2", "100:2", "100:3"}));
    EXPECT_EQ(ids(), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
}

// Opened messages are drawn as read by their id, also after the list moved.
TEST_F(MessageCentreTest, ReadMarksFollowTheMessageAcrossARefresh) {
    open({StubReply::json(listReply({row("s1"), row("s2"), row("s3")}, true, 1))});
    EXPECT_FALSE(kit::boolValue(screen->systemArr()[2].read));
    world->driver().tap("标题s3");
    settle();
    ASSERT_TRUE(world->top<MVMessageDetailController>());
    world->driver().back();
    settle();
    // Opening the message marks the same row as read in both the model and the cell's white
    // background, and leaves the others unread.
    EXPECT_EQ(systemCell(2)->messageModel().read, "1");
    EXPECT_EQ(systemCell(2)->contentView()->backgroundColor(), kit::Color::white());
    EXPECT_EQ(systemCell(0)->messageModel().read, "0");

    // The service still calls it unread, and a new message came first.
    list->script({StubReply::json(listReply({row("s0"), row("s1"), row("s2"), row("s3")}, true, 1))});
    pullDownSystem();
    // s3 has moved to index 3 after the refresh. It keeps its read mark even though the reply says
    // "0", because the mark follows the id.
    const std::vector<std::pair<int, std::string>> expected = {{0, "0"}, {1, "0"}, {2, "0"}, {3, "1"}};
    for (const auto& [index, read] : expected) {
        SCOPED_TRACE(index);
        EXPECT_EQ(screen->systemArr()[static_cast<std::size_t>(index)].read, read);
    }
}

TEST_F(MessageCentreTest, AnEmptyPageShowsThePlaceholderUntilRowsCome) {
    open({StubReply::json(listReply({}, false, 1))});
    auto placeholder = screen->sysNoDataView();
    ASSERT_TRUE(placeholder);
    // The placeholder sits inside the system table while the list is empty.
    EXPECT_EQ(placeholder->superview().get(), screen->noteTableView().get());
    list->script({StubReply::json(listReply({row("s1")}, true, 1))});
    pullDownSystem();
    EXPECT_FALSE(placeholder->superview());
    placeholder.reset();
    // Once the placeholder is removed, the controller no longer holds it, so it is gone after the
    // test drops its own reference.
    EXPECT_FALSE(screen->sysNoDataView());
    world->driver().expect("标题s1");
}

TEST_F(MessageCentreTest, RowsShowReadStateTypeAndTime) {
    struct Case {
        kit::Json message;
        kit::Color ground;
        kit::Color title;
        const char* icon;
    };
    // Every row that is not read, including an empty or null read, gets this grey background. Only
    // "1" gives white.
    const kit::Color grey = kit::Color::hex(0xF3F3F3);
    // Types 8 and 9 get the lighter title colour. Each known type picks its own icon, and unknown
    // or missing types fall back to msg_s_1.
    const Case cases[] = {
        {row("a", "1", "1"), kit::Color::white(), kit::Color::hex(0x1D1D1D), "msg_s_1"},
        {row("b", "0", "3"), grey, kit::Color::hex(0x1D1D1D), "msg_s_3"},
        {row("c", "", "8"), grey, kit::Color::hex(0x959595), "msg_s_8"},
        {row("d", nullptr, "9"), grey, kit::Color::hex(0x959595), "msg_s_9"},
        // Types the service does not give: the plain envelope, never a grey placeholder.
        {row("e", "0", "0"), grey, kit::Color::hex(0x1D1D1D), "msg_s_1"},
        {row("f", "0", "10"), grey, kit::Color::hex(0x1D1D1D), "msg_s_1"},
        {row("g", "0", "-3"), grey, kit::Color::hex(0x1D1D1D), "msg_s_1"},
        {[] {
             kit::Json m = row("h", "0");
             m.erase("type");
             return m;
         }(),
         grey, kit::Color::hex(0x1D1D1D), "msg_s_1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.dump());
        MVMessageCell cell;
        cell.setMessageModel(MVMessageModel::fromDict(c.message));
        EXPECT_EQ(cell.contentView()->backgroundColor(), c.ground);
        EXPECT_EQ(cell.titleLabel()->textColor(), c.title);
        EXPECT_EQ(cell.iconName(), c.icon);
        ASSERT_TRUE(cell.iconView()->image());
        EXPECT_FALSE(cell.iconView()->image()->isPlaceholder());
        // Every row has the same sendDate, so all of them show the same formatted time.
        EXPECT_EQ(cell.timeLabel()->text(), "2026-12-11 22:40");
    }
}

}  // namespace
