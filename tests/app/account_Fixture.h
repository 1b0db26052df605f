#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/KDNoticeView.h"
#include "app/MVWaitingIndicator.h"
#include "app/ZTBaseController.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/services/PushClient.h"
#include "kit/ui/Window.h"
#include "standin/StubServer.h"
#include "support/AppWorld.h"

// An application world showing a plain screen in a navigation stack (the
// screen the login gate is presented from), with "refreshHome" counted.
class AccountFixture : public ::testing::Test {
protected:
    std::unique_ptr<apptest::AppWorld> world;
    std::shared_ptr<ZTBaseController> root;
    standin::StubServer* server = nullptr;
    kit::Driver* driver = nullptr;
    int refreshHomeCount = 0;
    kit::Observation refreshHome;

    virtual apptest::AppWorldOptions options() const { return {}; }

    void SetUp() override {
        world = std::make_unique<apptest::AppWorld>(options());
        server = &world->server;
        root = std::make_shared<ZTBaseController>();
        root->setTitle("首页");
        world->show(root);
        driver = &world->driver();
        refreshHome = kit::Observation(this, "refreshHome", nullptr, [this](const kit::Notification&) {
            ++refreshHomeCount;
        });
    }

    void TearDown() override {
        refreshHome.reset();
        root.reset();
        world.reset();
    }

    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    // Replies answered and handled, then animations run out on the clock.
    void settle() {
        driver->idle();
        driver->advance(1);
        driver->idle();  // what the second moved on (a debounced send) is answered too
    }

    std::string noticeText() const {
        std::string out;
        for (const auto& v : world->window().subviews())
            if (auto n = std::dynamic_pointer_cast<KDNoticeView>(v)) out = n->content();
        return out;
    }

    std::size_t requestsTo(const char* method, const char* path) const {
        return server->requestsTo(method, path).size();
    }
};
