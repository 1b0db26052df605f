/*
 * Runs the real start-up with the demo service and drives the side menu, whose "我的账户" and "超级合伙人"
 * rows open the login gate when signed out. One test follows a new number through registration and
 * another a known number through sign-in, reading each code from the service's pending codes. They
 * check that the menu closes, that refreshHome is posted once, and that the user is saved with the
 * service's token. Other tests check that leaving the gate changes nothing, that the partner row
 * lands on its commissions with the rules page shown once, and that an expired code is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/MVRegisterController.h"
#include "account/MVUserModel.h"
#include "AccountFixture.h"
#include "app/AppDelegate.h"
#include "app/MVWebController.h"
#include "app/Service.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Values.h"
#include "kit/ui/NavigationController.h"
#include "kit/services/SideMenuController.h"
#include "standin/DemoService.h"
#include "standin/DemoUsers.h"

namespace {

// The shell's left menu on the demo service: rows 1 and 2 behind the login gate.
class MenuGateTest : public AccountFixture {
protected:
    standin::DemoService* demo = nullptr;
    std::shared_ptr<kit::SideMenuController> side;
    std::shared_ptr<kit::ViewController> content;

    // The world is built with the demo service enabled.
    MenuGateTest() : AccountFixture({.demoService = true}) {}

    // The real start-up: the shell with the menu open.
    void SetUp() override {
        AccountFixture::SetUp();
        demo = world->demo.get();
        // An empty sink is installed; codes are read back with pendingCode.
        demo->users().setCodeSink({});  // the tests read the code from the service
        world->launch();
        driver = &world->driver();
        settle();
        // After launch the window's root must be the side menu. Its content is kept so later
        // checks can confirm it is unchanged.
        side = std::dynamic_pointer_cast<kit::SideMenuController>(world->window().rootViewController());
        ASSERT_TRUE(side);
        content = side->contentViewController();
        // Each test starts with the left menu open.
        side->presentLeftMenuViewController(false);
        settle();
    }
    void TearDown() override {
        // The menu and content are released before the base fixture tears the world down.
        side.reset();
        content.reset();
        AccountFixture::TearDown();
    }

    void typeNumber(const std::string& cell) {
        driver->tap("#phoneField");
        driver->type(cell);
        driver->tap("#nextStep");
        settle();
    }
    // The code the service holds for cell after its last start.
    std::string code(const std::string& cell) const { return demo->users().pendingCode(cell); }
};

TEST_F(MenuGateTest, LeavingTheGateLeavesTheMenuAsItWas) {
    driver->tap("我的账户");
    settle();
    EXPECT_EQ(driver->topScreen(), "MVCheckCellController");
    driver->back();
    settle();
    // Backing out must leave the menu open on the same content, with nothing presented and no
    // refreshHome posted.
    EXPECT_TRUE(side->isLeftMenuVisible());
    EXPECT_EQ(side->contentViewController(), content);
    EXPECT_EQ(side->presentedViewController(), nullptr);
    EXPECT_EQ(refreshHomeCount, 0);
}

TEST_F(MenuGateTest, ANewNumberRegistersAndTheMenuCloses) {
    driver->tap("我的账户");
    settle();
    typeNumber("13912345678");
    ASSERT_EQ(driver->topScreen(), "MVRegisterController");
    const std::string sms = code("13912345678");
    ASSERT_EQ(sms.size(), 6u);

    // Picks a code that surely differs from the real one, so this first attempt fails.
    driver->type(sms == "000000" ? "111111" : "000000");  // a wrong code first
    driver->tap("#nextStep");
    // The register screen acts after a delay, so time is advanced before settling.
    driver->advance(0.5);
    settle();
    EXPECT_EQ(noticeText(), "验证码错误，请重新输入");
    EXPECT_EQ(driver->topScreen(), "MVRegisterController");

    // Six backspaces clear the wrong code before the real one is typed.
    for (int i = 0; i < 6; ++i) driver->backspace();
    driver->type(sms);
    driver->tap("#nextStep");
    driver->advance(0.5);
    settle();
    ASSERT_EQ(driver->topScreen(), "MVRegisterFinishController");
    driver->tap("#nickField");
    driver->type("小明");
    driver->tap("#nextStep");
    settle();

    // Finishing the nickname closes the gate and the menu and posts refreshHome once. The app and
    // the service then hold the same token and nick.
    EXPECT_EQ(side->presentedViewController(), nullptr);
    EXPECT_FALSE(side->isLeftMenuVisible());
    EXPECT_EQ(refreshHomeCount, 1);
    const auto saved = MVUserModel::savedUser();
    auto known = demo->users().user("13912345678");
    ASSERT_TRUE(known);
    EXPECT_EQ(saved.api_token, known->token);
    EXPECT_EQ(saved.nick, "小明");
    EXPECT_EQ(known->nick, "小明");
    EXPECT_TRUE(demo->hasAccount(saved.api_token));
    EXPECT_TRUE(Service::isLogin());
}

// An invitation code copied from a chat comes with blanks and a line break
// around it: pasted so, it is the code, and the new number registers with it.
TEST_F(MenuGateTest, AnInviteCodePastedWithBlanksRegistersWithThatCode) {
    standin::DemoUsers::User inviter;
    inviter.cell = "13700000000";
    inviter.nick = "老李";
    inviter.inviteCode = "VRR2ED";
    demo->users().addUser(inviter);
    driver->tap("我的账户");
    settle();
    typeNumber("13912345678");
    ASSERT_EQ(driver->topScreen(), "MVRegisterController");
    driver->type(code("13912345678"));
    driver->tap("#inviteField");
    // The pasted text has blanks around it and a line break; both the sent inviteCode and the
    // stored inviter must carry it trimmed.
    kit::Pasteboard::general().setString(std::string(" VRR2ED \n"));
    driver->key("paste");
    // Clearing the pasteboard keeps the text from reaching later tests.
    kit::Pasteboard::general().clear();
    driver->tap("#nextStep");
    // Waits exactly the register screen's debounce before settling.
    driver->advance(MVRegisterController::kDebounceSeconds);
    settle();
    EXPECT_EQ(driver->topScreen(), "MVRegisterFinishController");
    const auto sent = world->server.requestsTo("POST", "user/verify");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().param("inviteCode"), "VRR2ED");
    const auto known = demo->users().user("13912345678");
    ASSERT_TRUE(known);
    EXPECT_EQ(known->invitedBy, "VRR2ED");
}

TEST_F(MenuGateTest, AKnownNumberSignsInAndTheRowThenOpensWithoutTheGate) {
    standin::DemoUsers::User user;
    user.cell = "13700000000";
    user.nick = "老李";
    demo->users().addUser(user);
    // Not the first visit: the partner programme's rules do not open by themselves.
    defaults().set("firstEnterCommissions", true);
    driver->tap("超级合伙人");
    settle();
    typeNumber("13700000000");
    ASSERT_EQ(driver->topScreen(), "MVLoginController");
    driver->tap("#smsField");
    driver->type(code("13700000000"));
    driver->tap("#nextStep");
    settle();
    EXPECT_EQ(side->presentedViewController(), nullptr);
    EXPECT_FALSE(side->isLeftMenuVisible());
    EXPECT_EQ(MVUserModel::savedUser().nick, "老李");
    EXPECT_EQ(refreshHomeCount, 1);

    // Signed in now: the row does not ask again.
    side->presentLeftMenuViewController(false);
    settle();
    driver->tap("我的账户");
    settle();
    // Once signed in, tapping the row presents no gate over the menu.
    EXPECT_EQ(side->presentedViewController(), nullptr);
}

// A first visit through "超级合伙人": the gate is gone and the commissions
// are there with their rules over them, opened once, after a registration
// as after a sign-in.
TEST_F(MenuGateTest, ThePartnerRowLandsOnTheCommissionsWithTheirRulesOnce) {
    standin::DemoUsers::User user;
    user.cell = "13700000002";
    user.nick = "老王";
    demo->users().addUser(user);
    struct Case {
        const char* cell;
        bool known;
    };
    // One new number registers and one known number signs in. Each case first removes the
    // first-visit flag and logs out at the end.
    const Case cases[] = {{"13912340000", false}, {"13700000002", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        defaults().remove("firstEnterCommissions");
        driver->tap("超级合伙人");
        settle();
        typeNumber(c.cell);
        if (c.known) {
            ASSERT_EQ(driver->topScreen(), "MVLoginController");
            driver->tap("#smsField");
            driver->type(code(c.cell));
            driver->tap("#nextStep");
            settle();
        } else {
            ASSERT_EQ(driver->topScreen(), "MVRegisterController");
            driver->type(code(c.cell));
            driver->tap("#nextStep");
            driver->advance(0.5);
            settle();
            ASSERT_EQ(driver->topScreen(), "MVRegisterFinishController");
            driver->tap("#nickField");
            driver->type("小张");
            driver->tap("#nextStep");
            settle();
        }
        settle();
        auto rules = std::dynamic_pointer_cast<MVWebController>(driver->topViewController());
        ASSERT_TRUE(rules) << driver->topScreen();
        EXPECT_EQ(rules->webTitle(), "规则说明");
        auto presented = std::dynamic_pointer_cast<kit::NavigationController>(side->presentedViewController());
        ASSERT_TRUE(presented);
        EXPECT_EQ(presented->viewControllers().front(), rules);  // over the commissions, not over the gate
        rules->dismissViewControllerAnimated(true);
        settle();
        EXPECT_EQ(side->presentedViewController(), nullptr);
        EXPECT_EQ(driver->topScreen(), "MVCommissionsController");
        // Three more seconds pass to show the rules page does not open again; the first-visit flag
        // must now be set.
        settle(3);
        EXPECT_EQ(driver->topScreen(), "MVCommissionsController");
        EXPECT_TRUE(kit::boolValue(defaults().get("firstEnterCommissions")));

        // Logging out and reopening the menu make the next case start signed out with the menu
        // visible.
        Service::logout();
        side->presentLeftMenuViewController(false);
        settle();
    }
}

TEST_F(MenuGateTest, AnExpiredCodeIsRefused) {
    standin::DemoUsers::User user;
    user.cell = "13700000001";
    demo->users().addUser(user);
    // A negative lifetime makes the code already expired by the time it is typed.
    demo->users().setCodeLifetime(-1);
    driver->tap("我的账户");
    settle();
    typeNumber("13700000001");
    driver->tap("#smsField");
    driver->type(code("13700000001"));
    driver->tap("#nextStep");
    settle();
    // The expired code keeps the login screen up and leaves the user signed out.
    EXPECT_EQ(noticeText(), "验证码已过期，请重新获取");
    EXPECT_EQ(driver->topScreen(), "MVLoginController");
    EXPECT_FALSE(Service::isLogin());
}

}  // namespace
