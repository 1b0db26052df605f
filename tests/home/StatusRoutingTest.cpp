/*
 * For each account status the demo service reports, signs in, shows a fresh home screen and checks
 * whether its header has a status pill and, if it does, which screen a tap opens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "financing/MVAddBailController.h"
#include "financing/MVWarningController.h"
#include "home/MVHomeViewController.h"
#include "standin/DemoService.h"
#include "support/AppWorld.h"

namespace {

// The home header's status pill leads by the end of its title.
class StatusRoutingTest : public apptest::AppTest {
protected:
    StatusRoutingTest() : AppTest({.demoService = true}) {}
    void SetUp() override { defaults().set("networkStatus", true); }
};

TEST_F(StatusRoutingTest, ThePillOpensTheScreenOfTheAccountsState) {
    struct Case {
        const char* status;
        const char* screen;  // null: no pill to tap
    };
    // Status "0" gives no pill; "1" and "2" each lead to their own screen.
    const Case cases[] = {
        {"0", nullptr},
        {"1", "MVWarningController"},
        {"2", "MVAddBailController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Each pass signs in again and registers this case's status before the home is created, so
        // the new home reads that status.
        world->signIn("tok-pill", "13900000001");
        standin::DemoService::Account a;
        a.token = "tok-pill";
        a.userAccountStatus = c.status;
        world->demo->addAccount(a);
        auto home = std::make_shared<MVHomeViewController>();
        world->show(home);
        settle();
        if (!c.screen) {
            EXPECT_FALSE(world->driver().findId("homeStatus"));
            continue;
        }
        world->driver().tap("#homeStatus");
        settle();
        world->driver().expectScreen(c.screen);
        world->driver().tap("#common_back_gray");
        settle();
        // Compared by pointer: back must return to the same home instance, not a new one.
        EXPECT_EQ(world->top<MVHomeViewController>(), home);
    }
}

}  // namespace
