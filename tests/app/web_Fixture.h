/*
 * Builds the web screen's surroundings from scratch for each test: a manual clock driving the run
 * loop and HTTP client, a stub server serving the demo pages as the app's base URL, and a fresh
 * in-memory defaults store with the network on. The window is sized to 375 by 667 and made key
 * with a navigation stack rooted at a plain home screen. Notices are routed to it weakly. Every
 * helper that starts a transition or load calls settle, whose run–advance–run sequence also
 * answers requests started by delayed work. TearDown clears the notice provider, the indicator,
 * the pasteboard and the store.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVUserModel.h"
#include "app/AppDelegate.h"
#include "app/KDNoNetView.h"
#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "app/MVWebController.h"
#include "app/ZTBaseController.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"
#include "standin/DemoPages.h"
#include "standin/StubServer.h"

// The web screen in a key window on a navigation stack, against a loopback
// service that serves the demo pages; an in-memory store with the network on.
class WebFixture : public ::testing::Test {
protected:
    // Declaration order matters: the loop needs the clock, and the client needs the loop.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    kit::HttpClient http{loop};
    standin::StubServer server;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<ZTBaseController> home = std::make_shared<ZTBaseController>();
    std::shared_ptr<kit::NavigationController> nav;

    void SetUp() override {
        // Set before the window is made, so the window takes this size.
        kit::Screen::setSize({375, 667});
        kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>());
        kit::UserDefaults::standard().set("networkStatus", true);
        // The base URL must be set before connectSubsystems, which runs right after.
        ZTHTTPClient::setBaseURL(server.baseUrl());
        AppDelegate::connectSubsystems();
        standin::registerDemoPages(server);
        window = kit::Window::make();
        // A weak capture lets the window be released; the provider then returns null.
        MVNoticeHost::setLastWindowProvider([w = std::weak_ptr<kit::Window>(window)] { return w.lock(); });
        MVWaitingIndicator::reset();
        kit::UsageStatistics::shared().reset();
        kit::Pasteboard::general().clear();
        nav = std::make_shared<kit::NavigationController>(home);
        window->setRootViewController(nav);
        // The root is set before the window is made key and shown.
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        MVNoticeHost::setLastWindowProvider({});
        MVWaitingIndicator::reset();
        kit::Pasteboard::general().clear();
        kit::UserDefaults::setStandard(nullptr);
    }

    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    static void saveToken(const std::string& token) {
        MVUserModel user;
        user.api_token = token;
        user.cell = "13800138000";
        MVUserModel::saveUser(user);
    }
    static void setNetwork(bool on) { defaults().set("networkStatus", on); }

    // Answers every request and ends every transition.
    void settle() {
        // The first run answers the pending requests, one second on the clock lets transitions and
        // delayed tasks fire, and the second run answers what they started; each run fails the
        // test if it is not idle within its limit of 10.
        ASSERT_TRUE(loop.runUntilIdle(10));
        loop.advance(1);
        ASSERT_TRUE(loop.runUntilIdle(10));
    }

    std::shared_ptr<MVWebController> push(const std::string& title, const std::string& path) {
        auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(title, server.url(path)));
        nav->pushViewController(web, true);
        settle();
        return web;
    }

    // The way the commissions screen opens its rules: the root of a presented stack.
    std::shared_ptr<MVWebController> present(const std::string& title, const std::string& path) {
        auto web = std::make_shared<MVWebController>();
        // With the "close" mode the right bar button dismisses the presented stack.
        web->setFromController("close");
        web->initWebWithWebModel(MVWebModel::modelWithTitle(title, server.url(path)));
        nav->presentViewController(std::make_shared<kit::NavigationController>(web), true);
        settle();
        return web;
    }

    // Taps the link with this text where it lies on the window.
    void tapLink(const MVWebController& screen, const std::string& text) {
        auto web = screen.webView();
        ASSERT_NE(web, nullptr);
        for (const auto& l : web->links()) {
            if (l.text != text) continue;
            // A null target converts to window coordinates for tapAt.
            const kit::Rect onWindow = web->convertRectTo(l.frame, nullptr);
            window->tapAt({onWindow.midX(), onWindow.midY()});
            settle();
            return;
        }
        FAIL() << "no link " << text << " on " << web->pageText();
    }

    // Only notices placed directly on the window are found.
    std::vector<std::shared_ptr<KDNoticeView>> notices() const {
        std::vector<std::shared_ptr<KDNoticeView>> out;
        for (const auto& v : window->subviews())
            if (auto n = std::dynamic_pointer_cast<KDNoticeView>(v)) out.push_back(n);
        return out;
    }
    // Counts direct subviews only; nested matches are not counted.
    template <class T>
    static std::size_t countOf(const kit::View& parent) {
        std::size_t n = 0;
        for (const auto& v : parent.subviews())
            if (std::dynamic_pointer_cast<T>(v)) ++n;
        return n;
    }
};
