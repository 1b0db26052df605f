/*
 * Appends the bank-card binding stops to a tour's step list. openBindingCard presents
 * MVBindingCardController inside a NavigationController of its own, marked as first shown, and
 * sets its notice after presenting. Scripts then choose a bank, open the city list and search it.
 * chooseFoundCity taps the first result row through the controller's table view, and the same stop
 * fills the card and phone fields. The last stops leave through the gray back button and confirm
 * the exit.
 */
#include "tour/CardTour.h"

#include <memory>

#include "kit/driver/Driver.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVChooseCityController.h"

namespace {

// Opened the way the chain opens it: a stack of its own, then the notice.
void openBindingCard(kit::Driver& driver) {
    auto top = driver.topViewController();
    if (!top) throw kit::DriverError("no screen to present from");
    auto card = std::make_shared<MVBindingCardController>();
    // Set before presentation, so the controller is already marked as first shown when it appears.
    card->setIsFirstShow(true);
    // The wrapping navigation controller gives the card screen its own stack, which the later back
    // steps move within.
    top->presentViewController(std::make_shared<kit::NavigationController>(card), true);
    card->setNoticeString("请绑定本人名下的银行卡");
    driver.advance(1);
    driver.expectScreen("MVBindingCardController");
}

void chooseFoundCity(kit::Driver& driver) {
    // The cast yields null unless the top screen really is MVChooseCityController, and the stop
    // then throws.
    auto cities = std::dynamic_pointer_cast<MVChooseCityController>(driver.topViewController());
    if (!cities) throw kit::DriverError("the city list is not showing");
    // Ends editing in the city view, including the search field, before the row is tapped.
    cities->view()->endEditing(true);
    // Index path {0, 0} is the first row of the first section, which after typing hz in the search
    // is the first match shown.
    cities->tableView()->tapRowAtIndexPath({0, 0});
    driver.advance(1);
    driver.expectScreen("MVBindingCardController");
}

}  // namespace

void addCardTourSteps(std::vector<kit::TourStep>& steps) {
    steps.push_back({"card-binding", openBindingCard});
    steps.push_back(kit::TourStep::script("card-banks", "tap 开户银行\nidle\nadvance 1\nexpect 招商银行\n"));
    steps.push_back(kit::TourStep::script("card-bank-chosen", "tap 招商银行\nadvance 1\nexpect-screen MVBindingCardController\n"));
    steps.push_back(kit::TourStep::script("card-cities", "tap 开户城市\nadvance 1\nexpect 热门城市\n"));
    steps.push_back(kit::TourStep::script("card-city-search", "tap #citySearch\ntype hz\nadvance 1\nexpect 湖州市\n"));
    steps.push_back({"card-binding-filled", [](kit::Driver& driver) {
                         chooseFoundCity(driver);
                         driver.tap("#cardNoField");
                         driver.type("6225880112345678");
                         driver.tap("#smsField");
                         driver.type("13912345678");
                         driver.advance(1);
                     }});
    steps.push_back(kit::TourStep::script("card-about-phone", "tap 点击这里\nadvance 1\nexpect 关于银行预留手机号\n"));
    // Backs out of the phone-number explanation first, then taps the gray back button, which
    // should raise the exit confirmation.
    steps.push_back(kit::TourStep::script("card-leave", "back\nadvance 1\ntap #common_back_gray\nadvance 1\nexpect 退出操作\n"));
    steps.push_back(kit::TourStep::script("card-left", "tap 退出\nadvance 1\n"));
}
