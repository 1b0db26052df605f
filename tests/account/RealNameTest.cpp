/*
 * Tests the real-name account-opening screen through the AccountFixture harness. Each test signs
 * in, presents MVCreatAccountController in its own navigation stack on root, and drives the name
 * and number fields with the driver. It then checks the on-screen notice, the fields' text and the
 * requests the stub server received. Loops call open and close around each case, so every case
 * starts on a fresh screen with no notice or text carried over. Server routes are set before
 * submit, and submit settles after its tap, so the reply is handled before it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/MVCreatAccountController.h"
#include "account/MVUserModel.h"
#include "AccountFixture.h"
#include "app/FieldPaste.h"
#include "app/MVIconCell.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/NavigationController.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVRechargeController.h"

namespace {

using standin::StubReply;

// An eighteen-character number that passes the screen's checks in these tests. It is also the
// exact text the number field keeps when a nineteenth key is typed.
constexpr const char* kIdentity = "11010519900307123X";

class RealNameTest : public AccountFixture {
protected:
    // Kept so assertions can reach the screen's fields after it is wrapped in a navigation
    // controller.
    std::shared_ptr<MVCreatAccountController> screen;

    void SetUp() override {
        AccountFixture::SetUp();
        // Every test here starts signed in.
        world->signIn();
    }
    void TearDown() override {
        // Dropped first, while the fixture's world still exists.
        screen.reset();
        AccountFixture::TearDown();
    }

    // Always in a modal stack of its own.
    void open() {
        screen = std::make_shared<MVCreatAccountController>();
        root->presentViewController(std::make_shared<kit::NavigationController>(screen), true);
        // Lets the presentation finish so the fields exist before anything is typed into them.
        settle();
    }
    void close() {
        root->dismissViewControllerAnimated(false);
        // Waits longer than open does, so the dismissal is complete before the next case presents
        // another stack.
        settle(3);
    }
    void fill(const std::string& name, const std::string& identity) {
        typeInto("#nameField", name);
        typeInto("#IDField", identity);
    }
    // Taps the button by its title. Because it settles afterwards, a check notice or server reply
    // is already shown when this returns.
    void submit(const std::string& name, const std::string& identity) {
        fill(name, identity);
        driver->tap("下一步");
        settle();
    }
};

TEST_F(RealNameTest, TheNameAndNumberRowsHaveTheirDrawnIcons) {
    open();
    // Exactly two icon rows are expected. The image name is printed on failure to show which row
    // fell back to a placeholder.
    const auto rows = driver->findClass("MVIconCell");
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& view : rows) {
        auto row = std::dynamic_pointer_cast<MVIconCell>(view);
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->imageView()->image()->isPlaceholder()) << row->imageView()->image()->name();
    }
}

// --- typing ---------------------------------------------------------------------------------------

// Ten characters of name and eighteen of number: a name composed past ten
// is refused whole when committed (and told), never cut to another name; a
// nineteenth key goes nowhere.
TEST_F(RealNameTest, FieldsTakeTheirLengthsAndNeverCut) {
    open();
    driver->tap("#nameField");
    driver->compose("欧阳一二三四五六七八九");
    EXPECT_EQ(screen->nameField()->text(), "欧阳一二三四五六七八九");
    // Composing shows all eleven characters. Only commit applies the ten-character limit, and it
    // clears the field and raises the notice rather than keeping the first ten.
    driver->commit();
    EXPECT_EQ(screen->nameField()->text(), "");
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    driver->compose("欧阳一二三四五六七八");
    driver->commit();
    EXPECT_EQ(screen->nameField()->text(), "欧阳一二三四五六七八");
    driver->tap("#IDField");
    // Nineteen keys are typed and the first eighteen are kept, which equal kIdentity.
    driver->type("11010519900307123X9");
    EXPECT_EQ(screen->IDField()->text(), kIdentity);
}

// Blanks are left out of a pasted number, as the phone and card fields leave
// them; what is longer than eighteen without them is refused whole and told.
// A pasted name loses the blanks around it, so the name rule takes it.
TEST_F(RealNameTest, APasteLosesItsBlanksAndIsNeverCut) {
    struct Case {
        const char* field;
        std::string pasted;
        const char* kept;
        // noticeText is compared to this directly, so an empty string means no notice was raised.
        const char* notice;  // "" for none
    };
    // The second case is longer than eighteen even with blanks dropped: eighteen characters plus
    // an escaped character and two digits. The third case adds a five-character label to the
    // eighteen, and it is refused whole rather than filtered down to digits. The last name case
    // trims to nothing and gets the not-taken notice instead of the too-long one.
    const Case cases[] = {
        {"#IDField", "110105 19900307\t123X", kIdentity, ""},
        {"#IDField", "110105 19900307\t123X\xE3\x80\x80" "99", "", FieldPaste::kInputTooLongNotice},
        {"#IDField", std::string("身份证号：") + kIdentity, "", FieldPaste::kInputTooLongNotice},
        {"#nameField", " 张三\n", "张三", ""},
        {"#nameField", "\xE3\x80\x80欧阳娜娜 ", "欧阳娜娜", ""},
        {"#nameField", " \n", "", FieldPaste::kInputNotTakenNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        open();
        driver->tap(c.field);
        kit::Pasteboard::general().setString(c.pasted);
        driver->key("paste");
        // Picks the pasted-into field by comparing the selector string.
        const auto& field = std::string(c.field) == "#IDField" ? screen->IDField() : screen->nameField();
        EXPECT_EQ(field->text(), c.kept);
        EXPECT_EQ(noticeText(), c.notice);
        close();
    }
    // Cleared so the pasted text cannot reach later tests.
    kit::Pasteboard::general().clear();

    // The trimmed name passes the name rule and goes as pasted.
    server->route("POST", "user/set_real_name", StubReply::json({{"success", false}, {"message", "稍后再试"}}));
    open();
    driver->tap("#nameField");
    kit::Pasteboard::general().setString(std::string(" 张三\n"));
    driver->key("paste");
    kit::Pasteboard::general().clear();
    typeInto("#IDField", kIdentity);
    driver->tap("下一步");
    settle();
    // One request shows the trimmed name passed every local check.
    ASSERT_EQ(requestsTo("POST", "user/set_real_name"), 1u);
    EXPECT_EQ(server->lastRequest()->param("realName"), "张三");
}

// --- checks ---------------------------------------------------------------------------------------

TEST_F(RealNameTest, NameAndNumberAreCheckedInOrderBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* identity;
        const char* notice;
    };
    // The checks run in this order: name present, number present, name rule, then number rule. The
    // blank-only name counts as empty. The third case shows an empty number is reported before a
    // one-character name is judged. The number cases fail on length (sixteen characters), on a
    // final Y, and on an inner blank.
    const std::vector<Case> cases = {
        {"", "", "请输入姓名"},
        {"  ", kIdentity, "请输入姓名"},
        {"张", "", "请输入身份证号"},  // before the name rule
        {"张", kIdentity, "请输入正确的姓名"},
        {"张a", kIdentity, "请输入正确的姓名"},
        {"张 三", kIdentity, "请输入正确的姓名"},
        {"Zhang", kIdentity, "请输入正确的姓名"},
        {"张三", "1101051990030712", "身份证格式不正确，请重新输入"},
        {"张三", "11010519900307123Y", "身份证格式不正确，请重新输入"},
        {"张三", "11010519900307 23X", "身份证格式不正确，请重新输入"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.identity);
        open();
        submit(c.name, c.identity);
        EXPECT_EQ(noticeText(), c.notice);
        // Every failing case stops before any request is made.
        EXPECT_EQ(requestsTo("POST", "user/set_real_name"), 0u);
        close();
    }
}

// Fifteen digits, eighteen digits, and eighteen ending in upper or lower x are all accepted.
// idCard carries each exactly as typed, so lower-case x is not upper-cased.
TEST_F(RealNameTest, NumbersOfEachAcceptedShapeAreSentAsTyped) {
    server->route("POST", "user/set_real_name", StubReply::json({{"success", false}, {"message", "稍后再试"}}));
    for (const char* identity : {"110105900307123", "110105199003071234", "11010519900307123X", "11010519900307123x"}) {
        SCOPED_TRACE(identity);
        open();
        submit("欧阳娜娜", identity);
        EXPECT_EQ(server->lastRequest()->param("realName"), "欧阳娜娜");
        EXPECT_EQ(server->lastRequest()->param("idCard"), identity);
        close();
    }
}

// --- the reply ------------------------------------------------------------------------------------

TEST_F(RealNameTest, ARefusedReplyRoutesNothingAndKeepsWhatWasTyped) {
    // next_step comes with success false. The refusal must ignore it: no screen is pushed or
    // presented, the fields keep their text, and no user name is saved.
    server->route("POST", "user/set_real_name",
                  StubReply::json({{"success", false}, {"message", "该身份证号码已开户"}, {"next_step", 5}}));
    open();
    submit("张三", kIdentity);
    EXPECT_EQ(noticeText(), "该身份证号码已开户");
    EXPECT_EQ(driver->topViewController(), screen);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(screen->nameField()->text(), "张三");
    EXPECT_EQ(screen->IDField()->text(), kIdentity);
    EXPECT_EQ(MVUserModel::savedUser().name, "");
}

TEST_F(RealNameTest, AnAcceptedReplyGoesOnInTheSameStack) {
    struct Case {
        int nextStep;
        const char* shown;  // the screen on top after the reply
    };
    // Step 4 gives another real-name screen on top, and EXPECT_NE below requires it to be a
    // different object from the first.
    const std::vector<Case> cases = {
        {1, "MVPhoneVerificationController"},
        {3, "MVSetPasswordController"},
        {4, "MVCreatAccountController"},
        {5, "MVBindingCardController"},
        {6, "MVRechargeController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextStep);
        server->route("POST", "user/set_real_name",
                      StubReply::json({{"success", true},
                                       {"message", "开户成功"},
                                       {"next_step", c.nextStep},
                                       {"data", {{"name", "张三"}, {"notice", "请绑定本人名下的银行卡"}}}}));
        // Routed in every case so the recharge case has a reply to receive.
        server->route("GET", "trade/recharge", StubReply::json({{"success", true}, {"data", kit::Json::object()}}));
        open();
        submit("张三", kIdentity);
        auto top = driver->topViewController();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->className(), c.shown);
        EXPECT_NE(top, screen);
        EXPECT_EQ(MVUserModel::savedUser().name, "张三");
        // The account is open: the number is no longer held.
        EXPECT_EQ(screen->IDField()->text(), "");
        // For the card and recharge steps, the top screen must be the very object the real-name
        // screen exposes. The card screen carries the reply's data.notice text.
        if (auto card = std::dynamic_pointer_cast<MVBindingCardController>(top)) {
            EXPECT_EQ(card, screen->bindingCardController());
            EXPECT_EQ(card->noticeString(), "请绑定本人名下的银行卡");
        }
        if (auto recharge = std::dynamic_pointer_cast<MVRechargeController>(top)) {
            EXPECT_EQ(recharge, screen->rechargeController());
        }
        // Dismisses what the real-name screen presented before close dismisses the root's modal.
        screen->dismissViewControllerAnimated(false);
        close();
    }
}

// The further screen's close item must leave root presenting nothing, not just return to the first
// real-name screen.
TEST_F(RealNameTest, TheCloseItemOfAFurtherRealNameScreenClosesTheWholeStack) {
    server->route("POST", "user/set_real_name",
                  StubReply::json({{"success", true}, {"next_step", 4}, {"data", {{"name", "张三"}}}}));
    open();
    submit("张三", kIdentity);
    auto further = std::dynamic_pointer_cast<MVCreatAccountController>(driver->topViewController());
    ASSERT_TRUE(further);
    ASSERT_NE(further, screen);
    // Confirms the further screen is showing before its close item is tapped.
    driver->expect("开通资金托管账户");
    driver->tapView(*further->rightNavBtn());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
