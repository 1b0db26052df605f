/*
 * Appends the application-frame stops to a tour's step list. The first stop has no action, and
 * showGuide then installs the guide as the window root whatever has been stored. The guide is
 * paged by taps until its start button reaches home, and the left menu is opened and used to
 * return home. Two push payloads then open the message and order detail screens. One payload
 * carries pageId as a number with an object for data, and the other carries pageId as a string
 * with data as an escaped JSON string. The launch-screen stop sets a defaults flag only around
 * building MVLaunchController.
 */
#include "tour/AppTour.h"

#include "app/AppDelegate.h"
#include "app/MVGuideController.h"
#include "app/MVLaunchController.h"
#include "kit/driver/Driver.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/Window.h"

namespace {

// The guide whatever the stored version says, so the tour always shows it.
void showGuide(kit::Driver& driver) {
    // Returns early when the guide is already on top, so the step does not rebuild it.
    if (driver.topScreen() == "MVGuideController") return;
    auto guide = std::make_shared<MVGuideController>();
    driver.window().setRootViewController(guide);
    // The delegate is attached only when AppDelegate::shared() returns one, so the guide still
    // shows without it.
    if (auto app = AppDelegate::shared()) guide->setDelegate(app);
    driver.settle();
}

}  // namespace

void addFrameTourSteps(std::vector<kit::TourStep>& steps) {
    // A null action makes this stop run nothing and take the app as it stands.
    steps.push_back({"launch", nullptr});
    steps.push_back({"guide-1", showGuide});
    // Three taps on #guideRight move from the first guide page to the fourth, matching guide-2 to
    // guide-4.
    steps.push_back(kit::TourStep::script("guide-2", "tap #guideRight\n"));
    steps.push_back(kit::TourStep::script("guide-3", "tap #guideRight\n"));
    steps.push_back(kit::TourStep::script("guide-4", "tap #guideRight\n"));
    steps.push_back(kit::TourStep::script("home", "tap #guideStart\nexpect-screen MVHomeViewController\n"));
    steps.push_back(kit::TourStep::script("left-menu", "tap #home_left\nadvance 1\nexpect 超级合伙人\n"));
    steps.push_back(
        kit::TourStep::script("left-menu-home", "tap 首页\nadvance 1\nexpect-screen MVHomeViewController\n"));
    steps.push_back(kit::TourStep::script(
        "push-message",
        "push {\"pageId\": 2, \"data\": {\"id\": \"7\", \"title\": \"系统维护通知\", \"content\": "
        "\"今晚 23:00 至次日 01:00 系统维护，期间暂停充值与提现，交易不受影响。\", \"sendDate\": "
        "\"1500000000000\", \"type\": \"1\"}}\n"
        "advance 1\nexpect-screen MVMessageDetailController\n"));
    steps.push_back(kit::TourStep::script(
        "push-message-closed", "tap #common_close_gray\nadvance 1\nexpect-screen MVHomeViewController\n"));
    // The inner quotes are escaped twice: once for C++ and once because data is itself a JSON
    // string inside the payload.
    steps.push_back(kit::TourStep::script(
        "push-order",
        "push {\"pageId\": \"3\", \"data\": \"{\\\"stockName\\\": \\\"平安银行\\\", \\\"stockCode\\\": "
        "\\\"000001\\\", \\\"status\\\": \\\"2\\\"}\"}\n"
        "advance 1\nexpect-screen MVDealDetailController\nexpect 委托详情\n"));
    steps.push_back(kit::TourStep::script("push-order-closed", "tap #common_close_gray\nadvance 1\n"));
    steps.push_back({"launch-screen", [](kit::Driver& driver) {
                         // The promotional cover holds the launch picture for two seconds.
                         kit::UserDefaults::standard().set("hasActivityKey", true);
                         driver.window().setRootViewController(std::make_shared<MVLaunchController>());
                         // The flag is cleared once the controller is made root, so it does not
                         // stay in the store for later stops.
                         kit::UserDefaults::standard().remove("hasActivityKey");
                         driver.settle();
                     }});
    // Two advances cover the cover's hold before home is expected.
    steps.push_back(kit::TourStep::script("launch-screen-done", "advance 2\nexpect-screen MVHomeViewController\n"));
}
