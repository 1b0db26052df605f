#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "financing/MVSpeedCapitalController.h"
#include "kit/foundation/Json.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/NavigationController.h"
#include "standin/DemoService.h"
#include "support/AppWorld.h"

namespace fintest {

constexpr const char* kToken = "tok-fin";
constexpr const char* kCell = "13812345678";

// Stands for my financing: the screen just above the root the road returns to.
class ListScreen : public ZTBaseController {
public:
    KIT_CLASS_NAME(ListScreen)
};

// Terms with tiers bounded at 5000, 20000 and 100000; the rate tells the tier
// (0.01 x tier + 0.001 x multiple) and 1:2 is the recommended offer.
inline kit::Json termsReply(const char* warnLimit = "0.7", const char* closeLimit = "0.6") {
    kit::Json levers = kit::Json::object();
    const char* bounds[] = {"5000", "20000", "100000"};
    for (int t = 0; t < 3; ++t)
        for (int k = 1; k <= 4; ++k)
            levers[bounds[t]][std::to_string(k)] = {{"lever", std::to_string(k)},
                                                    {"rate", "0.0" + std::to_string(t + 1) + std::to_string(k)},
                                                    {"isHot", k == 2}};
    return {{"success", true},
            {"data",
             {{"warnLimit", warnLimit}, {"closeLimit", closeLimit}, {"freeInterestTip", "首月免息"},
              {"maxRechargeLoanBorrowMoney", "1000000"}, {"minRechargeLoanMargin", "2000"}, {"months", "1,3,12"},
              {"levers", levers}}}};
}

// A signed-in user on the demo service, a stack of root and list, and the
// financing screens pushed above them.
class FinancingTest : public apptest::AppTest {
protected:
    FinancingTest(apptest::AppWorldOptions options = {.demoService = true}) : AppTest(options) {}

    void SetUp() override {
        defaults().set("networkStatus", true);
        defaults().set(MVSpeedCapitalController::kFirstSeeKey, true);
        world->signIn(kToken, kCell);
        standin::DemoService::Account a;
        a.token = kToken;
        a.cell = kCell;
        a.availableMoney = "5000.00";
        world->demo->addAccount(a);
        list = std::make_shared<ListScreen>();
        world->show(std::make_shared<ListScreen>());
        nav()->pushViewController(list, false);
        settle(0);
    }

    std::shared_ptr<kit::NavigationController> nav() {
        return std::dynamic_pointer_cast<kit::NavigationController>(world->window().rootViewController());
    }
    void push(std::shared_ptr<kit::ViewController> screen) {
        nav()->pushViewController(std::move(screen), false);
        settle(0);
    }
    template <class T>
    std::shared_ptr<T> top() const {
        return world->top<T>();
    }
    // Replaces what the field holds with `text`, typed key by key or pasted at once.
    void replaceText(const std::string& field, const std::string& text, bool paste) {
        world->driver().tap(field);
        world->driver().key("select-all");
        if (paste) {
            kit::Pasteboard::general().setString(text);
            world->driver().key("paste");
        } else {
            world->driver().type(text);
        }
    }

    std::shared_ptr<ListScreen> list;
};

}  // namespace fintest
