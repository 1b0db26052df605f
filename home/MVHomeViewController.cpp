#include "home/MVHomeViewController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/services/SideMenuController.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"

void MVHomeViewController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    createNavLeftItemWithTitle(std::nullopt, std::string("home_left"), std::nullopt, std::string("no_message"));
    leftNavBtn()->setAccessibilityIdentifier("home_left");
    rightNavBtn()->setAccessibilityIdentifier("no_message");
    setTitlePicture();
}

void MVHomeViewController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    Service::hideAlertView();
    view()->setBackgroundColor(kit::Color::black());
    if (auto nav = navigationController()) {
        nav->navigationBar()->setBarTintColor(Palette::barTint());
    }
    setTitlePicture();
}

void MVHomeViewController::leftItemClick() {
    if (auto side = kit::SideMenuController::containing(*this)) side->presentLeftMenuViewController(true);
}

// changeNavStyle puts a title label in place; the home screen shows its picture.
void MVHomeViewController::setTitlePicture() {
    auto picture = std::make_shared<kit::ImageView>(kit::Rect(0, 0, scaleWidth6(65), scaleHeight6(50)));
    picture->setImage(kit::Image::named("home_nav"));
    picture->setContentMode(kit::ContentMode::ScaleAspectFit);
    navigationItem()->setTitleView(picture);
}
