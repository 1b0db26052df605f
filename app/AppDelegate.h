#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/MVGuideControllerDelegate.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/net/Reachability.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

// Starts the application: the window, the outside services, the connectivity
// flag, the stock list, the guide or the navigation shell, push registration
// and routing. Lives for the whole process.
class AppDelegate : public kit::ApplicationDelegate,
                    public MVGuideControllerDelegate,
                    public kit::SideMenuDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The application's delegate when it is an AppDelegate.
    static std::shared_ptr<AppDelegate> shared();

    // Tells the frame how to reach the subsystems above it: the session's
    // token from the saved user, the screens the left menu opens, the login
    // gate. Idempotent; every delegate does it when made.
    static void connectSubsystems();

    // --- application delegate --------------------------------------------------
    // The launch sequence; returns true.
    bool didFinishLaunching(const kit::Json& launchOptions) override;
    // A notification while running: to the push client, then routed.
    void didReceiveRemoteNotification(const kit::Json& payload) override;
    void didRegisterForRemoteNotifications(const std::string& deviceToken) override;
    // Both forms hand the URL to the sharing service.
    bool openURL(const std::string& url, const std::string& sourceApplication, const kit::Json& annotation) override;
    bool openURL(const std::string& url, const kit::Json& options) override;
    bool handleOpenURL(const std::string& url);

    // --- launch steps ----------------------------------------------------------------
    void initWithServices();
    void reachability();
    void reachabilityChanged(const kit::Notification& note);
    void updateInterfaceWithReachability(const kit::Reachability& reach);
    void getStockInfoRequest();
    void showGuideController();
    // Builds the navigation shell and makes it the window's root.
    void setupSideMenuController();

    // --- guide -----------------------------------------------------------------------
    void clickRemoveGuideViewBtn(MVGuideController& guide) override;

    // --- push routing ------------------------------------------------------------------
    // Posts "remote_msg" for "pageId" 2 and "remote_stock" for 3, with "data" as received.
    static void routeRemoteNotification(const kit::Json& payload);
    void toMsgDetailController(const kit::Notification& note);
    void toStockDetailController(const kit::Notification& note);
    // A routed record: text parsed as JSON, an object as it is; anything else,
    // and any text that is not a JSON object, gives an empty object.
    static kit::Json recordFromUserInfo(const kit::Json& userInfo);

    // The push alias for the saved user: its token, "off_line" when the token
    // is empty; none without a saved user.
    static std::optional<std::string> pushAlias();

    // The shell every builder makes: home in a navigation stack as content,
    // the left menu, the dark background, shadow and scale.
    static std::shared_ptr<kit::SideMenuController> makeSideMenuController(
        std::weak_ptr<kit::SideMenuDelegate> delegate);

    const std::shared_ptr<kit::Window>& window() const { return window_; }
    const std::shared_ptr<kit::Reachability>& hostReach() const { return hostReach_; }

    static constexpr const char* kRemoteMsg = "remote_msg";
    static constexpr const char* kRemoteStock = "remote_stock";
    static constexpr const char* kPushCategory = "category1";

private:
    void presentRouted(const std::shared_ptr<kit::ViewController>& screen);

    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::Reachability> hostReach_;
    kit::Observation reachabilityObservation_;
    kit::Observation remoteMsgObservation_;
    kit::Observation remoteStockObservation_;
};
