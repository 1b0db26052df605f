/*
 * Gives web-screen tests a navigation stack rooted at a plain home screen inside the base's
 * application world, with the loopback server serving the demo pages and the network flag on.
 * SetUp sets the flag and registers the pages before anything is pushed, and it takes the window
 * pointer only after the stack is shown. push and present open an MVWebController on a server path
 * and settle before returning, so callers start from a finished first load. tapLink drives a real
 * tap through the window at a link's centre, and countOf counts a view's direct children of one
 * type. The general pasteboard is cleared on both ends so copied text cannot carry between tests.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVUserModel.h"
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
#include "support/AppWorld.h"

// The web screen's world: a navigation stack in the window and a loopback
// service that serves the demo pages, with the network on.
class WebFixture : public apptest::AppTest {
protected:
    // References into the base's world: they are valid only while that world lives.
    kit::RunLoop& loop = world->loop;
    standin::StubServer& server = world->server;
    std::shared_ptr<kit::Window> window;
    // Built with the fixture, before SetUp, so it can be the root the navigation controller is
    // made with.
    std::shared_ptr<ZTBaseController> home = std::make_shared<ZTBaseController>();
    std::shared_ptr<kit::NavigationController> nav;

    void SetUp() override {
        // The screen reads this flag before loading; false makes it show the no-network view
        // instead of requesting anything.
        defaults().set("networkStatus", true);
        standin::registerDemoPages(server);
        kit::Pasteboard::general().clear();
        nav = std::make_shared<kit::NavigationController>(home);
        world->show(nav, false);
        // Taken after show, so it is the window that now holds the stack.
        window = world->windowPtr();
    }

    void TearDown() override { kit::Pasteboard::general().clear(); }

    // Stores a user with this token; the web screen reads the saved user when it builds its
    // first-load headers.
    static void saveToken(const std::string& token) {
        MVUserModel user;
        user.api_token = token;
        user.cell = "13800138000";
        MVUserModel::saveUser(user);
    }
    static void setNetwork(bool on) { defaults().set("networkStatus", on); }

    // Pushed animated, then settled, so both the transition and the first load are over when the
    // screen is returned.
    std::shared_ptr<MVWebController> push(const std::string& title, const std::string& path) {
        auto web = std::make_shared<MVWebController>(MVWebModel::modelWithTitle(title, server.url(path)));
        nav->pushViewController(web, true);
        settle();
        return web;
    }

    // The way the commissions screen opens its rules: the root of a presented stack.
    std::shared_ptr<MVWebController> present(const std::string& title, const std::string& path) {
        auto web = std::make_shared<MVWebController>();
        // With the "close" mode the screen's right bar button dismisses the presented stack and
        // its left one shows no image.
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
            // A null target converts the link's frame to window coordinates, which is what tapAt
            // takes.
            const kit::Rect onWindow = web->convertRectTo(l.frame, nullptr);
            window->tapAt({onWindow.midX(), onWindow.midY()});
            settle();
            // Only the first link with matching text is tapped.
            return;
        }
        // Reports the page text so a missing link can be told apart from a missing page.
        FAIL() << "no link " << text << " on " << web->pageText();
    }

    // Counts direct subviews only; a matching view nested deeper is not counted.
    template <class T>
    static std::size_t countOf(const kit::View& parent) {
        std::size_t n = 0;
        for (const auto& v : parent.subviews())
            if (std::dynamic_pointer_cast<T>(v)) ++n;
        return n;
    }
};
