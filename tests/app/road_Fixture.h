/*
 * Builds a harness with no window world. A manual clock drives the run loop and HTTP client, the
 * stub server is the app's base URL, and the defaults are a fresh in-memory store. The home
 * directory is a new temporary folder. SetUp points the paths and the base URL before
 * connectSubsystems runs. Notices land on a plain View standing in for the window, which notices
 * and noticeText read. TearDown clears the global settings and deletes the folder.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/services/PushClient.h"
#include "kit/ui/View.h"
#include "standin/StubServer.h"

// A manual clock, a loopback service, an in-memory store, a stand-in window
// for notices and a fresh waiting indicator.
class RoadFixture : public ::testing::Test {
protected:
    // Members initialise in declaration order, so the clock exists before the loop, and the loop
    // before the client built on it.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    kit::HttpClient http{loop};
    standin::StubServer server;
    std::shared_ptr<kit::View> window = std::make_shared<kit::View>(kit::Rect(0, 0, 375, 667));
    std::string home;

    void SetUp() override {
        kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>());
        // mkdtemp rewrites the trailing XXXXXX in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/marvolt-app5-XXXXXX";
        home = mkdtemp(pattern);
        kit::Paths::setHome(home);
        ZTHTTPClient::setBaseURL(server.baseUrl());
        AppDelegate::connectSubsystems();
        // The provider holds the view by value, keeping it alive as long as the provider is set.
        MVNoticeHost::setLastWindowProvider([w = window] { return w; });
        MVWaitingIndicator::reset();
        kit::PushClient::shared().reset();
        defaults().set("networkStatus", true);
    }

    void TearDown() override {
        MVNoticeHost::setLastWindowProvider({});
        kit::Paths::setHome("");
        kit::UserDefaults::setStandard(nullptr);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        std::filesystem::remove_all(home, ec);
    }

    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    // Runs until every request has been answered and handled.
    void settle() { ASSERT_TRUE(loop.runUntilIdle(10)); }

    std::vector<std::shared_ptr<KDNoticeView>> notices() const {
        std::vector<std::shared_ptr<KDNoticeView>> out;
        for (const auto& v : window->subviews()) {
            if (auto n = std::dynamic_pointer_cast<KDNoticeView>(v)) out.push_back(n);
        }
        return out;
    }
    // The text of the one notice on the window, "" when none; fails on more than one.
    std::string noticeText() const {
        auto list = notices();
        // More than one notice is recorded as a failure, but the first notice's text is still
        // returned.
        EXPECT_LE(list.size(), 1u);
        return list.empty() ? std::string() : list.front()->content();
    }
};
