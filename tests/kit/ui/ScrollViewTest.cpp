/*
 * Tests of the scroll view's offset under drags, wheel notches, bouncing, clamping, animated
 * offsets, paging and finger drags sent through the touch dispatcher. The Recorder delegate logs
 * each drag and deceleration callback as a string and counts didScroll, so tests compare exact
 * callback sequences. Time only moves when a test calls loop.advance on the manual clock, so
 * checks before and after an advance see the state mid-animation and at rest. The fixture puts
 * 2000 points of content in a 480-point view, so the largest resting vertical offset is 2000 - 480
 * = 1520.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::Point;
using kit::Rect;
using kit::ScrollView;

// Records delegate callbacks. onEndDragging lets a test act at the moment of release, inside
// didEndDragging and before any deceleration, as the inset test does.
struct Recorder : kit::ScrollViewDelegate {
    std::vector<std::string> log;
    int didScroll = 0;
    std::vector<const ScrollView*> scrolled;
    std::function<void(ScrollView&, bool)> onEndDragging;
    void scrollViewDidScroll(ScrollView& s) override {
        ++didScroll;
        scrolled.push_back(&s);
    }
    void scrollViewWillBeginDragging(ScrollView&) override { log.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        // The entry records whether a deceleration follows the release, so a log comparison also
        // checks whether the view was let go into a bounce or glide.
        log.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
        if (onEndDragging) onEndDragging(s, decelerate);
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { log.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { log.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the scroll view and recorder and destroyed after
    // them.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<ScrollView> sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    void SetUp() override {
        sv->setContentSize({320, 2000});
        sv->setDelegate(rec);
    }
};

// scrollBy is a whole drag: begin and end are both reported, and with no velocity and 300 inside
// the content nothing decelerates.
TEST_F(ScrollViewTest, DragMovesOffsetAndStopsWhereReleased) {
    sv->scrollBy({0, 300});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"willBeginDragging", "didEndDragging"}));
    EXPECT_GT(rec->didScroll, 0);
    EXPECT_FALSE(sv->isDragging());
}

TEST_F(ScrollViewTest, AWheelingIsOneDragThatEndsWhenTheWheelRests) {
    // The screens that end editing when their list is dragged hear the wheel too.
    for (int i = 0; i < 3; ++i) sv->wheelBy({0, 40});
    // Three notches of 40 add up to 120, and the drag stays open between notches.
    EXPECT_EQ(sv->contentOffset(), (Point{0, 120}));
    EXPECT_TRUE(sv->isDragging());
    EXPECT_EQ(rec->log, std::vector<std::string>{"willBeginDragging"});
    loop.advance(ScrollView::kWheelRestSeconds / 2);
    // Coming at half the rest interval, this notch restarts the wait, so only the advance below
    // ends the drag; the offset is then 4 × 40 = 160.
    sv->wheelBy({0, 40});  // a notch before resting keeps the same drag
    loop.advance(ScrollView::kWheelRestSeconds + 0.01);
    EXPECT_FALSE(sv->isDragging());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"willBeginDragging", "didEndDragging"}));
    EXPECT_EQ(sv->contentOffset(), (Point{0, 160}));

    // The start is a wall; past the end a bouncing view gives a little, then settles back.
    rec->log.clear();
    // From 160, ten notches of -40 would reach -240; the start clamps at 0 with no give.
    for (int i = 0; i < 10; ++i) sv->wheelBy({0, -40});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
    sv->setContentOffset({0, 2000 - 480});
    for (int i = 0; i < 10; ++i) sv->wheelBy({0, 40});
    // Ten notches past 1520 stop only kWheelPastEnd beyond it; advancing a second settles back to
    // 1520.
    EXPECT_EQ(sv->contentOffset(), (Point{0, 2000 - 480 + ScrollView::kWheelPastEnd}));
    loop.advance(1);
    EXPECT_EQ(sv->contentOffset(), (Point{0, 2000 - 480}));
    sv->setBounces(false);
    for (int i = 0; i < 10; ++i) sv->wheelBy({0, 40});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 2000 - 480}));
    loop.advance(1);
}

TEST_F(ScrollViewTest, WithoutBouncingTheOffsetStaysInsideTheContent) {
    sv->setBounces(false);
    // With bounces off, -100 clamps to 0 and 5000 clamps to 1520.
    sv->scrollBy({0, -100});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
    sv->scrollBy({0, 5000});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 2000 - 480}));
}

TEST_F(ScrollViewTest, PulledPastTheTopItBouncesBackOverTheClock) {
    // Bouncing is on by default, so the pull holds at -120 and the release starts a deceleration
    // that reaches 0 within 0.3 seconds.
    sv->scrollBy({0, -120});
    EXPECT_EQ(sv->contentOffset(), (Point{0, -120}));
    EXPECT_TRUE(sv->isDecelerating());
    loop.advance(0.1);
    EXPECT_LT(sv->contentOffset().y, 0);
    EXPECT_GT(sv->contentOffset().y, -120);
    loop.advance(0.2);
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"willBeginDragging", "didEndDragging(decelerate)",
                                                  "willBeginDecelerating", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, InsetChangedAtReleaseHoldsTheContentThere) {
    // A refresh header opens itself when the drag ends past its threshold.
    rec->onEndDragging = [](ScrollView& s, bool) {
        // At release the offset is -100, past -60, so a top inset of 54 is set and -54 becomes the
        // resting offset instead of 0.
        if (s.contentOffset().y < -60) s.setContentInset({54, 0, 0, 0});
    };
    sv->scrollBy({0, -100});
    loop.advance(0.5);
    EXPECT_EQ(sv->contentOffset(), (Point{0, -54}));
}

TEST_F(ScrollViewTest, ObserversHearDragsAfterTheDelegateUntilRemoved) {
    auto obs = std::make_shared<Recorder>();
    sv->addScrollObserver(obs);
    sv->scrollBy({0, 50});
    EXPECT_EQ(obs->log, rec->log);
    EXPECT_EQ(obs->didScroll, rec->didScroll);
    // After removal the second drag adds two entries to the delegate only, giving 4 against the
    // observer's 2.
    sv->removeScrollObserver(obs.get());
    sv->scrollBy({0, 50});
    EXPECT_EQ(obs->log.size(), 2u);
    EXPECT_EQ(rec->log.size(), 4u);
}

TEST_F(ScrollViewTest, AnimatedOffsetScrollsFrameByFrameThenReportsOnce) {
    // An animated offset does not move at once and sends no drag callbacks; it reports
    // didEndScrollingAnimation once, at the end.
    sv->setContentOffset({0, 400}, true);
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
    loop.advance(0.125);
    EXPECT_GT(sv->contentOffset().y, 100);
    EXPECT_LT(sv->contentOffset().y, 300);
    EXPECT_TRUE(rec->log.empty());
    loop.advance(0.2);
    EXPECT_EQ(sv->contentOffset(), (Point{0, 400}));
    EXPECT_EQ(rec->log, std::vector<std::string>{"didEndScrollingAnimation"});
    EXPECT_GE(rec->didScroll, 10);
}

TEST_F(ScrollViewTest, ANewOffsetReplacesARunningAnimationSilently) {
    sv->setContentOffset({0, 400}, true);
    loop.advance(0.1);
    // A non-animated offset stops the running animation, and no end-of-animation callback is ever
    // sent.
    sv->setContentOffset({0, 50}, false);
    loop.advance(1);
    EXPECT_EQ(sv->contentOffset(), (Point{0, 50}));
    EXPECT_TRUE(rec->log.empty());
}

// Every case starts on page 1 (offset 320). A positive dragX raises the offset, so a negative
// finger velocity flicks toward later pages; page is the index expected to be at rest.
struct PagingCase {
    double dragX;
    double velocityX;  // finger
    double page;
};

class PagingTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(PagingTest, SettlesOnAPage) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto pager = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    pager->setPagingEnabled(true);
    pager->setContentSize({320 * 4, 480});
    pager->setContentOffset({320, 0});
    auto rec = std::make_shared<Recorder>();
    pager->setDelegate(rec);
    const auto c = GetParam();
    pager->scrollBy({c.dragX, 0}, {c.velocityX, 0});
    loop.advance(0.5);
    EXPECT_EQ(pager->contentOffset(), (Point{320 * c.page, 0}));
    // If the view rests exactly where the drag left it (320 + dragX), no deceleration ran and
    // didEndDragging is last. For {0, 0, 1}, 320 equals 320 + 0; for {100, 0, 1}, 420 is not 320,
    // so it glides back and ends with didEndDecelerating.
    EXPECT_EQ(rec->log.back(), pager->contentOffset() == (Point{320 + c.dragX, 0}) ? "didEndDragging"
                                                                                 : "didEndDecelerating");
}

INSTANTIATE_TEST_SUITE_P(Pages, PagingTest,
                         ::testing::Values(PagingCase{100, 0, 1},      // short slow drag: back
                                           PagingCase{200, 0, 2},      // past half: next
                                           PagingCase{-200, 0, 0},     // past half backwards
                                           PagingCase{60, -800, 2},    // short flick: next
                                           PagingCase{-60, 800, 0},    // short flick back
                                           PagingCase{700, -900, 2},   // one page per swipe
                                           PagingCase{2000, 0, 3},     // clamped to the last page
                                           PagingCase{0, 0, 1}));      // no movement

TEST(ScrollViewTouches, AFingerDragScrollsAndInnerViewsHandOverTheOtherDirection) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    auto pager = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    pager->setPagingEnabled(true);
    pager->setContentSize({640, 480});
    // The list is as wide as its content, so it cannot scroll sideways and leaves horizontal drags
    // to the pager.
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    list->setContentSize({320, 3000});
    pager->addSubview(list);
    window->addSubview(pager);

    // Vertical: the inner list scrolls, the pager stays.
    kit::TouchDispatcher::drag(*window, {160, 400}, {160, 100});
    EXPECT_NEAR(list->contentOffset().y, 300, 11);
    EXPECT_EQ(pager->contentOffset(), (Point{0, 0}));

    // Horizontal: the list cannot, so the pager takes the drag and pages.
    kit::TouchDispatcher::drag(*window, {300, 200}, {40, 200});
    loop.advance(0.5);
    // The 260-point leftward drag is past half a page, so the pager rests on page 1.
    EXPECT_EQ(pager->contentOffset(), (Point{320, 0}));
    EXPECT_FALSE(pager->isDragging());
    EXPECT_FALSE(pager->isTracking());
}

TEST(ScrollViewTouches, DragStateIsVisibleToListenersWhileTheFingerMoves) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    // The 300-point content is shorter than the view; alwaysBounceVertical still lets it be
    // dragged, here pulled 150 past the top.
    sv->setContentSize({320, 300});
    sv->setAlwaysBounceVertical(true);
    window->addSubview(sv);
    struct Watch : kit::ScrollViewDelegate {
        std::vector<bool> dragging;
        void scrollViewDidScroll(ScrollView& s) override { dragging.push_back(s.isDragging()); }
    };
    auto watch = std::make_shared<Watch>();
    sv->addScrollObserver(watch);
    kit::TouchDispatcher::drag(*window, {160, 100}, {160, 250});
    ASSERT_FALSE(watch->dragging.empty());
    // Observers see isDragging true while the finger moves and false during the bounce back after
    // release.
    EXPECT_TRUE(watch->dragging.front());
    loop.advance(0.5);
    EXPECT_FALSE(watch->dragging.back());
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
}

// A tap on a view gliding back inside (a bounce, a refresh header closing) or onto a page holds it
// while the finger is down; let go, it does not stay past its edge or between pages.
TEST(ScrollViewTouches, AGlideStoppedByATapSettlesOnceTheFingerLetsGo) {
    struct Case {
        const char* name;
        bool paging;
        Point from, to;
        // settled is the offset expected once the finger lifts.
        std::optional<Point> settled;  // none: stays where it was stopped
    };
    const Case cases[] = {
        {"back to the top", false, {0, -54}, {0, 0}, Point{0, 0}},
        {"back to the end", false, {0, 2600}, {0, 2520}, Point{0, 2520}},
        {"onto a page", true, {0, 0}, {320, 0}, Point{320, 0}},
        {"inside, where it was stopped", false, {0, 0}, {0, 2000}, std::nullopt},
    };
    for (const auto& c : cases) {
        kit::RunLoop loop(std::make_shared<kit::ManualClock>());
        auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
        window->setHidden(false);
        auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
        sv->setPagingEnabled(c.paging);
        // Paging content is three 320-point pages; otherwise a 3000-point list.
        sv->setContentSize(c.paging ? kit::Size{960, 480} : kit::Size{320, 3000});
        window->addSubview(sv);
        sv->setContentOffset(c.from);
        sv->setContentOffset(c.to, true);
        // 0.15 seconds in, the animation is still under way, which the next check requires.
        loop.advance(0.15);
        const Point stopped = sv->contentOffset();
        ASSERT_NE(stopped, c.to) << c.name;
        kit::TouchDispatcher d(*window);
        // The finger goes down mid-glide and stays down for a second; the offset must not move.
        d.touchBegan({160, 240});
        loop.advance(1);
        EXPECT_EQ(sv->contentOffset(), stopped) << c.name << ": held while the finger is down";
        d.touchEnded({160, 240});
        loop.advance(1);
        // Cases outside the content or between pages finish at their edge or page; a glide stopped
        // inside the content stays put.
        EXPECT_EQ(sv->contentOffset(), c.settled.value_or(stopped)) << c.name;
        EXPECT_FALSE(sv->isDecelerating()) << c.name;
    }
}

TEST(ScrollViewTouches, ScrollDisabledIgnoresDrags) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto window = std::make_shared<kit::Window>(Rect(0, 0, 320, 480));
    window->setHidden(false);
    auto sv = std::make_shared<ScrollView>(Rect(0, 0, 320, 480));
    sv->setContentSize({320, 3000});
    sv->setScrollEnabled(false);
    window->addSubview(sv);
    // With scrolling disabled neither a finger drag nor scrollBy moves the offset off 0.
    kit::TouchDispatcher::drag(*window, {160, 400}, {160, 100});
    sv->scrollBy({0, 100});
    EXPECT_EQ(sv->contentOffset(), (Point{0, 0}));
}

}  // namespace
