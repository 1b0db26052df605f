#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/ui/ViewController.h"

namespace kit {

class Window;

// The application's entry points. Every operation has a default that does nothing.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // launchOptions: an object; a launch by a remote notification holds its
    // payload under "remoteNotification".
    virtual bool didFinishLaunching(const Json& /*launchOptions*/) { return true; }
    virtual void didReceiveRemoteNotification(const Json& /*payload*/) {}
    virtual void didRegisterForRemoteNotifications(const std::string& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(const std::string& /*error*/) {}
    // Incoming URL, older form.
    virtual bool openURL(const std::string& /*url*/, const std::string& /*sourceApplication*/,
                         const Json& /*annotation*/) {
        return false;
    }
    // Incoming URL, newer form; options may hold "sourceApplication" and
    // "annotation". The default hands over to the older form.
    virtual bool openURL(const std::string& url, const Json& options);
    virtual void willResignActive() {}
    virtual void didEnterBackground() {}
    virtual void willEnterForeground() {}
    virtual void didBecomeActive() {}
    virtual void willTerminate() {}
};

// The process-wide application object.
class Application {
public:
    static Application& shared();

    // --- delegate and launch -------------------------------------------------------
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
    // Runs didFinishLaunching, then didBecomeActive; returns the former's answer.
    bool launch(const Json& launchOptions = Json::object());
    // Hands in what the system would deliver.
    void receiveRemoteNotification(const Json& payload);
    // Asks the delegate (newer form); false without a delegate.
    bool handleIncomingURL(const std::string& url, const std::string& sourceApplication = {},
                           const Json& annotation = nullptr);
    void enterBackground();  // willResignActive, didEnterBackground
    void enterForeground();  // willEnterForeground, didBecomeActive
    void terminate();        // willTerminate
    bool isActive() const { return active_; }

    // Registration succeeds on the next run-loop turn with a fixed token (no
    // service is contacted).
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return registered_; }
    static std::string deviceToken();

    // --- windows -----------------------------------------------------------------------
    std::shared_ptr<Window> keyWindow() const;

    // --- outbound URLs -----------------------------------------------------------------
    // Records the URL; a handler (the desktop host) may pass it on to the system.
    // Returns the handler's answer, true when there is none.
    bool openURL(const std::string& url);
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void clearOpenedURLs() { openedURLs_.clear(); }
    void setOpenURLHandler(std::function<bool(const std::string&)> h) { openURLHandler_ = std::move(h); }

    // --- status bar and device ------------------------------------------------------------
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h, bool animated = false);
    static double systemVersion() { return 9.0; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }

    // Back to a fresh state (tests).
    void reset();

private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::string> openedURLs_;
    std::function<bool(const std::string&)> openURLHandler_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool active_ = false;
    bool registered_ = false;
    int badge_ = 0;
};

}  // namespace kit
