#include "app/MVLaunchController.h"

#include "app/AppDelegate.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Window.h"

void MVLaunchController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    const kit::Rect bounds = view()->bounds();
    starsView_ = std::make_shared<kit::ImageView>(bounds);
    starsView_->setImage(kit::Image::named("Stars"));
    view()->addSubview(starsView_);

    // The switch waits at least for the next turn: the window is still
    // installing this screen while its view loads.
    double delay = 0;
    if (kit::UserDefaults::standard().boolForKey("hasActivityKey")) {
        activityView_ = std::make_shared<kit::ImageView>(bounds);
        // A missing or unreadable file leaves the view empty over "Stars".
        activityView_->setImage(kit::Image::fromFile(kit::Paths::cachesDir() + "/activity.jpg"));
        view()->addSubview(activityView_);
        delay = kActivitySeconds;
    }
    // Showing the shell replaces (and so ends) this screen.
    showShell_.start(delay, [this] { showShell(); });
}

// The shell, not a bare home screen: without its navigation stack and menu the
// home screen's bar buttons would lead nowhere.
void MVLaunchController::showShell() {
    auto app = AppDelegate::shared();
    auto window = app && app->window() ? app->window() : kit::Window::keyWindow();
    if (!window) return;
    std::weak_ptr<kit::SideMenuDelegate> menuDelegate;
    if (app) menuDelegate = app;
    window->setRootViewController(AppDelegate::makeSideMenuController(menuDelegate));
}
