/*
 * Drives the personal-data screen through the shared account fixture. Each test writes a user
 * record into the defaults, pushes the screen on the root's navigation stack, and then either
 * reads each row's detail text and arrow flag or taps a row and checks which screen comes up.
 * Stubbed service routes decide the outcomes of the password reset and the nickname save. Tests
 * that loop over cases pop back to the root between cases, so each case opens a fresh screen on
 * the record it has just saved.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVCreatAccountController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVPersonalController.h"
#include "account/MVPhoneVerificationController.h"
#include "AccountFixture.h"
#include "kit/foundation/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVMyAccountController.h"

namespace {

using standin::StubReply;
using Row = MVPersonalController::Row;

class PersonalDataTest : public AccountFixture {
protected:
    // Replaced by every open(); held here so TearDown can drop it before the fixture's own
    // teardown runs.
    std::shared_ptr<MVPersonalController> screen;

    // Releases the screen first, then hands over to the fixture's teardown.
    void TearDown() override {
        screen.reset();
        AccountFixture::TearDown();
    }

    // Overwrites the whole "user" record the screen reads. Only name, nick and cell vary; a name
    // of "<null>" is stored as that literal text, not as a missing value.
    void saveUser(const std::string& name, const std::string& nick, const std::string& cell = "13812345678") {
        world->defaults().set("user", kit::Json{{"api_token", "token-1"}, {"has_register", "1"}, {"cell", cell},
                                                {"name", name}, {"nick", nick}, {"inviteCode", ""}});
    }
    // Builds a new screen each call, so it reads whatever record is saved at that moment.
    void open() {
        screen = std::make_shared<MVPersonalController>();
        root->navigationController()->pushViewController(screen, true);
        settle();
    }
    // The row's detail label text, the value shown beside its title.
    std::string detail(Row row) const { return screen->cell(row)->detailTextLabel()->text(); }
    // Whether the row's cell shows the blue disclosure accessory.
    bool arrow(Row row) const { return screen->cell(row)->showBlueAccssory(); }
};

TEST_F(PersonalDataTest, RowsShowTheSavedUser) {
    struct Case {
        const char* name;
        const char* nick;
        const char* realNameShown;
    };
    // An empty name and the literal "<null>" both show "未认证"; only a real name is shown as it
    // stands.
    const std::vector<Case> cases = {
        {"张三", "小明", "张三"},
        {"", "小明", "未认证"},
        {"<null>", "", "未认证"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveUser(c.name, c.nick);
        open();
        driver->expect("个人信息");
        EXPECT_EQ(detail(Row::phoneRow), "13812345678");
        EXPECT_EQ(detail(Row::realNameRow), c.realNameShown);
        // The real-name row carries an arrow exactly when it shows "未认证", that is, when there is
        // something left to do there.
        EXPECT_EQ(arrow(Row::realNameRow), std::string(c.realNameShown) == "未认证");
        EXPECT_EQ(detail(Row::passwordRow), "修改");
        EXPECT_EQ(detail(Row::nicknameRow), c.nick);
        EXPECT_FALSE(arrow(Row::phoneRow));
        // Password and nickname rows always lead somewhere; the phone row never does.
        EXPECT_TRUE(arrow(Row::passwordRow) && arrow(Row::nicknameRow));
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Each of the four rows must have a drawn image, not a placeholder.
TEST_F(PersonalDataTest, EveryRowHasItsDrawnIcon) {
    open();
    for (Row row : {Row::phoneRow, Row::realNameRow, Row::passwordRow, Row::nicknameRow}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(screen->cell(row)->imageView()->image()->isPlaceholder());
    }
}

// With no saveUser call the detail texts fall back: phone and nickname are empty, and the
// real-name row still reads "未认证".
TEST_F(PersonalDataTest, WithNoUserSavedOnlyTheTitlesShow) {
    open();
    EXPECT_EQ(detail(Row::phoneRow), "");
    EXPECT_EQ(detail(Row::realNameRow), "未认证");
    EXPECT_EQ(detail(Row::nicknameRow), "");
}

TEST_F(PersonalDataTest, TheRealNameRowOpensTheAccountOnlyWithoutALegalName) {
    // Only the empty name opens a presented navigation stack, whose root is the account-opening
    // screen. With a name saved, the tap presents nothing.
    for (const char* name : {"", "张三"}) {
        SCOPED_TRACE(name);
        saveUser(name, "小明");
        open();
        driver->tap("实名认证");
        settle();
        auto nav = std::dynamic_pointer_cast<kit::NavigationController>(screen->presentedViewController());
        EXPECT_EQ(nav != nullptr, *name == '\0');
        if (nav) {
            EXPECT_EQ(nav->viewControllers().front()->className(), "MVCreatAccountController");
            // The service stored the name while the account was opened.
            saveUser("张三", "小明");
            // After the dismissal the row shows the newly saved name, so the screen rereads the
            // record when the presented stack closes.
            screen->dismissViewControllerAnimated(false);
            settle();
            EXPECT_EQ(detail(Row::realNameRow), "张三");
        }
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(PersonalDataTest, ThePasswordRowOpensThePhoneVerificationWhenTheServiceAllowsAReset) {
    struct Case {
        kit::Json reply;
        bool opened;
    };
    const std::vector<Case> cases = {
        {{{"success", true}, {"message", ""}}, true},
        {{{"success", false}, {"message", "请先设置交易密码"}}, false},
    };
    // The SMS route always succeeds, so only the can_update_password reply decides whether the
    // phone verification opens.
    server->route("POST", "user/update_password_sms",
                  StubReply::json({{"success", true}, {"message", ""}, {"bizCode", 1003}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        saveUser("张三", "小明");
        server->route("GET", "user/can_update_password", StubReply::json(c.reply));
        open();
        driver->tap("交易密码");
        settle();
        auto phone = std::dynamic_pointer_cast<MVPhoneVerificationController>(driver->topViewController());
        EXPECT_EQ(phone != nullptr, c.opened);
        if (phone) {
            // Opened from here, the verification is pushed, not first-shown, so it gets a back
            // button.
            EXPECT_FALSE(phone->isFirstShow());
        } else {
            EXPECT_EQ(noticeText(), "请先设置交易密码");
            EXPECT_EQ(driver->topViewController(), screen);
        }
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(PersonalDataTest, ANicknameEditComesBackToTheRow) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}, {"message", ""}}));
    saveUser("", "小明");
    open();
    driver->tap("昵称");
    settle();
    auto editor = std::dynamic_pointer_cast<MVModifyNicknameController>(driver->topViewController());
    ASSERT_TRUE(editor);
    // Opened from the nickname row, the editor is in edit mode, with the saved nick as its preset
    // text.
    EXPECT_FALSE(editor->isSetNickname());
    EXPECT_EQ(editor->nameField()->text(), "小明");
    driver->expect("修改昵称");
    // Two backspaces clear the two-character preset before the new name is typed.
    for (int i = 0; i < 2; ++i) driver->backspace();
    driver->type("小红");
    driver->tap("保存设置");
    settle();
    // A successful save pops back to this screen, and the new name reaches both its nickname() and
    // the row.
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_EQ(screen->nickname(), "小红");
    EXPECT_EQ(detail(Row::nicknameRow), "小红");
}

TEST_F(PersonalDataTest, MyAccountsHeaderOpensIt) {
    saveUser("张三", "小明");
    auto account = std::make_shared<MVMyAccountController>();
    root->navigationController()->pushViewController(account, true);
    settle();
    // The header of the account screen pushes the personal-data screen.
    driver->tap("#accountHeader");
    settle();
    driver->expectScreen("MVPersonalController");
}

}  // namespace
