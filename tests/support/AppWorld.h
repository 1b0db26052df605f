#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"
#include "standin/DemoService.h"
#include "standin/StubServer.h"

namespace apptest {

struct AppWorldOptions {
    kit::Size device{375, 667};
    // The reachability every monitor reports (drivers flip it with setNetwork).
    bool network = true;
    // Registers the stateful demo service on the stub server.
    bool demoService = false;
    // Stores the bundle's version first, so a launch builds the shell, not the guide.
    bool skipGuide = true;
};

// Everything an application-level test stands on: a manual clock, a fresh
// data folder with a file-backed user-defaults store, a loopback service that
// ZTHTTPClient talks to, the screen size, and after launch() or show() a
// window with a driver. Process-wide singletons (application, push client,
// statistics, sharing, keyboard, waiting indicator, stock store) start clean
// and are cleaned again when the world goes.
class AppWorld {
public:
    explicit AppWorld(AppWorldOptions options = {});
    ~AppWorld();
    AppWorld(const AppWorld&) = delete;
    AppWorld& operator=(const AppWorld&) = delete;

    // Runs the application's launch sequence on a new AppDelegate (after
    // quitting one that runs: the data folder stays, as after a restart).
    std::shared_ptr<AppDelegate> launch(const kit::Json& launchOptions = kit::Json::object());
    // Or a bare window of the device size showing `root`, inside a navigation
    // stack when asked.
    void show(std::shared_ptr<kit::ViewController> root, bool inNavigation = true);

    // Ends the running application or screen: window, delegate, singletons.
    void quit();

    // Stores a signed-in user ("user") with that token.
    void signIn(const std::string& token = "token-1", const std::string& cell = "13812345678");

    kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    kit::Driver& driver() { return *driver_; }
    kit::Window& window() { return *window_; }
    const std::shared_ptr<kit::Window>& windowPtr() const { return window_; }
    const std::shared_ptr<AppDelegate>& app() const { return app_; }

    // The screen the user looks at, cast to T (null when it is something else).
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(driver_->topViewController());
    }

    const AppWorldOptions options;
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    kit::HttpClient http{loop};
    standin::StubServer server;
    std::unique_ptr<standin::DemoService> demo;
    std::string home;

private:
    void attachDriver();

    std::shared_ptr<AppDelegate> app_;
    std::shared_ptr<kit::Window> window_;
    std::unique_ptr<kit::Driver> driver_;
};

// A fixture holding a world made from options().
class AppTest : public ::testing::Test {
protected:
    virtual AppWorldOptions options() const { return {}; }
    void SetUp() override { world = std::make_unique<AppWorld>(options()); }
    void TearDown() override { world.reset(); }

    std::unique_ptr<AppWorld> world;
};

}  // namespace apptest
