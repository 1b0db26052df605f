/*
 * Exercises three service views over a manual clock: the dots loading animation, the refresh
 * header and footer on a table view, and the share sheet raised through the shared share service.
 * Each test builds a RunLoop over a ManualClock, so animation ticks, deferred actions and the
 * sheet's removal happen only on loop.advance, and assertions can be made before and after each
 * turn. The share sheet fixture resets the shared service before and after each test, because the
 * choices it records outlive any one sheet.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/services/DotsLoadingView.h"
#include "kit/services/RefreshControl.h"
#include "kit/services/ShareService.h"
#include "kit/services/ShareSheetView.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

namespace {

// Before startAnimating every dot is at scale 1. A quarter cycle in, dot 0 is at its peak and dot
// 2 lags; a further quarter shows dot 2 growing, so the dots run out of phase. After
// stopAnimating, the display generation is read and one more second advanced: an unchanged
// generation shows no redraw was asked for once stopped.
TEST(DotsLoadingView, DotsSwellInTurnOverTheClockAndRestWhenStopped) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto dots = std::make_shared<kit::DotsLoadingView>(kit::Rect{300, 150, 150, 36});
    // The view and its dots share one colour; nothing here reads pixels, only scales and rects.
    dots->setBackgroundColor(kit::Color::hex(0xFF4747));
    dots->setDotColor(kit::Color::hex(0xFF4747));
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(dots->dotScale(i), 1);
    dots->startAnimating();
    // A quarter of a cycle in, the first dot is at its fullest and the last still small.
    loop.advance(kit::DotsLoadingView::kCycleSeconds / 4);
    EXPECT_NEAR(dots->dotScale(0), 1.0, 1e-6);
    EXPECT_LT(dots->dotScale(2), dots->dotScale(0));
    const double last = dots->dotScale(2);
    loop.advance(kit::DotsLoadingView::kCycleSeconds / 4);
    EXPECT_GT(dots->dotScale(2), last);
    // Dots sit side by side inside the view.
    EXPECT_LT(dots->dotRect(0).maxX(), dots->dotRect(1).minX());
    // dotRect is in the view's own coordinates, so the last dot is checked against the 150-point
    // width, not against the frame's x of 300.
    EXPECT_LE(dots->dotRect(2).maxX(), 150);
    dots->stopAnimating();
    EXPECT_FALSE(dots->isAnimating());
    EXPECT_DOUBLE_EQ(dots->dotScale(1), 1);
    const auto gen = kit::View::displayGeneration();
    loop.advance(1);
    EXPECT_EQ(kit::View::displayGeneration(), gen);  // no ticks once stopped
}

// Data source whose row count the test changes between reloads; each call returns a fresh default
// cell, which the footer checks take as 44 points tall.
class RowsSource : public kit::TableViewDataSource {
public:
    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath) override {
        return std::make_shared<kit::TableViewCell>();
    }
    int rows = 30;
};

// A 603-point table with 30 rows of 44 points (1320) has content past its bottom, so the footer
// can be pulled. Neither control reports refreshing before attach, and the header sits above the
// content, its maxY under 0.1.
TEST(RefreshOnTable, FooterFollowsReloadedContentAndHeaderSitsAbove) {
    kit::RunLoop loop(std::make_shared<kit::ManualClock>());
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 0, 375, 603});
    auto source = std::make_shared<RowsSource>();
    table->setDataSource(source);
    table->reloadData();
    int loads = 0, refreshes = 0;
    EXPECT_FALSE(kit::RefreshFooter::isRefreshingIn(*table));
    auto header = kit::RefreshHeader::attach(table, [&] { ++refreshes; });
    auto footer = kit::RefreshFooter::attach(table, [&] { ++loads; });
    EXPECT_LT(header->frame().maxY(), 0.1);

    EXPECT_TRUE(footer->simulatePull());
    loop.advance(1);
    EXPECT_EQ(loads, 1);
    // After the pull and one turn, the footer sits at the end of 30 rows: 30 × 44 = 1320.
    EXPECT_DOUBLE_EQ(footer->frame().y(), 30 * 44);
    // More rows arrive, then the footer closes under the new end.
    source->rows = 40;
    table->reloadData();
    // endRefreshing comes after reloadData, so the footer closes under 40 rows and its next pull
    // places it at 1760.
    footer->endRefreshing();
    loop.advance(1);
    EXPECT_TRUE(footer->simulatePull());
    loop.advance(1);
    EXPECT_EQ(loads, 2);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 40 * 44);
    // Footer pulls never run the header's action.
    EXPECT_EQ(refreshes, 0);
    footer->endRefreshing();
    loop.advance(1);

    header->simulatePull();
    loop.advance(1);
    EXPECT_EQ(refreshes, 1);
    // The header is held open above the content, so the offset is minus its 54-point height.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -54);
}

// Each test starts with a reset share service and a key window whose root is a plain view
// controller, giving the sheet a window to show in and tapAt a target.
class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::ShareService::shared().reset();
        window->setRootViewController(std::make_shared<kit::ViewController>());
        window->makeKeyAndVisible();
    }
    void TearDown() override { kit::ShareService::shared().reset(); }

    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = kit::Window::make();
};

// Four platforms give four buttons in the order asked; the first and last titles are checked. The
// third button's rect is converted to window coordinates and its centre tapped twice: the callback
// must run once, with chosen true and that platform. One more turn removes the sheet, current()
// becomes null, and the service holds only that single choice.
TEST_F(ShareSheetTest, ChoosingAPlatformTellsTheServiceOnceAndLowersTheSheet) {
    using P = kit::SharePlatform;
    kit::ShareRequest r;
    r.platforms = {P::WeChatSession, P::WeChatTimeline, P::Weibo, P::QQ};
    int calls = 0;
    kit::ShareService::shared().presentShareSheet(r, [&](bool chosen, P p) {
        ++calls;
        EXPECT_TRUE(chosen);
        EXPECT_EQ(p, P::Weibo);
    });
    // The sheet is only looked up after a turn of the loop.
    loop.advance(1);
    auto sheet = kit::ShareSheetView::current();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->platformButtons().size(), 4u);
    EXPECT_EQ(sheet->platformButtons()[0]->currentTitle(), "微信好友");
    EXPECT_EQ(sheet->platformButtons()[3]->currentTitle(), "QQ");
    const auto& weibo = sheet->platformButtons()[2];
    const kit::Rect f = weibo->convertRectTo(weibo->bounds(), nullptr);
    window->tapAt({f.midX(), f.midY()});
    window->tapAt({f.midX(), f.midY()});
    EXPECT_EQ(calls, 1);
    loop.advance(1);
    EXPECT_EQ(sheet->superview(), nullptr);
    EXPECT_EQ(kit::ShareSheetView::current(), nullptr);
    EXPECT_EQ(kit::ShareService::shared().chosenPlatforms(), std::vector<P>{P::Weibo});
}

// A tap beside the panel and the desktop's Escape both cancel, once, and lower the sheet.
TEST_F(ShareSheetTest, TheBackdropAndEscapeCancel) {
    struct Case {
        const char* how;
        std::function<void(kit::Window&)> cancel;
    };
    // The point (187, 100) is taken to lie on the backdrop, outside the panel.
    const std::vector<Case> cases = {
        {"a tap beside the panel", [](kit::Window& w) { w.tapAt({187, 100}); }},
        {"Escape", [](kit::Window&) { kit::escape::press(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        kit::ShareService::shared().reset();
        kit::ShareRequest r;
        r.platforms = {kit::SharePlatform::QQ};
        int cancelled = 0;
        // cancelled counts replies with chosen false; each way of cancelling is done twice and
        // must count once, with nothing recorded as chosen.
        kit::ShareService::shared().presentShareSheet(r, [&](bool chosen, kit::SharePlatform) { cancelled += !chosen; });
        loop.advance(1);
        auto sheet = kit::ShareSheetView::current();
        ASSERT_NE(sheet, nullptr);
        c.cancel(*window);
        c.cancel(*window);
        EXPECT_EQ(cancelled, 1);
        EXPECT_TRUE(kit::ShareService::shared().chosenPlatforms().empty());
        loop.advance(1);
        EXPECT_EQ(sheet->superview(), nullptr);
        // Once the sheet is gone, press() returns false: no handler is left to take Escape.
        EXPECT_FALSE(kit::escape::press());  // nothing left to cancel
    }
}

}  // namespace
