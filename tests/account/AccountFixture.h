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
class AccountFixture : public apptest::AppTest {
protected:
    explicit AccountFixture(apptest::AppWorldOptions options = {}) : AppTest(options) {}

    std::shared_ptr<ZTBaseController> root;
    standin::StubServer* server = &world->server;
    kit::Driver* driver = nullptr;
    int refreshHomeCount = 0;
    kit::Observation refreshHome;

    void SetUp() override {
        root = std::make_shared<ZTBaseController>();
        root->setTitle("首页");
        world->show(root);
        driver = &world->driver();
        refreshHome = kit::Observation(this, "refreshHome", nullptr, [this](const kit::Notification&) {
            ++refreshHomeCount;
        });
    }

    // Types into the field `query` finds. Typing wakes a next button; an
    // empty text is typed and taken back.
    void typeInto(const std::string& query, const std::string& text) {
        driver->tap(query);
        if (text.empty()) {
            driver->type("1");
            driver->backspace();
        }
        driver->type(text);
    }

    void TearDown() override {
        refreshHome.reset();
        root.reset();
    }
};
