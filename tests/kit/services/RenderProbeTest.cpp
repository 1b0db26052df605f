/*
 * Renders real screens offscreen and checks a few pixels: the progress HUD, the side menu with a
 * share sheet over it, and a refresh header over a table. Each test builds its views under the
 * fixture's window, advances the manual run loop so animations settle, and then reads a buffer
 * rendered at scale 2. Points passed to atPoint are in window points, so stepping by 0.5 visits
 * each pixel once. When MARVOLT_PROBE_DIR is set, each test also writes its picture there as a
 * PNG, which allows the results to be inspected by eye.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/render/Snapshot.h"
#include "kit/services/ActivitySpinner.h"
#include "kit/services/DotsLoadingView.h"
#include "kit/services/ProgressHUD.h"
#include "kit/services/RefreshControl.h"
#include "kit/services/ShareService.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

namespace {

// Compares only the red, green and blue channels, ignoring alpha, and each must differ by strictly
// less than tol. With the default 0.08, a channel of 0.95 against white's 1.0 passes.
bool near(kit::Color a, kit::Color b, double tol = 0.08) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

class RenderProbe : public ::testing::Test {
protected:
    // The root controller is given a white view so that any area not covered by the view under
    // test reads as white.
    void SetUp() override {
        root = std::make_shared<kit::ViewController>();
        root->view()->setBackgroundColor(kit::Color::white());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // ProgressHUD is reached through static calls, so a HUD left showing would cover the window in
    // the next test.
    void TearDown() override { kit::ProgressHUD::dismiss(); }
    // Writing the file is optional, and the assertions never depend on it.
    void dump(const char* name) {
        if (const char* dir = std::getenv("MARVOLT_PROBE_DIR"))
            kit::snapshotPng(*window, 2, std::string(dir) + "/" + name + ".png");
    }

    // Declared before the window, so it is built first. Animation time in these tests moves only
    // through loop.advance on this manual clock.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = kit::Window::make();
    std::shared_ptr<kit::ViewController> root;
};

TEST_F(RenderProbe, HudDrawsPanelRingAndStatusInItsColour) {
    kit::ProgressHUD::showWithStatus("加载中...");
    loop.advance(0.1);
    dump("hud");
    auto hud = kit::ProgressHUD::view();
    // The white passed here matches the white root view, so the near-white check below holds
    // whether or not the cover draws anything.
    const auto px = kit::renderToBuffer(*window, 2, kit::Color::white());
    // Passing nullptr converts the panel's bounds into window coordinates, which are the same
    // coordinates atPoint uses.
    const kit::Rect panel = hud->panel()->convertRectTo(hud->panel()->bounds(), nullptr);
    // Outside the panel the page shows through the clear cover.
    EXPECT_TRUE(near(px.atPoint({20, 20}, 2), kit::Color::white()));
    // A corner of the panel is dark.
    EXPECT_LT(px.atPoint({panel.minX() + 12, panel.minY() + 12}, 2).r, 0.3);
    // Somewhere on the spinner's ring and in the status text the gold shows.
    auto gold = kit::Color::hex(0xCDB091);
    // Scans the rectangle one pixel at a time with the looser 0.12 tolerance, because anti-aliased
    // strokes seldom hit the exact colour. It stops at the first match.
    auto findGold = [&](kit::Rect r) {
        for (double y = r.minY(); y < r.maxY(); y += 0.5)
            for (double x = r.minX(); x < r.maxX(); x += 0.5)
                if (near(px.atPoint({x, y}, 2), gold, 0.12)) return true;
        return false;
    };
    const auto& sp = hud->spinner();
    EXPECT_TRUE(findGold(sp->convertRectTo(sp->bounds(), nullptr)));
    const auto& st = hud->statusLabel();
    EXPECT_TRUE(findGold(st->convertRectTo(st->bounds(), nullptr)));
}

// The ShareService singleton is reset at the end because the sheet it presents would otherwise
// persist into later tests.
TEST_F(RenderProbe, SideMenuAndSheetPictures) {
    auto menu = std::make_shared<kit::ViewController>();
    auto label = std::make_shared<kit::Label>(kit::Rect{20, 100, 200, 30});
    label->setText("菜单");
    label->setTextColor(kit::Color::white());
    menu->view()->setBackgroundColor(kit::Color::clear());
    menu->view()->addSubview(label);
    auto content = std::make_shared<kit::ViewController>();
    content->view()->setBackgroundColor(kit::Color::hex(0x2893EF));
    // The content sits inside a navigation controller, which is the same nesting SideMenuTest
    // uses.
    auto side = std::make_shared<kit::SideMenuController>(std::make_shared<kit::NavigationController>(content), menu);
    side->setContentViewShadowEnabled(true);
    side->setContentViewShadowOpacity(0.6);
    side->setContentViewShadowRadius(12);
    window->setRootViewController(side);
    side->presentLeftMenuViewController();
    // One second is well past the end of the show animation, so the content has reached its final
    // scale and offset.
    loop.advance(1);
    dump("sidemenu");
    // No background colour is passed here, unlike the other tests, because the point at x 5 must
    // show the container's own colour.
    const auto px = kit::renderToBuffer(*window, 2);
    // Left: the container's own background; right: the shrunken content.
    EXPECT_TRUE(near(px.atPoint({5, 600}, 2), kit::Color::hex(0x313030)));
    EXPECT_TRUE(near(px.atPoint({360, 333}, 2), kit::Color::hex(0x2893EF)));

    kit::ShareRequest r;
    r.platforms = {kit::SharePlatform::WeChatSession, kit::SharePlatform::WeChatTimeline, kit::SharePlatform::Weibo,
                   kit::SharePlatform::QQ};
    kit::ShareService::shared().presentShareSheet(r);
    loop.advance(1);
    dump("sheet");
    kit::ShareService::shared().reset();
}

// The dots view is placed at y 20 to 38, above the strip scanned below, so its red dots cannot
// count as the title's ink.
TEST_F(RenderProbe, RefreshHeaderPicture) {
    auto table = std::make_shared<kit::TableView>(kit::Rect{0, 64, 375, 603});
    table->setContentSize({375, 1000});
    root->view()->addSubview(table);
    // The callback is empty because the test only needs the header's look after beginRefreshing,
    // not its action.
    auto header = kit::RefreshHeader::attach(table, [] {});
    auto dots = std::make_shared<kit::DotsLoadingView>(kit::Rect{150, 20, 75, 18});
    dots->setDotColor(kit::Color::hex(0xFF4747));
    root->view()->addSubview(dots);
    dots->startAnimating();
    header->beginRefreshing();
    loop.advance(0.5);
    dump("refresh");
    const auto px = kit::renderToBuffer(*window, 2, kit::Color::white());
    // Some ink of the title lies in the opened strip.
    bool ink = false;
    // Scans from y 64, the table's top edge, through 54 points of the opened strip, over x 100 to
    // 300. On the white background, any pixel with red below 0.7 counts as text; both loops stop
    // at the first one found.
    for (double x = 100; x < 300 && !ink; x += 0.5)
        for (double y = 64; y < 118 && !ink; y += 0.5) ink = px.atPoint({x, y}, 2).r < 0.7;
    EXPECT_TRUE(ink);
}

}  // namespace
