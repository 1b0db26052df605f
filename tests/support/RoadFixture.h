#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <string>

#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/services/PushClient.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "standin/StubServer.h"
#include "support/AppWorld.h"

// The request road with no screen of its own: a world whose window only takes
// the notices, with the network on.
class RoadFixture : public apptest::AppTest {
protected:
    kit::RunLoop& loop = world->loop;
    standin::StubServer& server = world->server;
    const std::string& home = world->home;  // the data folder, for files a request sends
    std::shared_ptr<kit::Window> window;

    void SetUp() override {
        world->show(std::make_shared<kit::ViewController>(), false);
        window = world->windowPtr();
        defaults().set("networkStatus", true);
    }
};
