#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/KDNoticeView.h"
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

    // Forgets every request the account's memory holds, on disk too: a fresh
    // start for the next case of a table.
    void forgetUnsettled();

    // Stores a signed-in user ("user") with that token.
    void signIn(const std::string& token = "token-1", const std::string& cell = "13812345678");
    // A user the demo service knows by number, whose codes stay in the service.
    void addDemoUser(const std::string& cell, const std::string& nick);
    // A user the demo service knows with every step of the account done (nickname,
    // trade password, real name, bank card), whose codes are all `code`.
    void addCompleteDemoUser(const std::string& cell, const std::string& token, const std::string& tradePassword,
                             const std::string& code);
    // On the login gate: types the number, then the code the demo service sent it.
    void passLoginGate(const std::string& cell);

    // The one way a test lets time pass: answers every request in flight,
    // then moves the clock `seconds` on, running what falls due in order and
    // answering what each of those sent before the clock moves past it, as if
    // every reply came at once. settle(0) only answers.
    void settle(double seconds = 1);
    // Answers what arrives, without moving the clock, until `done` holds (true)
    // or 20 real seconds pass (false): for a test that keeps one reply back
    // (StubReply::heldUntil) while others are answered, where settle() would
    // wait for it.
    bool answerUntil(const std::function<bool()>& done);
    // A click on what `query` finds that lands at once, as a second click of a
    // double-click does, even on something still fading in (the driver's tap
    // waits for it to come to rest).
    void clickNow(const std::string& query);
    // The same at a window point: the second click where the first one was,
    // on whatever lies there now.
    void clickNow(kit::Point windowPoint);

    // The notices on the window notices go to, oldest first.
    std::vector<std::shared_ptr<KDNoticeView>> notices() const;
    // The text of the one notice on the window, "" when none; fails on more than one.
    std::string noticeText() const;
    // The question asked before the same terms go again ("上一笔…，确定再…？"), "" when none is up.
    std::string questionText() const;
    // Answers it: 确定 (`goOn`) or 取消, as a person clicks.
    void answerQuestion(bool goOn);
    // How many requests the service received for that method and path.
    std::size_t requestsTo(const std::string& method, const std::string& path) const;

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

// The one screen fixture: a world made from the options the test's
// constructor gives, and the world's verbs by their short names.
class AppTest : public ::testing::Test {
protected:
    explicit AppTest(AppWorldOptions options = {}) : world(std::make_unique<AppWorld>(options)) {}

    void settle(double seconds = 1) { world->settle(seconds); }
    bool answerUntil(const std::function<bool()>& done) { return world->answerUntil(done); }
    void clickNow(const std::string& query) { world->clickNow(query); }
    void clickNow(kit::Point windowPoint) { world->clickNow(windowPoint); }
    std::vector<std::shared_ptr<KDNoticeView>> notices() const { return world->notices(); }
    std::string noticeText() const { return world->noticeText(); }
    std::string questionText() const { return world->questionText(); }
    void answerQuestion(bool goOn) { world->answerQuestion(goOn); }
    std::size_t requestsTo(const std::string& method, const std::string& path) const {
        return world->requestsTo(method, path);
    }
    static kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

    std::unique_ptr<AppWorld> world;
};

// The notices shown on `window` (KDNoticeView children), oldest first.
std::vector<std::shared_ptr<KDNoticeView>> noticesOn(const kit::View& window);

}  // namespace apptest
