/*
 * Acts as the application delegate. On construction it wires the session providers, the addRoads
 * of the three truth types, the screen factory and the login gate. At launch it creates the
 * window, configures the third-party services, watches reachability, starts push registration and
 * routes any launch notification. The saved user supplies the session token, the account and the
 * push alias each time one is asked for. Observations of kRemoteMsg and kRemoteStock open message
 * or order detail screens presented from the window's root, and the guide shows once per bundle
 * version before the side menu becomes the root.
 */
#include "app/AppDelegate.h"

#include "account/MVCheckCellController.h"
#include "account/MVUserModel.h"
#include "app/FieldPaste.h"
#include "app/MVGuideController.h"
#include "app/MVLeftMenuController.h"
#include "app/Palette.h"
#include "app/PendingRequests.h"
#include "app/Routes.h"
#include "app/Service.h"
#include "app/Session.h"
#include "financing/LoanTruth.h"
#include "home/MVHomeViewController.h"
#include "home/MVMessageController.h"
#include "home/MVMessageDetailController.h"
#include "home/MVMessageModel.h"
#include "kit/foundation/Bundle.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/FeedbackService.h"
#include "kit/services/PushClient.h"
#include "kit/services/ServiceSettings.h"
#include "kit/services/ShareService.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/NavigationController.h"
#include "trading/MVDealDetailController.h"
#include "trading/MVEntrustsTodayModel.h"
#include "trading/MVRealTradingController.h"
#include "trading/MVStockInfoTool.h"
#include "trading/OrderTruth.h"
#include "wallet/MVCommissionsController.h"
#include "wallet/MVMyAccountController.h"
#include "wallet/WalletTruth.h"

namespace {

constexpr const char* kNetworkStatusKey = "networkStatus";
constexpr const char* kBundleVersionKey = "CFBundleVersion";
constexpr const char* kNeedTradePwdKey = "needTradePwd";
constexpr const char* kAliasType = "api_token";

kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }

}  // namespace

// The subsystems are wired in the constructor, before didFinishLaunching runs, so the providers
// and routes exist by the time any screen asks for them.
AppDelegate::AppDelegate() { connectSubsystems(); }
AppDelegate::~AppDelegate() = default;

std::shared_ptr<AppDelegate> AppDelegate::shared() {
    // Null when the application's delegate is not an AppDelegate, because of the dynamic cast.
    return std::dynamic_pointer_cast<AppDelegate>(kit::Application::shared().delegate());
}

void AppDelegate::connectSubsystems() {
    FieldPaste::tellRefusals();
    // The providers read the saved user at each call instead of capturing it, so a later saveUser
    // is seen; with no saved user they return an empty string.
    Session::setTokenProvider([] {
        return MVUserModel::hasSavedUser() ? MVUserModel::savedUser().api_token : std::string();
    });
    Session::setAccountProvider([] { return MVUserModel::hasSavedUser() ? MVUserModel::savedUser().cell : std::string(); });
    WalletTruth::addRoads();
    OrderTruth::addRoads();
    LoanTruth::addRoads();
    // Each Routes::Screen value maps to a fresh controller; a value outside the switch gets
    // nullptr.
    Routes::setScreenFactory([](Routes::Screen screen) -> std::shared_ptr<kit::ViewController> {
        switch (screen) {
            case Routes::Screen::home: return std::make_shared<MVHomeViewController>();
            case Routes::Screen::myAccount: return std::make_shared<MVMyAccountController>();
            case Routes::Screen::commissions: return std::make_shared<MVCommissionsController>();
            case Routes::Screen::messages: return std::make_shared<MVMessageController>();
            case Routes::Screen::trading: return std::make_shared<MVRealTradingController>();
        }
        return nullptr;
    });
    // Routes hands its login gate the presenting screen and the step to run after sign-in, and
    // both go on to MVCheckCellController.
    Routes::setLoginGate([](kit::ViewController& from, std::function<void()> afterSignIn) {
        MVCheckCellController::presentFrom(from, std::move(afterSignIn));
    });
}

// --- launch -------------------------------------------------------------------------

bool AppDelegate::didFinishLaunching(const kit::Json& launchOptions) {
    // The window exists and is key before any step below can set its root view controller.
    window_ = std::make_shared<kit::Window>();
    window_->makeKeyAndVisible();

    initWithServices();
    reachability();
    // What the signed-in account left in doubt when it last ran is looked for now.
    PendingRequests::shared().activate();
    // Stock info is fetched at launch only when a connection is available, and both of its
    // handlers ignore the outcome.
    if (Service::isConnectionAvailable()) getStockInfoRequest();
    showGuideController();

    auto& push = kit::PushClient::shared();
    push.start(kit::ServiceSettings::current().pushAppKey, launchOptions);
    const unsigned types = kit::PushBadge | kit::PushSound | kit::PushAlert;
    // On system 8.0 and later the push registration carries one category with two actions; older
    // systems register the types alone.
    if (kit::Application::systemVersion() >= 8.0) {
        kit::PushCategory category;
        category.identifier = kPushCategory;
        category.setActions({
            {"action1_identifier", "Accept", kit::PushActionActivation::Foreground, false, false},
            {"action2_identifier", "Reject", kit::PushActionActivation::Background, true, true},
        }, kit::PushActionContext::Default);
        push.registerNotifications(types, {category});
    } else {
        push.registerNotifications(types);
    }
    kit::Application::shared().registerForRemoteNotifications();
    // The stand-in prints nothing whatever this says (the alias is the token).
    push.setLogEnabled(true);

    // The alias is set only when a user is saved; pushAlias gives the offline value when the token
    // is empty.
    if (auto alias = pushAlias()) push.setAlias(*alias, kAliasType, [](const kit::Json&, bool) {});

    // The observations are members: they end with the delegate.
    remoteMsgObservation_ = kit::Observation(this, kRemoteMsg, nullptr,
                                             [this](const kit::Notification& n) { toMsgDetailController(n); });
    remoteStockObservation_ = kit::Observation(this, kRemoteStock, nullptr,
                                               [this](const kit::Notification& n) { toStockDetailController(n); });

    // A launch caused by a notification carries it under remoteNotification, and it is routed like
    // one received while running.
    if (launchOptions.is_object()) {
        auto it = launchOptions.find("remoteNotification");
        if (it != launchOptions.end()) routeRemoteNotification(*it);
    }

    // needTradePwd is reset to true at every launch and written out at once.
    defaults().set(kNeedTradePwdKey, true);
    defaults().synchronize();
    return true;
}

void AppDelegate::initWithServices() {
    const auto& settings = kit::ServiceSettings::current();
    auto& share = kit::ShareService::shared();
    share.setAppKey(settings.shareAppKey);
    kit::FeedbackService::shared().setAppKey(settings.feedbackAppKey);
    auto& statistics = kit::UsageStatistics::shared();
    statistics.start(settings.statisticsAppKey, 1, "");
    statistics.checkUpdate();
    share.setHidesNotInstalledPlatforms(true);
    share.configureWeChat(settings.wechatAppId, settings.wechatAppSecret, settings.wechatUrl);
    share.configureQQ(settings.qqAppId, settings.qqAppKey, settings.qqUrl);
    share.configureWeibo(settings.weiboRedirectUrl, settings.weiboAppKey);
}

void AppDelegate::reachability() {
    // The observation is set up before the notifier starts, and the current status is applied at
    // once, so the flag is right even before any change is posted.
    reachabilityObservation_ = kit::Observation(this, kit::kReachabilityChangedNotification, nullptr,
                                                [this](const kit::Notification& n) { reachabilityChanged(n); });
    hostReach_ = kit::Reachability::forInternetConnection();
    hostReach_->startNotifier();
    updateInterfaceWithReachability(*hostReach_);
}

void AppDelegate::reachabilityChanged(const kit::Notification& note) {
    // Only our monitor speaks for the flag.
    if (hostReach_ && note.object == hostReach_.get()) updateInterfaceWithReachability(*hostReach_);
}

void AppDelegate::updateInterfaceWithReachability(const kit::Reachability& reach) {
    // Only notReachable shows the notice and stores false; every other status stores true.
    if (reach.currentStatus() == kit::NetworkStatus::notReachable) {
        Service::showNotReachableView();
        defaults().set(kNetworkStatusKey, false);
    } else {
        defaults().set(kNetworkStatusKey, true);
    }
    defaults().synchronize();
}

void AppDelegate::getStockInfoRequest() {
    MVStockInfoTool::getStockInfoWithParam(
        kit::Json::object(), [](const ZTHTTPClient::OperationPtr&, const kit::Json&) {},
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {});
}

void AppDelegate::showGuideController() {
    const std::string version = kit::Bundle::version();
    const kit::Json stored = defaults().get(kBundleVersionKey);
    // A stored version equal to the bundle's means the guide was already shown for this version,
    // so the side menu becomes the root directly; a missing or non-string value shows the guide.
    if (stored.is_string() && stored.get_ref<const std::string&>() == version) {
        setupSideMenuController();
        return;
    }
    auto guide = std::make_shared<MVGuideController>();
    window_->setRootViewController(guide);
    // Leaving the guide comes back through clickRemoveGuideViewBtn, which installs the side menu.
    guide->setDelegate(kit::weakOf(this));
    // Stored when the guide shows, not when it is left: once per version.
    defaults().set(kBundleVersionKey, version);
    defaults().synchronize();
}

std::shared_ptr<kit::SideMenuController> AppDelegate::makeSideMenuController(
    std::weak_ptr<kit::SideMenuDelegate> delegate) {
    // Home sits inside a navigation controller as the content, with MVLeftMenuController as the
    // menu; the styling below only concerns the content view's shadow and scale.
    auto content = std::make_shared<kit::NavigationController>(std::make_shared<MVHomeViewController>());
    auto menu = std::make_shared<MVLeftMenuController>();
    auto side = std::make_shared<kit::SideMenuController>(content, menu);
    side->setBackgroundColor(Palette::barTint());
    side->setDelegate(std::move(delegate));
    side->setContentViewShadowColor(kit::Color::black());
    side->setContentViewShadowOffset({0, 0});
    side->setContentViewShadowOpacity(0.6);
    side->setContentViewShadowRadius(12);
    side->setContentViewShadowEnabled(true);
    side->setContentViewScale(0.82);
    return side;
}

void AppDelegate::setupSideMenuController() {
    // Nothing happens until didFinishLaunching has made the window.
    if (!window_) return;
    window_->setRootViewController(makeSideMenuController(kit::weakOf(this)));
}

void AppDelegate::clickRemoveGuideViewBtn(MVGuideController&) { setupSideMenuController(); }

// Three outcomes: no saved user gives no alias; a saved user whose token whetherAnEmptyString
// judges empty gives "off_line"; otherwise the token itself is the alias.
std::optional<std::string> AppDelegate::pushAlias() {
    if (!MVUserModel::hasSavedUser()) return std::nullopt;
    const std::string token = MVUserModel::savedUser().api_token;
    if (Service::whetherAnEmptyString(token)) return std::string("off_line");
    return token;
}

// --- push ---------------------------------------------------------------------------

void AppDelegate::didReceiveRemoteNotification(const kit::Json& payload) {
    // The push client sees the payload first, and then it is routed as at launch.
    kit::PushClient::shared().handleRemoteNotification(payload);
    routeRemoteNotification(payload);
}

void AppDelegate::didRegisterForRemoteNotifications(const std::string& deviceToken) {
    kit::PushClient::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::toMsgDetailController(const kit::Notification& note) {
    auto detail = std::make_shared<MVMessageDetailController>();
    auto nav = std::make_shared<kit::NavigationController>(detail);
    // The notification's userInfo gives the record through recordFromUserInfo, and the source is
    // marked "remote" for the detail screen.
    detail->setMessageModel(MVMessageModel::fromDict(recordFromUserInfo(note.userInfo)));
    detail->setFromController("remote");
    presentRouted(nav);
}

void AppDelegate::toStockDetailController(const kit::Notification& note) {
    auto detail = std::make_shared<MVDealDetailController>();
    auto nav = std::make_shared<kit::NavigationController>(detail);
    detail->setTitle("委托详情");
    // The order record is built from userInfo in the same way as the message record.
    detail->setEntrustsTodayModel(MVEntrustsTodayModel::fromDict(recordFromUserInfo(note.userInfo)));
    presentRouted(nav);
}

// From the root, which hands the presentation to its topmost presented screen,
// so a routed screen also opens over the login gate or another routed screen.
void AppDelegate::presentRouted(const std::shared_ptr<kit::ViewController>& screen) {
    if (!window_) return;
    // With no root yet, the screen is not shown.
    if (auto root = window_->rootViewController()) root->presentViewController(screen, true);
}

// --- incoming URLs ------------------------------------------------------------------------

bool AppDelegate::handleOpenURL(const std::string& url) { return kit::ShareService::shared().handleOpenURL(url); }

// Both openURL forms ignore their extra arguments and leave the URL to the share service's
// handler.
bool AppDelegate::openURL(const std::string& url, const std::string&, const kit::Json&) { return handleOpenURL(url); }

bool AppDelegate::openURL(const std::string& url, const kit::Json&) { return handleOpenURL(url); }
