/*
 * Checks the pull-to-refresh header and the load-more footer on a plain scroll view, driven by
 * finger drags, wheel notches, simulated pulls and calls from code. A control goes from Idle to
 * Pulling past a threshold and to Refreshing on release, then runs its action on a later loop
 * turn. While open, the header widens the top inset by its 54-point height; ending restores the
 * inset and offset. The footer also has a NoMoreData state that blocks loading until it is reset.
 * The fixture's scroll view is 600 points tall, and makeScroll rebuilds it for each content height
 * and top inset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/services/RefreshControl.h"
#include "kit/ui/ScrollView.h"

namespace {

using State = kit::RefreshState;

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override { makeScroll(1000, 0); }
    // makeScroll replaces sv, so a control attached earlier stays with the old view. The offset
    // -topInset is the resting top for that inset.
    void makeScroll(double contentHeight, double topInset) {
        sv = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, 375, 600});
        sv->setContentSize({375, contentHeight});
        sv->setContentInset({topInset, 0, 0, 0});
        sv->setContentOffset({0, -topInset});
    }

    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::ScrollView> sv;
    int actions = 0;
};

// The header frame is y -54, just above the content, for either inset. A 50-point drag stays Idle
// and 60 turns Pulling, so the threshold lies between them; backing off to 50 returns to Idle, and
// 80 then release starts Refreshing. The action waits for the next turn; the top inset then grows
// by 54 with the offset at minus that, and ending plus one turn restores both.
TEST_F(RefreshTest, HeaderFollowsTheFingerPastTheThresholdThenRefreshesOnce) {
    for (double inset : {0.0, 64.0}) {
        makeScroll(1000, inset);
        actions = 0;
        auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
        EXPECT_EQ(header->frame(), (kit::Rect{0, -54, 375, 54}));
        EXPECT_EQ(header->currentTitle(), "下拉可以刷新");
        sv->beginDrag();
        sv->dragBy({0, 50});
        EXPECT_EQ(header->state(), State::Idle) << inset;
        sv->dragBy({0, 10});
        EXPECT_EQ(header->state(), State::Pulling) << inset;
        EXPECT_EQ(header->currentTitle(), "松开立即刷新");
        sv->dragBy({0, -10});
        EXPECT_EQ(header->state(), State::Idle) << inset;
        sv->dragBy({0, 30});
        sv->endDrag();
        EXPECT_EQ(header->state(), State::Refreshing) << inset;
        EXPECT_EQ(header->currentTitle(), "正在刷新数据中...");
        EXPECT_EQ(actions, 0);  // on the next turn
        loop.advance(1);
        EXPECT_EQ(actions, 1) << inset;
        EXPECT_DOUBLE_EQ(sv->contentInset().top, inset + 54);
        EXPECT_DOUBLE_EQ(sv->contentOffset().y, -(inset + 54));
        EXPECT_TRUE(kit::RefreshHeader::isRefreshingIn(*sv));

        header->endRefreshing();
        loop.advance(1);
        EXPECT_EQ(header->state(), State::Idle);
        EXPECT_DOUBLE_EQ(sv->contentInset().top, inset);
        EXPECT_DOUBLE_EQ(sv->contentOffset().y, -inset);
        EXPECT_EQ(actions, 1);
    }
}

// A 40-point scroll up without a drag stays under the threshold: after a turn it rests at 0 and no
// action runs.
TEST_F(RefreshTest, ShortPullSettlesBackWithoutAction) {
    auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    sv->scrollBy({0, -40});
    loop.advance(1);
    EXPECT_EQ(header->state(), State::Idle);
    EXPECT_EQ(actions, 0);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 0);
}

// Two begins run the action once. While refreshing, simulatePull returns false and schedules
// nothing, and a second endRefreshing is harmless.
TEST_F(RefreshTest, BeginByCodeShowsAndRunsActionOnceEvenIfRepeated) {
    auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    header->beginRefreshing();
    header->beginRefreshing();
    loop.advance(1);
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, -54);
    EXPECT_TRUE(header->isVisibleInTree());
    // Pulling again while refreshing starts nothing new.
    EXPECT_FALSE(header->simulatePull());
    loop.advance(1);
    EXPECT_EQ(actions, 1);
    header->endRefreshing();
    header->endRefreshing();
    EXPECT_FALSE(header->isRefreshing());
}

// From offset 300 the pull still ends held open at -54, measured from the content top rather than
// from the scrolled position.
TEST_F(RefreshTest, SimulatedPullWorksFromAScrolledPosition) {
    auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    sv->setContentOffset({0, 300});
    EXPECT_TRUE(header->simulatePull());
    loop.advance(1);
    EXPECT_EQ(header->state(), State::Refreshing);
    EXPECT_EQ(actions, 1);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, -54);
}

// A second attach replaces the first: of() returns the newest, the first leaves its superview and
// scroll view and stays Idle, and only the second's action runs.
TEST_F(RefreshTest, AttachingAgainReplacesTheHeader) {
    int firstActions = 0;
    auto first = kit::RefreshHeader::attach(sv, [&] { ++firstActions; });
    auto second = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    EXPECT_EQ(kit::RefreshHeader::of(*sv), second);
    EXPECT_EQ(first->superview(), nullptr);
    second->simulatePull();
    loop.advance(1);
    EXPECT_EQ(firstActions, 0);
    EXPECT_EQ(actions, 1);
    // The replaced header, still held, no longer follows the scroll view.
    EXPECT_EQ(first->state(), State::Idle);
    EXPECT_EQ(first->scrollView(), nullptr);
}

// With content 1000 the end is offset 400; with content 200, shorter than the view, the end is
// whatever maxContentOffset reports. The footer is hidden at rest, shown but Idle 30 points past
// the end, and Pulling at 50. While loading, it sits at max(content, 600) and fits inside the
// visible area; after ending, the bottom inset is 0, the offset is back at the end and the footer
// is hidden.
TEST_F(RefreshTest, FooterLoadsWhenPulledPastTheEnd) {
    for (double content : {1000.0, 200.0}) {
        makeScroll(content, 0);
        actions = 0;
        auto footer = kit::RefreshFooter::attach(sv, [&] { ++actions; });
        const double end = sv->maxContentOffset().y;
        sv->setContentOffset({0, end});
        EXPECT_TRUE(footer->isHidden());
        sv->beginDrag();
        sv->dragBy({0, -30});
        EXPECT_EQ(footer->state(), State::Idle) << content;
        EXPECT_FALSE(footer->isHidden());
        sv->dragBy({0, -20});
        EXPECT_EQ(footer->state(), State::Pulling) << content;
        sv->endDrag();
        loop.advance(1);
        EXPECT_EQ(footer->state(), State::Refreshing);
        EXPECT_EQ(actions, 1);
        EXPECT_TRUE(kit::RefreshFooter::isRefreshingIn(*sv));
        // Held open: the strip is on screen right after the content.
        EXPECT_DOUBLE_EQ(footer->frame().y(), std::max(content, 600.0));
        const double visibleBottom = sv->contentOffset().y + 600;
        EXPECT_GE(visibleBottom, footer->frame().maxY() - 1e-9) << content;
        EXPECT_FALSE(footer->isHidden());

        footer->endRefreshing();
        loop.advance(1);
        EXPECT_DOUBLE_EQ(sv->contentInset().bottom, 0);
        EXPECT_DOUBLE_EQ(sv->contentOffset().y, end);
        EXPECT_TRUE(footer->isHidden());
    }
}

// After endRefreshingWithNoMoreData, neither a pull nor a 2000-point scroll loads; resetNoMoreData
// lets the next pull load again.
TEST_F(RefreshTest, FooterNoMoreDataStopsLoadingUntilReset) {
    auto footer = kit::RefreshFooter::attach(sv, [&] { ++actions; });
    EXPECT_TRUE(footer->simulatePull());
    loop.advance(1);
    EXPECT_EQ(actions, 1);
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->state(), State::NoMoreData);
    EXPECT_EQ(footer->currentTitle(), "已经全部加载完毕");
    EXPECT_FALSE(footer->simulatePull());
    sv->scrollBy({0, 2000});
    loop.advance(1);
    EXPECT_EQ(footer->state(), State::NoMoreData);
    EXPECT_EQ(actions, 1);
    footer->resetNoMoreData();
    EXPECT_TRUE(footer->simulatePull());
    loop.advance(1);
    EXPECT_EQ(actions, 2);
}

// A refreshing header does not count when the footer is asked whether the view is refreshing.
TEST_F(RefreshTest, ScrollViewWithoutControlsIsNotRefreshing) {
    EXPECT_EQ(kit::RefreshFooter::of(*sv), nullptr);
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*sv));
    EXPECT_FALSE(kit::RefreshHeader::isRefreshingIn(*sv));
    // A header alone does not make a footer.
    kit::RefreshHeader::attach(sv, [] {})->beginRefreshing();
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*sv));
}

// Ending before the loop turns cancels the pending action.
TEST_F(RefreshTest, EndingBeforeTheActionRanDropsIt) {
    auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    header->beginRefreshing();
    header->endRefreshing();
    loop.advance(1);
    EXPECT_EQ(actions, 0);
}

// An action answered at once (from a cache) ends the refresh while the header
// is still gliding open; the glide must not leave it open.
TEST_F(RefreshTest, EndingWhileOpeningClosesAgain) {
    // The action ends the refresh from inside itself on the first turn; after that, offset and top
    // inset are back at rest for both insets. remove detaches the header before the next view is
    // built.
    for (double inset : {0.0, 64.0}) {
        SCOPED_TRACE(inset);
        makeScroll(1000, inset);
        std::shared_ptr<kit::RefreshHeader> header;
        header = kit::RefreshHeader::attach(sv, [&] { header->endRefreshing(); });
        header->beginRefreshing();
        loop.advance(1);
        EXPECT_FALSE(header->isRefreshing());
        EXPECT_DOUBLE_EQ(sv->contentOffset().y, -inset);
        EXPECT_DOUBLE_EQ(sv->contentInset().top, inset);
        kit::RefreshHeader::remove(*sv);
    }
}

// The header is held only inside the block. Dropping sv and turning the loop must free it without
// running the pending action, so neither the scroll view nor the queued action keeps it alive.
TEST_F(RefreshTest, ControlGoneWithItsScrollView) {
    std::weak_ptr<kit::RefreshHeader> weak;
    {
        auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
        weak = header;
        header->beginRefreshing();
    }
    sv.reset();
    loop.advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(actions, 0);
}

}  // namespace

namespace {

// The desktop's wheel: notches of 40 points, then the wheel rests.
void wheel(kit::ScrollView& sv, kit::RunLoop& loop, int notches) {
    for (int i = 0; i < notches; ++i) sv.wheelBy({0, 40});
    // Advancing just past kWheelRestSeconds lets the scroll view see the wheel at rest.
    loop.advance(kit::ScrollView::kWheelRestSeconds + 0.01);
}

// Content 1000 in a 600-point view leaves 400 points of scroll, and ten 40-point notches reach the
// end exactly without loading. One notch past is too short and settles back to 400. Twenty notches
// load once, and more notches while loading add nothing. After content grows to 2000 (end 1400)
// and the refresh ends, forty notches (1600 points from 400) run well past the new end and load
// again. With no more data, sixty notches stop at the max offset and load nothing.
TEST_F(RefreshTest, WheelingOnPastTheEndLoadsTheNextPageOncePerEnd) {
    auto footer = kit::RefreshFooter::attach(sv, [&] { ++actions; });
    wheel(*sv, loop, 10);  // 400 of the 400 points to the end
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 400);
    loop.advance(1);
    EXPECT_EQ(actions, 0);
    wheel(*sv, loop, 1);  // 40 points past: not far enough, it settles back
    loop.advance(1);
    EXPECT_EQ(actions, 0);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 400);

    wheel(*sv, loop, 20);  // wheeling on: once, not once a notch
    loop.advance(1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(footer->state(), State::Refreshing);
    wheel(*sv, loop, 5);  // while the page loads
    loop.advance(1);
    EXPECT_EQ(actions, 1);

    // The page arrives: the list is longer, the next end loads the next page.
    sv->setContentSize({375, 2000});
    footer->endRefreshing();
    loop.advance(1);
    wheel(*sv, loop, 40);
    loop.advance(1);
    EXPECT_EQ(actions, 2);

    sv->setContentSize({375, 3000});
    footer->endRefreshingWithNoMoreData();
    wheel(*sv, loop, 60);
    loop.advance(1);
    EXPECT_EQ(actions, 2);
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, sv->maxContentOffset().y);
}

// Wheeling 400 points up from offset 100 stops at 0 without going past the top, so the header
// stays Idle and no action runs.
TEST_F(RefreshTest, TheWheelNeverPullsTheHeader) {
    auto header = kit::RefreshHeader::attach(sv, [&] { ++actions; });
    sv->setContentOffset({0, 100});
    for (int i = 0; i < 10; ++i) sv->wheelBy({0, -40});
    EXPECT_DOUBLE_EQ(sv->contentOffset().y, 0);
    loop.advance(1);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(header->state(), State::Idle);
}

}  // namespace
