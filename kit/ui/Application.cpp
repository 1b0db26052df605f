/*
 * Application is a process-wide singleton that passes launch, URL, notification and activity
 * events to an optional shared delegate. It also keeps the active flag, the registration flag, a
 * log of outbound URLs, status bar settings and the badge number. Lifecycle calls are guarded by
 * the active flag, so a callback pair runs only on a real change. reset puts every field back to
 * its starting value.
 */
#include "kit/ui/Application.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit {

// Options that are not an object give an empty source and a null annotation. A source that is not
// a string is ignored, while an annotation of any type is passed on.
bool ApplicationDelegate::openURL(const std::string& url, const Json& options) {
    std::string source;
    Json annotation = nullptr;
    if (options.is_object()) {
        if (auto it = options.find("sourceApplication"); it != options.end() && it->is_string())
            source = it->get<std::string>();
        if (auto it = options.find("annotation"); it != options.end()) annotation = *it;
    }
    return openURL(url, source, annotation);
}

// A function-local static, built on the first call. Every caller gets the same instance.
Application& Application::shared() {
    static Application app;
    return app;
}

bool Application::launch(const Json& launchOptions) {
    bool ok = true;
    // A null Json is swapped for an empty object, so the delegate always receives an object.
    if (delegate_) ok = delegate_->didFinishLaunching(launchOptions.is_null() ? Json::object() : launchOptions);
    // The application becomes active and didBecomeActive runs even when didFinishLaunching returns
    // false.
    active_ = true;
    if (delegate_) delegate_->didBecomeActive();
    return ok;
}

void Application::receiveRemoteNotification(const Json& payload) {
    if (delegate_) delegate_->didReceiveRemoteNotification(payload);
}

bool Application::handleIncomingURL(const std::string& url, const std::string& sourceApplication,
                                    const Json& annotation) {
    if (!delegate_) return false;
    Json options = Json::object();
    // Empty or null values are left out rather than stored, so the delegate's find on them fails
    // and it sees the same empty source and null annotation.
    if (!sourceApplication.empty()) options["sourceApplication"] = sourceApplication;
    if (!annotation.is_null()) options["annotation"] = annotation;
    return delegate_->openURL(url, options);
}

void Application::enterBackground() {
    // Before launch active_ is false, so this does nothing; a repeated call does not repeat the
    // callbacks.
    if (!active_) return;
    active_ = false;
    if (delegate_) {
        delegate_->willResignActive();
        delegate_->didEnterBackground();
    }
}

void Application::enterForeground() {
    if (active_) return;
    active_ = true;
    if (delegate_) {
        delegate_->willEnterForeground();
        delegate_->didBecomeActive();
    }
}

void Application::terminate() {
    // active_ is not changed here.
    if (delegate_) delegate_->willTerminate();
}

std::string Application::deviceToken() { return std::string(32, '\x5a'); }

void Application::registerForRemoteNotifications() {
    // registered_ is set only inside finish, so with a main run loop
    // isRegisteredForRemoteNotifications stays false until the posted task runs.
    auto finish = [this] {
        registered_ = true;
        if (delegate_) delegate_->didRegisterForRemoteNotifications(deviceToken());
    };
    if (RunLoop::hasMain())
        RunLoop::main().post(finish);
    else
        finish();
}

std::shared_ptr<Window> Application::keyWindow() const { return Window::keyWindow(); }

bool Application::openURL(const std::string& url) {
    // An empty URL is refused and is not recorded.
    if (url.empty()) return false;
    // The URL is recorded before the handler is asked, so it stays in openedURLs even when the
    // handler returns false.
    openedURLs_.push_back(url);
    return openURLHandler_ ? openURLHandler_(url) : true;
}

// The only test is whether a colon is present: "tel:1" passes and "example" fails.
bool Application::canOpenURL(const std::string& url) const { return url.find(':') != std::string::npos; }

void Application::setStatusBarStyle(StatusBarStyle s, bool) {
    // An unchanged value does not trigger a redraw. The animated flag is ignored.
    if (statusBarStyle_ == s) return;
    statusBarStyle_ = s;
    if (auto w = Window::keyWindow()) w->setNeedsDisplay();
}

void Application::setStatusBarHidden(bool h, bool) {
    if (statusBarHidden_ == h) return;
    statusBarHidden_ = h;
    if (auto w = Window::keyWindow()) w->setNeedsDisplay();
}

void Application::reset() {
    delegate_.reset();
    openedURLs_.clear();
    openURLHandler_ = nullptr;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    active_ = false;
    registered_ = false;
    badge_ = 0;
}

}  // namespace kit
