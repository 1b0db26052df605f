/*
 * Implements the AppWorld harness. The constructor makes a temporary home folder and a defaults
 * store inside it, sets service settings, screen size and forced reachability, clears process-wide
 * singletons and points ZTHTTPClient at the stub server. The destructor puts these back. launch()
 * and show() each quit what ran before, build a window and attach a driver over it. settle() moves
 * the manual clock deadline by deadline, answering requests between steps, while answerUntil()
 * only runs what is due. The remaining helpers seed demo users, click without waiting, and read
 * notices and the pending-request question off the window.
 */
#include "AppWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/MVInfoAlertView.h"
#include "app/MVNoticeHost.h"
#include "app/MVWaitingIndicator.h"
#include "app/PendingRequests.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/Paths.h"
#include "kit/net/Reachability.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/PushClient.h"
#include "kit/services/ServiceSettings.h"
#include "kit/services/ShareService.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/Application.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "standin/DemoChecks.h"
#include "standin/DemoUsers.h"
#include "trading/MVStockInfoTool.h"

namespace apptest {

namespace {

// Runs at construction and on every quit, so each world and each launch starts with these
// process-wide objects cleared.
void resetSingletons() {
    kit::Application::shared().reset();
    kit::Keyboard::discard();
    kit::PushClient::shared().reset();
    kit::UsageStatistics::shared().reset();
    kit::ShareService::shared().reset();
    kit::FeedbackService::shared().reset();
    MVWaitingIndicator::reset();
    MVNoticeHost::setLastWindowProvider({});
    MVStockInfoTool::close();
    PendingRequests::reset();
}

}  // namespace

AppWorld::AppWorld(AppWorldOptions opts) : options(opts) {
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/marvolt-app-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) throw std::runtime_error("AppWorld: no temporary folder");
    home = made;
    kit::Paths::setHome(home);
    // Runs after setHome, so the store is made from the new home's dataDir().
    kit::UserDefaults::setStandard(std::make_shared<kit::UserDefaults>(kit::Paths::dataDir()));
    kit::ServiceSettings::setCurrent(kit::ServiceSettings::defaults());
    kit::Screen::setSize(options.device);
    kit::Reachability::setForcedStatus(options.network ? kit::NetworkStatus::reachable
                                                       : kit::NetworkStatus::notReachable);
    // Singletons are cleared before connectSubsystems, so the subsystems attach to clean ones.
    resetSingletons();
    ZTHTTPClient::setBaseURL(server.baseUrl());
    AppDelegate::connectSubsystems();
    // Start-up asks for the stock list; without the demo service the list is current.
    if (options.demoService) demo = std::make_unique<standin::DemoService>(server);
    else server.route("GET", "info", standin::StubReply::json({{"success", true}}));
    // Written at construction, before any launch reads it.
    if (options.skipGuide) defaults().set("CFBundleVersion", kit::Bundle::version());
}

AppWorld::~AppWorld() {
    // quit runs first, while the defaults store and home folder still exist. The error code makes
    // a failed folder removal silent.
    quit();
    kit::Reachability::setForcedStatus(std::nullopt);
    // 375×667 matches the default device in AppWorldOptions.
    kit::Screen::setSize({375, 667});
    kit::UserDefaults::setStandard(nullptr);
    kit::Paths::setHome("");
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

std::shared_ptr<AppDelegate> AppWorld::launch(const kit::Json& launchOptions) {
    // At most one application or bare window runs at a time; a second launch is a restart over the
    // same data folder.
    if (app_ || window_) quit();
    app_ = std::make_shared<AppDelegate>();
    kit::Application::shared().setDelegate(app_);
    kit::Application::shared().launch(launchOptions);
    // Read after launch(), so the driver attaches to the window the launch produced.
    window_ = app_->window();
    attachDriver();
    return app_;
}

void AppWorld::quit() {
    // The driver was built over window_ and goes before it.
    driver_.reset();
    if (window_) {
        // Editing ends and the root controller is detached before the window is released.
        window_->endEditing(true);
        window_->setRootViewController(nullptr);
    }
    // The delegate (and with it the reachability monitor) goes before the loop.
    resetSingletons();
    app_.reset();
    window_.reset();
    // Runs what the teardown queued, with a bound of 2 where settle uses 20.
    loop.runUntilIdle(2);
}

void AppWorld::show(std::shared_ptr<kit::ViewController> root, bool inNavigation) {
    if (app_ || window_) quit();
    window_ = std::make_shared<kit::Window>();
    if (inNavigation) root = std::make_shared<kit::NavigationController>(std::move(root));
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
    attachDriver();
}

// A missing file is not an error here; ec absorbs it.
void AppWorld::forgetUnsettled() {
    PendingRequests::reset();
    std::error_code ec;
    std::filesystem::remove(kit::Paths::dataDir() + "/" + PendingRequests::kFileName, ec);
}

void AppWorld::signIn(const std::string& token, const std::string& cell) {
    defaults().set("user", kit::Json{{"api_token", token}, {"has_register", "1"}, {"cell", cell},
                                     {"name", ""}, {"nick", "demo"}, {"inviteCode", ""}});
}

void AppWorld::addDemoUser(const std::string& cell, const std::string& nick) {
    standin::DemoUsers::User user;
    user.cell = cell;
    user.nick = nick;
    // demo exists only when options.demoService was set.
    demo->users().addUser(user);
    demo->users().setCodeSink({});
}

void AppWorld::addCompleteDemoUser(const std::string& cell, const std::string& token,
                                   const std::string& tradePassword, const std::string& code) {
    standin::DemoUsers::User u;
    u.cell = cell;
    u.token = token;
    u.nick = "阿强";
    u.name = "张三";
    // Stored as hashes, never as the plain password or number.
    u.tradePassword = standin::SecretHash::of(tradePassword);
    u.idCard = standin::SecretHash::of("110105199003071234");
    u.bankCode = "CMB";
    u.cardTail = "5678";
    u.bankCell = "13900000009";
    demo->users().addUser(u);
    demo->users().setSmsCode(code);
    demo->users().setCodeSink({});
}

// The second step types whatever code the demo service holds for the number after the first step's
// settle.
void AppWorld::passLoginGate(const std::string& cell) {
    driver().tap("#phoneField");
    driver().type(cell);
    driver().tap("#nextStep");
    settle();
    driver().tap("#smsField");
    driver().type(demo->users().pendingCode(cell));
    driver().tap("#nextStep");
    settle();
}

// Example: clock at 10, seconds 3, one timer due at 11.5. The clock advances 1.5 and requests are
// answered; next is then 13, the end, so it advances 1.5, answers and returns.
void AppWorld::settle(double seconds) {
    constexpr double kRealSecondsAtMost = 20;
    auto answer = [this] {
        if (!loop.runUntilIdle(kRealSecondsAtMost)) ADD_FAILURE() << "settle: requests still in flight";
    };
    answer();
    if (seconds <= 0) return;
    // From one deadline to the next, answering what each sent before the clock
    // moves on: a reply lands at the instant its request went out, however long
    // the transfer thread takes, so what it starts (a notice, a retry) is timed
    // the same on every run.
    const double end = loop.now() + seconds;
    for (;;) {
        // Taking the min with end keeps the clock from passing now + seconds.
        const double next = std::min(loop.nextDeadline(), end);
        loop.advance(next - loop.now());
        answer();
        if (next >= end) return;
    }
}

bool AppWorld::answerUntil(const std::function<bool()>& done) {
    constexpr double kRealSecondsAtMost = 20;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // runDue runs only what is due at the current time, and waitForWork then waits up to 0.05
        // real seconds for a reply to post work, so the clock never moves.
        loop.runDue();
        if (done()) return true;
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kRealSecondsAtMost)
            return false;
        loop.waitForWork(0.05);
    }
}

void AppWorld::clickNow(const std::string& query) {
    auto target = driver_->find(query);
    if (!target) throw kit::DriverError("clickNow: nothing is " + query);
    clickNow(driver_->centerOf(*target));
}

void AppWorld::clickNow(kit::Point windowPoint) {
    kit::Touch t;
    t.windowLocation = windowPoint;
    // Began and Ended at the same point and time go straight to the window, skipping the driver's
    // wait for things to come to rest. The first touch uses the Touch's default phase.
    t.timestamp = loop.now();
    window_->sendTouch(t);
    t.phase = kit::TouchPhase::Ended;
    window_->sendTouch(t);
    // Runs what the click scheduled at the current time.
    loop.runDue();
}

std::vector<std::shared_ptr<KDNoticeView>> AppWorld::notices() const {
    auto host = MVNoticeHost::lastWindow();
    return host ? noticesOn(*host) : std::vector<std::shared_ptr<KDNoticeView>>();
}

std::string AppWorld::noticeText() const {
    auto list = notices();
    // A new notice takes the place of the ones before it, but for those held,
    // which stay their time above it.
    const auto ordinary = std::count_if(list.begin(), list.end(), [](const auto& n) { return !n->isHeld(); });
    // Held notices are not counted, so a held one plus the newest ordinary one passes. The text
    // comes from the last in the list.
    EXPECT_LE(ordinary, 1) << "more than one notice on the window";
    return list.empty() ? std::string() : list.back()->content();
}

std::string AppWorld::questionText() const {
    // An alert lies on its backdrop, on the window.
    for (const auto& backdrop : window_->subviews())
        for (const auto& v : backdrop->subviews()) {
            const auto* alert = dynamic_cast<const MVInfoAlertView*>(v.get());
            // Only an alert titled PendingRequests::kAskTitle counts; its ensureText is the
            // question.
            if (alert && alert->infoModel().titleText == PendingRequests::kAskTitle)
                return alert->infoModel().ensureText;
        }
    return {};
}

void AppWorld::answerQuestion(bool goOn) {
    EXPECT_FALSE(questionText().empty()) << "no question to answer";
    driver_->tap(goOn ? "确定" : "取消");
    // Settling for the fade-out time leaves the alert gone before the test goes on.
    settle(ModalPresenter::kFadeOutSeconds);
}

std::size_t AppWorld::requestsTo(const std::string& method, const std::string& path) const {
    return server.requestsTo(method, path).size();
}

std::vector<std::shared_ptr<KDNoticeView>> noticesOn(const kit::View& window) {
    std::vector<std::shared_ptr<KDNoticeView>> out;
    for (const auto& v : window.subviews())
        if (auto n = std::dynamic_pointer_cast<KDNoticeView>(v)) out.push_back(n);
    return out;
}

void AppWorld::attachDriver() {
    // Replaces any earlier driver; its settle lets the new window come to rest before the test
    // acts.
    driver_ = std::make_unique<kit::Driver>(window_, loop);
    driver_->settle();
}

}  // namespace apptest
