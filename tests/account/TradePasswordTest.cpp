/*
 * Drives the trade password screens through a UI driver and a stub server. A first six-digit entry
 * (MVSetPasswordController) opens a confirmation (MVEnsurePasswordController) that carries the
 * first digits as prePassword. Its finish action posts to user/set_password on the set road, or to
 * user/update_password on the reset road. The fixture signs in, counts "refreshAccount"
 * notifications, and offers helpers to open either road, read the confirmation off the top of the
 * stack, and type both entries. Each looped case must return the root to its starting state before
 * the next case, because confirmation() reads whatever controller is on top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVEnsurePasswordController.h"
#include "account/MVSetPasswordController.h"
#include "AccountFixture.h"
#include "app/FieldPaste.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/NavigationController.h"
#include "support/PasswordBoxKeys.h"

namespace {

using standin::StubReply;

// Base for every test here; `first` holds the first entry so tests can compare it with the
// driver's top controller and read its boxes after the screen has moved on.
class TradePasswordTest : public AccountFixture {
protected:
    // Raised once per "refreshAccount" notification while the observation lives; tests expect one
    // rise each time a first entry loads.
    int refreshAccountCount = 0;
    kit::Observation refreshAccount;
    std::shared_ptr<MVSetPasswordController> first;

    void SetUp() override {
        AccountFixture::SetUp();
        world->signIn();
        // The observation starts after sign-in, so the count covers only what the test body
        // causes.
        refreshAccount = kit::Observation(this, "refreshAccount", nullptr,
                                          [this](const kit::Notification&) { ++refreshAccountCount; });
    }
    void TearDown() override {
        // The observation goes before the fixture's own teardown, so its lambda, which captures
        // this, is not left registered while the fixture is torn down.
        refreshAccount.reset();
        first.reset();
        AccountFixture::TearDown();
    }

    // The set road: the first entry opens a modal stack of its own.
    void openSetRoad() {
        // A fresh controller per call, so each looped case starts with empty boxes and its own
        // load.
        first = std::make_shared<MVSetPasswordController>();
        first->setIsFirstShow(true);
        // Wrapped in its own navigation controller and presented, so dismissing the root's
        // presented controller later closes both screens at once.
        root->presentViewController(std::make_shared<kit::NavigationController>(first), true);
        settle();
    }
    // The reset road: pushed in the root's (not modal) stack.
    void openResetRoad() {
        first = std::make_shared<MVSetPasswordController>();
        first->setIsResetPassword(true);
        // Pushed onto the root's stack, so cleanup here pops to root instead of dismissing.
        root->navigationController()->pushViewController(first, true);
        settle();
    }
    std::shared_ptr<MVEnsurePasswordController> confirmation() const {
        // Null when the top controller is not a confirmation; tests use that to check the
        // confirmation did not open.
        return std::dynamic_pointer_cast<MVEnsurePasswordController>(driver->topViewController());
    }
    // Counts boxes drawn as selected, apart from the controller's own selectedCount, so a mismatch
    // between drawing and count shows up. Example: three of six selected gives 3.
    static long marked(const std::vector<std::shared_ptr<kit::Button>>& boxes) {
        long n = 0;
        for (const auto& b : boxes) n += b->isSelected();
        return n;
    }
    // Both entries; the keyboard is up as each screen appears.
    void enterTwice(const std::string& firstDigits, const std::string& secondDigits) {
        // The settle lets the confirmation finish appearing before the second digits go to it;
        // nothing is settled after them, so callers still find the confirmation on top.
        driver->type(firstDigits);
        settle();
        ASSERT_TRUE(confirmation());
        driver->type(secondDigits);
    }
};

// --- digit entry --------------------------------------------------------------------------------

// A paste loses its blanks and line breaks; seven digits are refused whole
// and told, never taken as their first six.
TEST_F(TradePasswordTest, FirstEntryCleansAndOpensTheConfirmationAtTheSixthDigit) {
    // Rows: five digits fill five boxes and stay; blanks and a line break are stripped so "1 2
    // 3\n4 5 6" becomes 123456 and opens the confirmation; nine or seven digits give zero boxes
    // plus the too-long notice; " 1\n2 " cleans to "12", two boxes.
    struct Case {
        const char* input;  // pasted
        long boxes;
        const char* handedOn;  // "" when the confirmation stays closed
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"12345", 5, "", ""},
        {"123456", 6, "123456", ""},
        {"1 2 3\n4 5 6", 6, "123456", ""},
        {"1 2 3\n4 5 6 7 8 9", 0, "", FieldPaste::kInputTooLongNotice},
        {"1234567", 0, "", FieldPaste::kInputTooLongNotice},
        {" 1\n2 ", 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        openResetRoad();
        // The paste goes through the general pasteboard and a "paste" key, the same route as a
        // user's paste command.
        kit::Pasteboard::general().setString(std::string(c.input));
        driver->key("paste");
        EXPECT_EQ(noticeText(), c.notice);
        // Counts are read before any settle, so they reflect the paste itself, not a later
        // transition.
        EXPECT_EQ(first->selectedCount(), c.boxes);
        EXPECT_EQ(marked(first->buttons()), c.boxes);
        settle();
        auto ensure = confirmation();
        // An empty handedOn means the confirmation must be absent; a non-empty one means it must
        // be on top.
        EXPECT_EQ(ensure != nullptr, *c.handedOn != '\0');
        if (ensure) {
            EXPECT_EQ(ensure->prePassword(), c.handedOn);
        }
        // Unanimated pop and a longer settle so the next case opens the reset road from a quiet
        // root.
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
    // Emptied so later tests cannot paste leftover digits.
    kit::Pasteboard::general().clear();
}

// The boxes have no caret: whatever would move one or select in a text
// field, a digit goes after the last and Backspace takes the last, on the
// first entry and on the confirmation alike, so the two entries match and
// the password sent is the one typed.
TEST_F(TradePasswordTest, TheBoxesHaveNoCaret) {
    server->route("POST", "user/set_password", StubReply::json({{"success", true}, {"message", "设置成功"}}));
    const std::string password = "123456";
    // Each named way of entering digits from passwordBoxCases is applied to both entries, and the
    // same six digits must reach prePassword, password() and the request.
    for (const auto& c : apptest::passwordBoxCases()) {
        SCOPED_TRACE(c.name);
        openSetRoad();
        apptest::enterInBoxes(*driver, c, password, apptest::boxesIn(first->buttons()));
        settle();
        auto ensure = confirmation();
        ASSERT_TRUE(ensure);
        EXPECT_EQ(ensure->prePassword(), password);
        apptest::enterInBoxes(*driver, c, password, apptest::boxesIn(ensure->buttons()));
        // password() can be empty; value_or makes an empty one compare as "".
        EXPECT_EQ(ensure->password().value_or(""), password);
        driver->tap("完成");
        settle();
        EXPECT_EQ(server->lastRequest()->param("password"), password);
        EXPECT_EQ(noticeText(), "设置成功");
        // The set road is modal, so one dismiss closes both entries before the next case.
        root->dismissViewControllerAnimated(false);
        settle(3);
    }
}

// Focus is checked right after presentViewController and before settle, so the field must already
// be first responder while the screen is still sliding in; after hideKeyboard, a tap on the boxes
// brings focus back.
TEST_F(TradePasswordTest, TheKeyboardComesAsTheScreenStartsToAppear) {
    first = std::make_shared<MVSetPasswordController>();
    root->presentViewController(std::make_shared<kit::NavigationController>(first), true);
    EXPECT_TRUE(first->passwordField()->isFirstResponder());
    settle();
    EXPECT_TRUE(first->passwordField()->isFirstResponder());
    first->hideKeyboard();
    EXPECT_FALSE(first->passwordField()->isFirstResponder());
    driver->tap("#passwordBoxes");
    EXPECT_TRUE(first->passwordField()->isFirstResponder());
}

// The password and its confirmation typed straight through, a key every
// 150 ms from the click that opened the first entry, are all taken: each
// screen takes the keys as it starts to slide in, none is lost, none doubled.
TEST_F(TradePasswordTest, ThePasswordAndItsConfirmationTypedStraightThroughAreSet) {
    // Both roads run through an opener button, so the first entry is created by a real tap, as in
    // the app.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "set");
        const char* path = reset ? "user/update_password" : "user/set_password";
        server->route("POST", path, StubReply::json({{"success", true}, {"message", "设置成功"}}));
        auto opener = std::make_shared<kit::Button>(kit::Rect(20, 200, 200, 44));
        opener->setTitle("交易密码");
        // `first` is assigned inside the action, so the fixture still sees the controller the tap
        // created.
        opener->addAction(kit::ControlEventTouchUpInside, [this, reset](kit::Control&) {
            first = std::make_shared<MVSetPasswordController>();
            first->setIsResetPassword(reset);
            if (reset) {
                root->navigationController()->pushViewController(first, true);
            } else {
                root->presentViewController(std::make_shared<kit::NavigationController>(first), true);
            }
        });
        root->view()->addSubview(opener);
        driver->tap("交易密码");
        // Twelve digits: six for the first entry and six for the confirmation, with no pause for
        // the confirmation's transition.
        const std::string typed = "135790135790";
        for (std::size_t i = 0; i < typed.size(); ++i) {
            // 150 ms of driver time passes before each key; a false return from type stops the
            // case and names the 1-based digit.
            driver->advance(0.15);
            ASSERT_TRUE(kit::textinput::type(typed.substr(i, 1))) << "digit " << i + 1;
            driver->settle();
        }
        auto ensure = confirmation();
        ASSERT_TRUE(ensure);
        // Exactly "135790" on the confirmation shows six digits reached each screen, none lost and
        // none doubled.
        EXPECT_EQ(ensure->password().value_or(""), "135790");
        driver->tap(reset ? "确认修改" : "完成");
        settle();
        EXPECT_EQ(server->lastRequest()->param("password"), "135790");
        EXPECT_EQ(noticeText(), "设置成功");
        opener->removeFromSuperview();
        // Cleanup covers both roads: the set road left a presented stack, the reset road a pushed
        // one.
        if (root->presentedViewController()) root->dismissViewControllerAnimated(false);
        root->navigationController()->popToRootViewControllerAnimated(false);
        // The log is cleared so the next pass's lastRequest and counts are its own.
        server->clearLog();
        settle(3);
    }
}

// "12abcd" being composed fills no box and does not move on to the
// confirmation; committed, it is refused whole and told, not taken as 12.
TEST_F(TradePasswordTest, AComposedWordNeitherCountsNorIsTakenWhenCommitted) {
    openResetRoad();
    // Composed text is marked but uncommitted; the screen must stay on the first entry with no box
    // filled.
    driver->compose("12abcd");
    settle();
    EXPECT_EQ(driver->topViewController(), first);
    EXPECT_EQ(first->selectedCount(), 0);
    EXPECT_EQ(marked(first->buttons()), 0);
    // Once committed, the letters make the whole word refused: notice shown, count zero, field
    // emptied.
    driver->commit();
    EXPECT_EQ(noticeText(), FieldPaste::kInputNotTakenNotice);
    EXPECT_EQ(first->selectedCount(), 0);
    EXPECT_EQ(first->passwordField()->text(), "");
    // The same field still takes a normal entry afterward and hands it on whole.
    driver->type("123456");
    settle();
    ASSERT_TRUE(confirmation());
    EXPECT_EQ(confirmation()->prePassword(), "123456");
}

TEST_F(TradePasswordTest, ClearedBoxesNeverHideDigitsStillInTheField) {
    // Left by going back from the confirmation, or by a background tap with five digits.
    for (bool viaBack : {true, false}) {
        SCOPED_TRACE(viaBack);
        openSetRoad();
        if (viaBack) {
            driver->type("123456");
            settle();
            driver->back();
            settle();
        } else {
            driver->type("12345");
            // A tap on the background at (160, 450) drops focus; tapping the boxes brings it back
            // with the five digits gone.
            driver->tapAt({160, 450});
            EXPECT_FALSE(first->passwordField()->isFirstResponder());
            driver->tap("#passwordBoxes");
        }
        ASSERT_EQ(driver->topViewController(), first);
        EXPECT_EQ(marked(first->buttons()), 0);
        EXPECT_EQ(first->passwordField()->text(), "");
        driver->type("7");
        EXPECT_EQ(first->selectedCount(), 1);
        settle();
        EXPECT_EQ(driver->topViewController(), first);
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TradePasswordTest, EveryLoadOfTheFirstEntryAsksTheAccountToReload) {
    openSetRoad();
    // The first load counts 1; leaving through the exit alert and opening a new controller must
    // count 2.
    EXPECT_EQ(refreshAccountCount, 1);
    driver->back();
    settle();
    driver->tap("退出");
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    openSetRoad();
    EXPECT_EQ(refreshAccountCount, 2);
}

TEST_F(TradePasswordTest, TheExitAlertCancelsOrLeaves) {
    // The set road's stack is modal; the reset road runs in the personal data's own stack.
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "set");
        if (reset) {
            openResetRoad();
        } else {
            openSetRoad();
        }
        driver->back();
        settle();
        driver->expect("是否放弃本次操作");
        driver->tap("取消");
        settle();
        EXPECT_EQ(driver->topViewController(), first);
        driver->back();
        settle();
        driver->tap("退出");
        settle();
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(driver->topViewController(), root);
    }
}

// --- confirmation -------------------------------------------------------------------------------

TEST_F(TradePasswordTest, AnEntryThatDiffersIsRefusedWithoutARequest) {
    // A mismatch comes either from a different last digit or from one backspace that leaves five
    // digits.
    struct Case {
        const char* second;
        int backspaces;  // after the second entry is complete
    };
    const std::vector<Case> cases = {{"123457", 0}, {"123456", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        openSetRoad();
        enterTwice("123456", c.second);
        for (int i = 0; i < c.backspaces; ++i) {
            confirmation()->showKeyboard();
            driver->backspace();
        }
        // The finish button stays visible on a mismatch, so the tap reaches the comparison.
        EXPECT_TRUE(!confirmation()->finishButton()->isHidden());
        driver->tap("#finishButton");
        settle(0);
        EXPECT_EQ(noticeText(), "两次密码输入不一致，请重新输入");
        // No request is sent and the confirmation stays on top for another try.
        EXPECT_EQ(requestsTo("POST", "user/set_password"), 0u);
        EXPECT_TRUE(confirmation());
        root->dismissViewControllerAnimated(false);
        settle();
    }
}

TEST_F(TradePasswordTest, TheSetRoadClosesItsStackOnlyWhenThePasswordIsTaken) {
    // Rows: a success with an empty message still shows the default success notice; a refusal
    // keeps the modal stack and shows the server's message once.
    struct Case {
        kit::Json reply;
        bool closed;
        const char* notice;  // one notice, even when the reply carries the same words
    };
    const std::vector<Case> cases = {
        {{{"success", true}, {"message", "设置成功"}}, true, "设置成功"},
        {{{"success", true}, {"message", ""}}, true, "设置成功"},
        {{{"success", false}, {"message", "交易密码已设置"}}, false, "交易密码已设置"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        server->route("POST", "user/set_password", StubReply::json(c.reply));
        openSetRoad();
        enterTwice("123456", "123456");
        auto ensure = confirmation();
        driver->tap("完成");
        settle();
        EXPECT_EQ(server->lastRequest()->param("password"), "123456");
        EXPECT_EQ(root->presentedViewController() == nullptr, c.closed);
        EXPECT_EQ(noticeText(), c.notice);
        // Sent once and forgotten, whatever the answer.
        EXPECT_EQ(ensure->prePassword(), "");
        EXPECT_FALSE(ensure->password());
        EXPECT_EQ(ensure->passwordField()->text(), "");
        // One refresh per case, from the first entry's load; zeroed below because each case opens
        // a new first entry.
        EXPECT_EQ(refreshAccountCount, 1);
        root->dismissViewControllerAnimated(false);
        settle(3);
        refreshAccountCount = 0;
    }
}

// A refused or failed attempt leaves no dead end: back on the first entry, empty,
// and the same six digits twice are taken the second time.
TEST_F(TradePasswordTest, AfterARefusalOrFailureBothEntriesAreTakenAgain) {
    // Set and reset roads, each with a server refusal and a dropped reply; a dropped reply shows
    // the load-failed notice instead of a server message.
    struct Case {
        bool reset;
        StubReply first;
        const char* notice;
    };
    const std::vector<Case> cases = {
        {false, StubReply::json({{"success", false}, {"message", "稍后再试"}}), "稍后再试"},
        {true, StubReply::json({{"success", false}, {"message", "稍后再试"}}), "稍后再试"},
        {false, StubReply::dropped(), "加载失败"},
        {true, StubReply::dropped(), "加载失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reset ? "reset " : "set ") + c.notice);
        const char* path = c.reset ? "user/update_password" : "user/set_password";
        server->route("POST", path, c.first);
        if (c.reset) openResetRoad(); else openSetRoad();
        enterTwice("246810", "246810");
        driver->tap(c.reset ? "确认修改" : "完成");
        settle();
        EXPECT_EQ(noticeText(), c.notice);
        // After the refusal or failure the first entry, not the confirmation, is on top with no
        // boxes filled.
        ASSERT_EQ(driver->topViewController(), first);
        EXPECT_EQ(first->selectedCount(), 0);

        // Rerouted to a success, so the same digits entered twice must now be taken.
        server->route("POST", path, StubReply::json({{"success", true}, {"message", ""}}));
        enterTwice("246810", "246810");
        driver->tap(c.reset ? "确认修改" : "完成");
        settle();
        // Two requests: both attempts reached the server.
        EXPECT_EQ(requestsTo("POST", path), 2u);
        EXPECT_EQ(noticeText(), "设置成功");
        // The reset road ends back at the root in its stack; the set road ends with its modal
        // stack closed.
        if (c.reset) {
            EXPECT_EQ(driver->topViewController(), root);
        } else {
            EXPECT_EQ(root->presentedViewController(), nullptr);
        }
        server->clearLog();
        settle(3);
    }
}

TEST_F(TradePasswordTest, TheResetRoadReturnsToTheRootWithTheAccountReloaded) {
    server->route("POST", "user/update_password", StubReply::json({{"success", true}, {"message", "设置成功"}}));
    openResetRoad();
    driver->expect("重置密码");
    driver->type("654321");
    settle();
    driver->expect("确认重置密码");
    driver->type("654321");
    driver->tap("确认修改");
    settle();
    EXPECT_EQ(requestsTo("POST", "user/update_password"), 1u);
    EXPECT_EQ(driver->topViewController(), root);
    EXPECT_EQ(noticeText(), "设置成功");
    // Two refreshes: one from the first entry's load, one more by the time the root is back on
    // top.
    EXPECT_EQ(refreshAccountCount, 2);
}

TEST_F(TradePasswordTest, NoDigitReachesTheScreenDump) {
    server->route("POST", "user/set_password", StubReply::json({{"success", false}, {"message", "稍后再试"}}));
    openSetRoad();
    enterTwice("482915", "482915");
    // The digits must be absent from the dump after both entries and after a refused request,
    // while the request itself still carries them.
    EXPECT_EQ(driver->dump().find("482915"), std::string::npos);
    driver->tap("完成");
    settle();
    EXPECT_EQ(server->lastRequest()->param("password"), "482915");
    EXPECT_EQ(driver->dump().find("482915"), std::string::npos);
}

}  // namespace
