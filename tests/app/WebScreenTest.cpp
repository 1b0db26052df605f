/*
 * Checks MVWebController against the demo pages. It covers which headers the first load sends for
 * each kind of saved token, and that followed links and other origins get no token. It also covers
 * the frame, title, colours and waiting indicator through slow, failed and abandoned loads, and
 * the page being rebuilt on each appearance. Further tests cover the no-network view with its
 * coloured label and reload button and the bar items of pushed and presented screens. The last one
 * renders pictures written under the build directory. Each test acts through the fixture and
 * settles before reading the server's request log, so every request it triggered has been
 * answered.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>

#include "app/ZTColor_hexValue.h"
#include "kit/driver/Driver.h"
#include "kit/services/ProgressHUD.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "WebFixture.h"

namespace {

using standin::StubReply;

constexpr const char* kAgreement = "mobile/software_permission_agreement.html";

// Parses expected colours with the app's own helper, so they compare equal to the colours the
// screen sets.
kit::Color hex(const char* t) { return ZTColor_hexValue::colorWithHexString(t); }

class WebScreen : public WebFixture {};

// --- the first load and its headers ----------------------------------------------

TEST_F(WebScreen, FirstLoadHeadersFollowTheSavedTokenLinksCarryNone) {
    struct Case {
        // Each case says whether the first load should carry its token; empty, blank and "<null>"
        // tokens are treated as no token.
        std::optional<std::string> token;  // none: nobody saved
        bool sendsToken;
    };
    const Case cases[] = {{std::nullopt, false}, {"tok-42", true}, {"", false}, {"  ", false}, {"<null>", false}};
    for (const auto& c : cases) {
        // Clears the saved user each round so the previous case's token cannot leak into this one.
        defaults().set("user", nullptr);
        if (c.token) saveToken(*c.token);
        defaults().set("info_version", "20240101");
        // Clears the log so the size check below counts only this round's loads.
        server.clearLog();
        auto screen = push("软件许可使用协议", kAgreement);
        auto first = server.requestsTo("GET", "/mobile/software_permission_agreement.html");
        ASSERT_EQ(first.size(), 1u);
        const auto& h = first[0].headers;
        std::vector<std::string> names;
        // Names are collected in header order, so the expected vectors also fix the order:
        // api_token comes before version and platform, and info_version is never sent although it
        // was saved just above.
        for (const auto& [name, value] : h)
            if (name == "api_token" || name == "version" || name == "platform" || name == "info_version")
                names.push_back(name);
        if (c.sendsToken) {
            EXPECT_EQ(names, (std::vector<std::string>{"api_token", "version", "platform"}));
            EXPECT_EQ(first[0].header("api_token"), *c.token);
        } else {
            // value_or prints "(none)" for the nothing-saved case.
            EXPECT_EQ(names, (std::vector<std::string>{"version", "platform"})) << c.token.value_or("(none)");
        }
        EXPECT_EQ(first[0].header("version"), "1.0.0");
        EXPECT_EQ(first[0].header("platform"), "iOS");
        EXPECT_EQ(screen->webView()->pageTitle(), "软件许可使用协议");

        // A link followed from the page goes out bare: none of the four headers is set on it.
        tapLink(*screen, "关于提现手续费");
        auto followed = server.requestsTo("GET", "/mobile/about_withdraw_charge.html");
        ASSERT_EQ(followed.size(), 1u);
        for (const char* name : {"api_token", "version", "platform", "info_version"})
            EXPECT_FALSE(followed[0].hasHeader(name)) << name;
        EXPECT_EQ(screen->webView()->pageTitle(), "关于提现手续费");
        // Pops each round so the next push starts again from home.
        nav->popViewControllerAnimated(false);
        settle();
    }
}

TEST_F(WebScreen, TheTokenStaysWithTheServicesOrigin) {
    // A second server with its own origin; the saved token must not reach it, though the platform
    // header still does.
    standin::StubServer elsewhere;
    elsewhere.route("GET", "/page.html", StubReply::html("<p>别处</p>"));
    saveToken("tok-42");
    auto screen = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("别处", elsewhere.url("page.html")));
    nav->pushViewController(screen, false);
    settle();
    auto log = elsewhere.requestsTo("GET", "/page.html");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_FALSE(log[0].hasHeader("api_token"));
    EXPECT_EQ(log[0].header("platform"), "iOS");
}

TEST_F(WebScreen, PageFrameTitleAndIndicator) {
    // The 0.2 s delay keeps the load running long enough to see the indicator before the settle.
    server.route("GET", "/slow.html", StubReply::html("<p>慢</p>").after(0.2));
    auto screen = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("帮助", server.url("slow.html")));
    nav->pushViewController(screen, false);
    EXPECT_TRUE(MVWaitingIndicator::isVisible());  // from the start of the load
    settle();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    auto web = screen->webView();
    ASSERT_NE(web, nullptr);
    // The web view takes the full width and the screen's 667 points less 64 at the top: 375 by
    // 603.
    EXPECT_EQ(web->frame(), kit::Rect(0, 0, 375, 667 - 64));
    EXPECT_TRUE(web->backgroundColor().isClear());
    EXPECT_EQ(web->superview(), screen->view());
    EXPECT_EQ(screen->title(), "帮助");
    EXPECT_EQ(screen->view()->backgroundColor(), hex("DDDDDD"));

    // A failed load hides the indicator too; the screen shows what it has.
    server.route("GET", "/drop.html", StubReply::dropped());
    // A dropped connection ends the load with no page, so the indicator still goes and the
    // previous text stays.
    web->followLink("drop.html");
    EXPECT_TRUE(MVWaitingIndicator::isVisible());
    settle();
    EXPECT_FALSE(MVWaitingIndicator::isVisible());
    EXPECT_EQ(web->pageText(), "慢");
}

TEST_F(WebScreen, BackWorksWhileThePageIsStillLoading) {
    std::promise<void> loaded;
    // The reply is held until the promise is fulfilled, so the page is still loading when back is
    // pressed.
    server.route("GET", "/slow.html", StubReply::html("<p>慢</p>").heldUntil(loaded.get_future().share()));
    auto screen = std::make_shared<MVWebController>(MVWebModel::modelWithTitle("帮助", server.url("slow.html")));
    nav->pushViewController(screen, false);
    ASSERT_TRUE(kit::ProgressHUD::isVisible());
    kit::Driver driver(window, loop);
    // The indicator keeps the page from touches, not the bar.
    EXPECT_EQ(window->hitTest({187, 333}), kit::ProgressHUD::view());
    driver.back();
    // One second lets the pop transition finish.
    loop.advance(1);
    EXPECT_EQ(nav->topViewController(), home);
    EXPECT_FALSE(kit::ProgressHUD::isVisible());
    // Releases the held reply only after the screen is gone; it must not bring the screen back or
    // change the stack.
    loaded.set_value();
    settle();  // the late reply finds the screen gone
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(WebScreen, EachAppearanceReplacesThePreviousPage) {
    auto screen = push("股票购买规则", "mobile/stock_buy_rules.html");
    auto firstView = screen->webView();
    // Covering and uncovering the screen makes it appear a second time, which builds a new web
    // view and loads again.
    nav->pushViewController(std::make_shared<ZTBaseController>(), false);
    settle();
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(server.requestsTo("GET", "/mobile/stock_buy_rules.html").size(), 2u);
    ASSERT_NE(screen->webView(), nullptr);
    EXPECT_NE(screen->webView(), firstView);
    // One web view only: the old one is removed, not left under the new one.
    EXPECT_EQ(countOf<kit::WebView>(*screen->view()), 1u);
    EXPECT_EQ(firstView->superview(), nullptr);
    EXPECT_EQ(firstView->webDelegate(), nullptr);  // the old page reports nowhere
}

// --- no network ---------------------------------------------------------------------------

TEST_F(WebScreen, NoNetworkViewAndItsReload) {
    setNetwork(false);
    auto screen = push("规则说明", "mobile/super_partner.html");
    // With the network off, nothing is requested and no web view is made.
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(screen->webView(), nullptr);
    auto noNet = screen->noNetView();
    ASSERT_NE(noNet, nullptr);
    // The no-network view fills the whole screen, unlike the web view's 603-point height.
    EXPECT_EQ(noNet->frame(), kit::Rect(0, 0, 375, 667));
    auto label = noNet->indexLabel();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->hasAttributedText());
    const auto& text = *label->attributedText();
    // At least 15 characters, so that indices 13 and 14 exist.
    EXPECT_GE(text.length(), 15u);
    // Only characters 13 and 14 take the link colour; their neighbours 12 and 15 do not.
    EXPECT_EQ(text.colorAt(13, kit::Color::black()), hex("2893EF"));
    EXPECT_EQ(text.colorAt(14, kit::Color::black()), hex("2893EF"));
    EXPECT_NE(text.colorAt(12, kit::Color::black()), hex("2893EF"));
    EXPECT_NE(text.colorAt(15, kit::Color::black()), hex("2893EF"));

    // Still off: a fresh no-network view replaces the old one.
    auto button = noNet->reloadButton();
    ASSERT_NE(button, nullptr);
    // Taps the reload button's centre, converted to window coordinates.
    window->tapAt(button->convertPointTo({button->bounds().midX(), button->bounds().midY()}, nullptr));
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    ASSERT_NE(screen->noNetView(), nullptr);
    // While the network stays off, a reload swaps in a new no-network view and requests nothing.
    EXPECT_NE(screen->noNetView(), noNet);
    EXPECT_EQ(countOf<KDNoNetView>(*screen->view()), 1u);

    // Back on: the page loads in place of the no-network view.
    setNetwork(true);
    // Calls the reload handler directly rather than tapping.
    screen->noNetView()->clickReloadDataBtn();
    settle();
    EXPECT_EQ(server.requestsTo("GET", "/mobile/super_partner.html").size(), 1u);
    ASSERT_NE(screen->webView(), nullptr);
    EXPECT_EQ(screen->webView()->pageTitle(), "规则说明");
    EXPECT_EQ(countOf<KDNoNetView>(*screen->view()), 0u);
    EXPECT_EQ(countOf<kit::WebView>(*screen->view()), 1u);
}

TEST_F(WebScreen, NoNetworkLabelColoursOnlyWhatItHas) {
    // Lengths 1, 14 and 16: the one-character text has no coloured index, the 14-character one has
    // only index 13, and the 16-character one has both 13 and 14.
    for (const std::string text : {"短", "一二三四五六七八九十一二三四", "一二三四五六七八九十一二三四五六"}) {
        auto view = std::make_shared<KDNoNetView>();
        view->indexLabel()->setText(text);
        // awakeFromNib colours whatever text the label holds at that moment, whatever its length.
        view->awakeFromNib();  // no crash on short texts
        const auto& a = *view->indexLabel()->attributedText();
        EXPECT_EQ(a.string(), text);
        for (std::size_t i = 0; i < a.length(); ++i)
            EXPECT_EQ(a.colorAt(i, kit::Color::black()) == hex("2893EF"), i == 13 || i == 14) << text << " " << i;
    }
}

// --- bar items ------------------------------------------------------------------------------

TEST_F(WebScreen, BarItemsFollowFromController) {
    // Gives "(none)" when the custom view is not a Button or has no normal-state image.
    auto imageName = [](const std::shared_ptr<kit::BarButtonItem>& item) -> std::string {
        auto button = std::dynamic_pointer_cast<kit::Button>(item->customView());
        auto image = button ? button->image(kit::ControlStateNormal) : nullptr;
        return image ? image->name() : std::string("(none)");
    };

    auto pushed = push("关于提现手续费", "mobile/about_withdraw_charge.html");
    auto left = pushed->navigationItem()->leftBarButtonItem();
    auto right = pushed->navigationItem()->rightBarButtonItem();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(imageName(left), "common_back_gray");
    // A pushed screen gets a back arrow on the left and an imageless right button whose tap
    // changes nothing.
    EXPECT_EQ(imageName(right), "(none)");
    pushed->rightNavBtn()->sendActions(kit::ControlEventTouchUpInside);  // nothing
    settle();
    EXPECT_EQ(nav->topViewController(), pushed);
    pushed->leftNavBtn()->sendActions(kit::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(nav->topViewController(), home);

    auto presented = present("规则说明", "mobile/super_partner.html");
    left = presented->navigationItem()->leftBarButtonItem();
    right = presented->navigationItem()->rightBarButtonItem();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(imageName(left), "(none)");
    EXPECT_EQ(imageName(right), "common_close_gray");
    // As the root of the presented stack, its left button has nothing to pop, so the presentation
    // stays.
    presented->leftNavBtn()->sendActions(kit::ControlEventTouchUpInside);  // the root pops nothing
    settle();
    EXPECT_NE(nav->presentedViewController(), nullptr);
    presented->rightNavBtn()->sendActions(kit::ControlEventTouchUpInside);
    settle();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// --- pictures ---------------------------------------------------------------------------------

std::string outputPath(const std::string& name) {
    // Writes under MARVOLT_SOURCE_DIR/build when that variable is set, otherwise under ./build,
    // creating the folder first.
    const char* src = std::getenv("MARVOLT_SOURCE_DIR");
    std::filesystem::path dir = std::filesystem::path(src ? src : ".") / "build";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST_F(WebScreen, PagePicture) {
    auto screen = push("通过银行转账充值", "mobile/recharge_by_bank.html");
    // Scale 2 renders two pixels per point; atPoint takes a point and that same scale.
    ASSERT_TRUE(kit::snapshotPng(*window, 2, outputPath("web_page.png")));
    auto buffer = kit::renderToBuffer(*window, 2);
    EXPECT_EQ(buffer.atPoint({200, 30}, 2), hex("313030"));  // the bar
    // The call-in link is drawn in the link colour where it lies.
    const kit::WebLink* copyLink = nullptr;
    // If several links share the text, the last one is kept.
    for (const auto& l : screen->webView()->links())
        if (l.text == "复制收款账号") copyLink = &l;
    ASSERT_NE(copyLink, nullptr);
    const kit::Rect r = screen->webView()->convertRectTo(copyLink->frame, nullptr);
    int blue = 0;
    // Half-point steps visit each pixel at scale 2; a pixel counts as link-blue when blue exceeds
    // 0.6 and red stays under 0.5, and more than 20 such pixels are required.
    for (double x = r.minX(); x < r.maxX(); x += 0.5)
        for (double y = r.minY(); y < r.maxY(); y += 0.5) {
            const kit::Color c = buffer.atPoint({x, y}, 2);
            if (c.b > 0.6 && c.r < 0.5) ++blue;
        }
    EXPECT_GT(blue, 20);

    setNetwork(false);
    // Turning the network off and rebuilding the screen in place gives the no-network state for
    // the second picture.
    screen->setupView();
    ASSERT_TRUE(kit::snapshotPng(*window, 2, outputPath("web_nonet.png")));
}

}  // namespace
