// The application object: delegate entry points, URLs both ways, status bar.
#include "kit/ui/Application.h"
#include "VcProbe.h"

using kit::Application;
using kit::Json;

namespace {

// Records each callback as a short string in a log owned by the fixture, so a test can compare the
// whole sequence at once. It holds the log by reference, so it must not be called after the
// fixture's events vector is gone.
class Delegate : public kit::ApplicationDelegate {
public:
    explicit Delegate(std::vector<std::string>& log) : log_(log) {}
    bool didFinishLaunching(const Json& options) override {
        // Logs the options in serialised form, so the test can check that nested objects reach the
        // delegate unchanged.
        log_.push_back("launch " + options.dump());
        return true;
    }
    void didBecomeActive() override { log_.push_back("active"); }
    void willResignActive() override { log_.push_back("resign"); }
    void didEnterBackground() override { log_.push_back("background"); }
    void willEnterForeground() override { log_.push_back("foreground"); }
    void didReceiveRemoteNotification(const Json& payload) override { log_.push_back("push " + payload.dump()); }
    void didRegisterForRemoteNotifications(const std::string& token) override {
        // Logs only the token's length, so the test checks the size (32) without depending on the
        // token's contents.
        log_.push_back("token " + std::to_string(token.size()));
    }
    // Only the older URL form: the newer one must reach it.
    bool openURL(const std::string& url, const std::string& source, const Json&) override {
        log_.push_back("url " + url + " from " + source);
        return url.rfind("marvolt://", 0) == 0;
    }

private:
    // Points at the fixture's events vector, which the tests read directly.
    std::vector<std::string>& log_;
};

// The application is a shared singleton, so the fixture resets it around every test; otherwise a
// delegate, URLs or badge state would leak from one test into the next.
class ApplicationTest : public vctest::ControllerTest {
protected:
    void SetUp() override {
        // Reset comes before installing the fresh delegate so that nothing left by an earlier test
        // remains.
        Application::shared().reset();
        Application::shared().setDelegate(std::make_shared<Delegate>(events));
    }
    void TearDown() override {
        // Reset comes before the base teardown, so that once the test ends the singleton no longer
        // holds a delegate that writes into this fixture's events.
        Application::shared().reset();
        vctest::ControllerTest::TearDown();
    }
    std::vector<std::string> events;
};

TEST_F(ApplicationTest, LifecycleReachesTheDelegateInOrder) {
    auto& app = Application::shared();
    // Launch is followed by "active" without a separate call; the nested options arrive exactly as
    // given.
    EXPECT_TRUE(app.launch({{"remoteNotification", {{"pageId", 2}}}}));
    app.enterBackground();
    app.enterBackground();  // already there
    // Coming back logs "foreground" and then "active", mirroring "resign" before "background" on
    // the way out.
    app.enterForeground();
    app.receiveRemoteNotification({{"pageId", 3}});
    // Only one "background" appears, so the second enterBackground produced no callbacks.
    EXPECT_EQ(events, (std::vector<std::string>{R"(launch {"remoteNotification":{"pageId":2}})", "active", "resign",
                                                "background", "foreground", "active", R"(push {"pageId":3})"}));
}

// Registration is asynchronous: nothing is logged until the loop runs the due task.
TEST_F(ApplicationTest, RegistrationAnswersOnTheNextTurn) {
    auto& app = Application::shared();
    app.registerForRemoteNotifications();
    EXPECT_TRUE(events.empty());
    // Runs the scheduled answer; after it the token is logged and the registered flag is set.
    loop.runDue();
    EXPECT_EQ(events, std::vector<std::string>{"token 32"});
    EXPECT_TRUE(app.isRegisteredForRemoteNotifications());
}

TEST_F(ApplicationTest, IncomingURLsGoThroughEitherForm) {
    auto& app = Application::shared();
    EXPECT_TRUE(app.handleIncomingURL("marvolt://share?x=1", "com.tencent.xin"));
    // With no source given, the delegate receives an empty source, hence the trailing space in
    // "from " below.
    EXPECT_FALSE(app.handleIncomingURL("other://x"));
    EXPECT_EQ(events, (std::vector<std::string>{"url marvolt://share?x=1 from com.tencent.xin", "url other://x from "}));
    // With no delegate, an incoming URL is not handled even if its scheme would have been
    // accepted.
    app.setDelegate(nullptr);
    EXPECT_FALSE(app.handleIncomingURL("marvolt://share"));
}

TEST_F(ApplicationTest, OutboundURLsAreRecordedAndHandedToTheHost) {
    auto& app = Application::shared();
    // Without a handler, openURL succeeds and only records the URL.
    EXPECT_TRUE(app.openURL("tel://4000000000"));
    std::vector<std::string> handed;
    app.setOpenURLHandler([&](const std::string& url) {
        handed.push_back(url);
        return false;
    });
    // With a handler installed, the handler's answer (false here) becomes the result, but the URL
    // is still recorded.
    EXPECT_FALSE(app.openURL("https://example.com/app"));
    // An empty URL is neither recorded nor passed to the handler, as the two checks below show.
    EXPECT_FALSE(app.openURL(""));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://4000000000", "https://example.com/app"}));
    EXPECT_EQ(handed, std::vector<std::string>{"https://example.com/app"});
}

TEST_F(ApplicationTest, StatusBarAndDevice) {
    auto& app = Application::shared();
    app.setStatusBarStyle(kit::StatusBarStyle::LightContent);
    EXPECT_EQ(app.statusBarStyle(), kit::StatusBarStyle::LightContent);
    // systemVersion is static, so it needs no application instance.
    EXPECT_GE(Application::systemVersion(), 8.0);
    app.setApplicationIconBadgeNumber(3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 3);
    // The status bar frame is the top 20 points across the fixture window's full 375-point width.
    EXPECT_EQ(window->statusBarFrame(), kit::Rect(0, 0, 375, 20));
    // There is no key window until the fixture window is made key.
    EXPECT_EQ(app.keyWindow(), nullptr);
    window->makeKeyAndVisible();
    EXPECT_EQ(app.keyWindow(), window);
}

}  // namespace
