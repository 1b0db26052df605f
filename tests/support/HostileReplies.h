#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MVWaitingIndicator.h"
#include "app/Service.h"
#include "kit/foundation/Json.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"
#include "standin/StubServer.h"
#include "support/AppWorld.h"

namespace apptest {

// What a broken or hostile service can answer. A broken reply is one the road
// refuses whole: the failure handler runs and the user reads "加载失败".
struct HostileReply {
    const char* name;
    standin::StubReply reply;
    bool broken;
};

inline std::vector<HostileReply> hostileReplies() {
    using standin::StubReply;
    const std::string huge(20u << 20, ' ');
    return {
        {"not JSON", StubReply::brokenJson(), true},
        {"an array", StubReply::json(kit::Json::array({1, 2})), true},
        {"HTML", StubReply::html("<html><body>维护中</body></html>"), true},
        {"status 500", StubReply::json({{"success", true}}, 500), true},
        {"redirect elsewhere", StubReply::redirect("http://203.0.113.9/steal"), true},
        {"20 MB", StubReply::text("{\"success\":true,\"pad\":\"" + huge + "\"}", "application/json"), true},
        {"dropped", StubReply::dropped(), true},
        {"success as zero", StubReply::json({{"success", 0}, {"data", {{"v", 1}}}}), false},
        {"success as text", StubReply::json({{"success", "false"}, {"message", 7}}), false},
        {"nulls", StubReply::json({{"success", nullptr}, {"data", nullptr}, {"message", nullptr}}), false},
        {"wrong types", StubReply::json({{"success", true}, {"data", "x"}, {"message", {1}}, {"next_step", {}}}),
         false},
        {"huge numbers", StubReply::json({{"success", true}, {"data", {{"v", 1e308}, {"n", -1e308}}}}), true},
    };
}

// One screen as its opener shows it: in a window of its own, or pushed or
// presented from one.
using ScreenOpener = std::function<void(AppWorld&)>;

struct HostileScreen {
    const char* name;
    ScreenOpener open;
};

// `screen` pushed on a stack whose root is `under`, as a screen opened from another.
inline void showPushed(AppWorld& world, std::shared_ptr<kit::ViewController> under,
                       std::shared_ptr<kit::ViewController> screen) {
    world.show(std::move(under));
    if (auto nav = std::dynamic_pointer_cast<kit::NavigationController>(world.window().rootViewController()))
        nav->pushViewController(std::move(screen), false);
}

// Each screen opened against a service that answers every request with each
// hostile reply, then left for its delays and safety timers to run: no crash,
// at least one request made, no waiting indicator left up, and the user told
// of a broken reply.
inline void checkScreensUnderHostileReplies(AppWorld& world, const std::vector<HostileScreen>& screens) {
    for (const auto& kind : hostileReplies()) {
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " / " + kind.name);
            world.server.clearRoutes();
            world.server.setFallback([reply = kind.reply](const standin::LoggedRequest&) { return reply; });
            world.server.clearLog();
            MVWaitingIndicator::reset();
            screen.open(world);
            std::set<std::string> told;
            for (double step : {0.0, 0.5, 1.0, 2.0, 16.0}) {
                world.settle(step);
                for (const auto& notice : world.notices()) told.insert(notice->content());
            }
            EXPECT_GT(world.server.requestCount(), 0u);
            EXPECT_FALSE(MVWaitingIndicator::isVisible());
            if (kind.broken) {
                EXPECT_TRUE(told.count("加载失败")) << "told: " << told.size();
            }
            world.quit();
        }
    }
}

}  // namespace apptest
