#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/MVModifyNicknameController.h"
#include "account/MVRegisterFinishController.h"
#include "account/MVUserModel.h"
#include "AccountFixture.h"
#include "app/FieldPaste.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Values.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"

namespace {

using standin::StubReply;

// The personal-data screen's part: it takes the new nickname back.
class NicknameOwner : public MVModifyNicknameControllerDelegate {
public:
    std::vector<std::string> received;
    void modifyNickname(const std::string& nickname) override { received.push_back(nickname); }
};

class NicknameTest : public AccountFixture {
protected:
    std::shared_ptr<MVModifyNicknameController> screen;
    std::shared_ptr<NicknameOwner> owner = std::make_shared<NicknameOwner>();

    void SetUp() override {
        AccountFixture::SetUp();
        world->signIn();
    }
    void TearDown() override {
        screen.reset();
        AccountFixture::TearDown();
    }

    // Edit mode: pushed on the root's stack with the owner as delegate.
    void openEdit(const std::string& preset = "") {
        screen = std::make_shared<MVModifyNicknameController>();
        screen->setNickname(preset);
        screen->setDelegate(owner);
        root->navigationController()->pushViewController(screen, true);
        settle();
    }
    // Chain mode, the first screen of its own modal stack.
    void openChain() {
        screen = std::make_shared<MVModifyNicknameController>();
        screen->setIsSetNickname(true);
        screen->setIsFirstShow(true);
        root->presentViewController(std::make_shared<kit::NavigationController>(screen), true);
        settle();
    }
    // Opens the screen in one mode and saves `nick` with the service's answer.
    void saveIn(bool chain, const std::string& nick) {
        owner->received.clear();
        if (chain) {
            openChain();
        } else {
            openEdit();
        }
        driver->type(nick);
        driver->tap("保存设置");
        settle();
    }
};

// --- typing ---------------------------------------------------------------------------------------

// Ten characters: an eleventh key goes nowhere, and a word that would pass
// ten once committed is refused whole; both are told, never cut to fit;
// while a word is being composed nothing is refused.
TEST_F(NicknameTest, TheNameTakesTenAndAWordThatWouldPassItIsRefusedWhole) {
    struct Case {
        const char* typed;
        const char* composing;  // "" for none
        const char* whileComposing;
        const char* afterCommit;
        const char* notice;  // "" for none
    };
    const std::vector<Case> cases = {
        {"abcdefghijkl", "", "abcdefghij", "abcdefghij", FieldPaste::kInputTooLongNotice},
        {"一二三四五六七八", "九十十一", "一二三四五六七八九十十一", "一二三四五六七八", FieldPaste::kInputTooLongNotice},
        {"一二三", "四五", "一二三四五", "一二三四五", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openEdit();
        driver->type(c.typed);
        if (*c.composing) driver->compose(c.composing);
        EXPECT_EQ(screen->nameField()->text(), c.whileComposing);
        if (*c.composing) driver->commit();
        EXPECT_EQ(screen->nameField()->text(), c.afterCommit);
        EXPECT_EQ(noticeText(), c.notice);
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

// A name selected whole and replaced by a word too long is no name lost: the
// word is refused and told, and the name stays, selected, for the next key.
TEST_F(NicknameTest, ARefusedWordOverTheWholeNameLeavesIt) {
    openEdit("老王");
    driver->key("select-all");
    driver->compose("一二三四五六七八九十一");
    driver->commit();
    EXPECT_EQ(screen->nameField()->text(), "老王");
    EXPECT_EQ(screen->nameField()->selectedRange(), (kit::TextRange{0, 2}));
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    driver->type("小明");
    EXPECT_EQ(screen->nameField()->text(), "小明");
}

// --- save -----------------------------------------------------------------------------------------

// The save button wakes at the first keystroke, so a preset name too long
// to save is always cut by then.
TEST_F(NicknameTest, AnEmptyNameIsRefusedBeforeSending) {
    struct Case {
        const char* typed;
        int backspaces;
    };
    const std::vector<Case> cases = {{"a", 1}, {"   ", 0}, {" \n", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openEdit();
        driver->expect("修改昵称");
        driver->type(c.typed);
        for (int i = 0; i < c.backspaces; ++i) driver->backspace();
        driver->tap("保存设置");
        settle(0);
        EXPECT_EQ(noticeText(), "请输入昵称");
        EXPECT_EQ(requestsTo("POST", "user/set_nick"), 0u);
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

// Enter is "保存设置" once that button is awake, and nothing while it sleeps.
TEST_F(NicknameTest, EnterSavesOnceTheButtonIsAwake) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    openEdit("老王");
    driver->pressReturn();
    settle();
    EXPECT_EQ(requestsTo("POST", "user/set_nick"), 0u);
    driver->type("子");
    driver->pressReturn();
    settle();
    EXPECT_EQ(requestsTo("POST", "user/set_nick"), 1u);
    EXPECT_EQ(server->lastRequest()->formValue("nick"), "老王子");
    EXPECT_EQ(owner->received, std::vector<std::string>{"老王子"});
}

// Nothing is ever cut from a nickname: an overlong preset loses only what is
// deleted, and a key or a paste at the start of a full one goes nowhere (the
// paste is told), so what is saved is the nickname as it stands.
TEST_F(NicknameTest, NoEditCutsTheNickname) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    openEdit("一二三四五六七八九十一二三四五六七八九十一二三四五");
    driver->expect("一二三四五六七八九十一二三四五六七八九十一二三四五");
    driver->backspace();
    EXPECT_EQ(screen->nameField()->text(), "一二三四五六七八九十一二三四五六七八九十一二三四");
    root->navigationController()->popToRootViewControllerAnimated(false);
    settle();

    openEdit("一二三四五六七八九十");
    driver->key("home");
    driver->type("零");
    EXPECT_EQ(screen->nameField()->text(), "一二三四五六七八九十");
    kit::Pasteboard::general().setString(std::string("零"));
    driver->key("paste");
    EXPECT_EQ(screen->nameField()->text(), "一二三四五六七八九十");
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    kit::Pasteboard::general().clear();
    driver->key("end");
    driver->backspace();
    driver->type("拾");
    driver->tap("保存设置");
    settle();
    EXPECT_EQ(server->lastRequest()->formValue("nick"), "一二三四五六七八九拾");
}

// A line break pasted into the name parts its words as a blank, counted in
// the ten ("hello world" is eleven: refused whole and told).
TEST_F(NicknameTest, ALineBreakPastedIsABlank) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    openEdit();
    kit::Pasteboard::general().setString(std::string("hello\nworld"));
    driver->key("paste");
    EXPECT_EQ(screen->nameField()->text(), "");
    EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    kit::Pasteboard::general().setString(std::string("hi\nthere\n"));
    driver->key("paste");
    EXPECT_EQ(screen->nameField()->text(), "hi there");
    kit::Pasteboard::general().clear();
    driver->tap("保存设置");
    settle();
    EXPECT_EQ(server->lastRequest()->formValue("nick"), "hi there");
}

// The press that saves a name reads it once the word still being composed
// has ended through the field's rules, on both screens where a name is
// given: a click ends it at once, Enter ends it and presses on the next.
// A word that would pass ten characters is refused and told, and that is
// all the press does: nothing is sent until the next press, which sends the
// name as it stood, never the eleven characters.
TEST_F(NicknameTest, TheSaveReadsTheNameOnceItsWordHasEnded) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}}));
    struct Screen {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> make;
        const char* field;
        const char* button;
    };
    const std::vector<Screen> screens = {
        {"修改昵称", [] { return std::make_shared<MVModifyNicknameController>(); }, "#nameField", "保存设置"},
        {"注册完成", [] { return std::make_shared<MVRegisterFinishController>(); }, "#nickField", "开始Marvolt"},
    };
    struct Word {
        const char* composed;
        const char* sent;
        const char* refusal;  // "" for none
    };
    const std::vector<Word> words = {
        {"张三", "abcdefgh张三", ""},
        {"张三丰", "abcdefgh", "tooLong"},
    };
    for (const auto& s : screens) {
        for (const bool enter : {false, true}) {
            for (const auto& w : words) {
                SCOPED_TRACE(std::string(s.name) + (enter ? ", Enter, " : ", a click, ") + w.composed);
                world->server.clearLog();
                root->navigationController()->pushViewController(s.make(), true);
                settle();
                driver->tap(s.field);
                driver->type("abcdefgh");
                driver->compose(w.composed);
                settle(kit::Keyboard::kAnimationDuration);
                std::vector<std::string> refusals;
                const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, nullptr,
                                               [&refusals](const kit::Notification& n) {
                                                   refusals.push_back(kit::textOfValue(kit::valueForKey(n.userInfo, "refusal")));
                                               });
                const auto press = [&] {
                    if (enter) driver->pressReturn();
                    else driver->tap(s.button);
                };
                press();
                EXPECT_EQ(refusals, *w.refusal ? std::vector<std::string>{w.refusal} : std::vector<std::string>{});
                if (enter || *w.refusal) {
                    settle(0);
                    EXPECT_EQ(requestsTo("POST", "user/set_nick"), 0u);
                    // The refusal is seen, alone.
                    if (*w.refusal) EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
                    press();
                }
                settle();
                ASSERT_EQ(requestsTo("POST", "user/set_nick"), 1u);
                EXPECT_EQ(server->lastRequest()->formValue("nick"), w.sent);
                root->dismissViewControllerAnimated(false);
                root->navigationController()->popToRootViewControllerAnimated(false);
                settle(3);
            }
        }
    }
}

TEST_F(NicknameTest, TheChainEndsAtTheFirstNicknameAndAnEditGoesBackToItsOwner) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}, {"message", ""}}));
    for (bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "chain" : "edit");
        refreshHomeCount = 0;
        saveIn(chain, "小明");
        EXPECT_EQ(server->lastRequest()->param("nick"), "小明");
        EXPECT_EQ(MVUserModel::savedUser().nick, "小明");
        EXPECT_EQ(refreshHomeCount, chain ? 1 : 0);
        EXPECT_EQ(owner->received, chain ? std::vector<std::string>{} : std::vector<std::string>{"小明"});
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(driver->topViewController(), root);
    }
}

TEST_F(NicknameTest, ChainModeClosesTheWholeStackAlsoFromAPushedScreen) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", true}, {"message", ""}}));
    auto below = std::make_shared<ZTBaseController>();
    auto nav = std::make_shared<kit::NavigationController>(below);
    root->presentViewController(nav, true);
    settle();
    screen = std::make_shared<MVModifyNicknameController>();
    nav->pushViewController(screen, true);
    // The chain chooses the mode after the push.
    screen->setIsSetNickname(true);
    settle();
    driver->expect("设置昵称");
    driver->type("小红");
    driver->tap("保存设置");
    settle();
    EXPECT_EQ(refreshHomeCount, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(NicknameTest, ARefusedSaveLeavesTheScreenAsItWas) {
    server->route("POST", "user/set_nick", StubReply::json({{"success", false}, {"message", "昵称已被使用"}}));
    for (bool chain : {true, false}) {
        SCOPED_TRACE(chain ? "chain" : "edit");
        saveIn(chain, "小明");
        EXPECT_EQ(noticeText(), "昵称已被使用");
        EXPECT_EQ(driver->topViewController(), screen);
        EXPECT_EQ(refreshHomeCount, 0);
        EXPECT_TRUE(owner->received.empty());
        root->dismissViewControllerAnimated(false);
        root->navigationController()->popToRootViewControllerAnimated(false);
        settle(3);
    }
}

TEST_F(NicknameTest, TheBarItemFollowsHowTheScreenWasOpened) {
    openChain();
    driver->expect("设置昵称");
    EXPECT_FALSE(screen->navigationItem()->leftBarButtonItem());
    driver->tapView(*screen->rightNavBtn());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    openEdit();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    driver->back();
    settle();
    EXPECT_EQ(driver->topViewController(), root);
}

}  // namespace
