// The forms' fields keep what is typed and pasted, or refuse it with a word:
// each kind of field on its own screen, against the demo service, as a
// desktop user edits it (select and retype, paste at the caret, paste what
// does not fit).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/MVCheckCellController.h"
#include "account/MVCreatAccountController.h"
#include "account/MVModifyNicknameController.h"
#include "account/MVPhoneVerificationController.h"
#include "account/MVSetPasswordController.h"
#include "app/FieldPaste.h"
#include "app/NumberField.h"
#include "financing/MVSpeedCapitalController.h"
#include "financing/MVSuperLeverController.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/ui/TextField.h"
#include "standin/DemoUsers.h"
#include "support/AppWorld.h"
#include "trading/MVBuyAndSellController.h"
#include "wallet/MVBindingCardController.h"
#include "wallet/MVConformPaymentController.h"
#include "wallet/MVEnchashmentController.h"
#include "wallet/MVRechargeController.h"

namespace {

constexpr const char* kCell = "13600002222";
constexpr const char* kToken = "tok-fields";

class FormFieldsTest : public apptest::AppTest {
protected:
    FormFieldsTest() : AppTest({.demoService = true}) {}

    void SetUp() override {
        defaults().set("networkStatus", true);
        world->addCompleteDemoUser(kCell, kToken, "246810", "135790");
        auto account = world->demo->account(kToken);
        account.availableMoney = "8000.00";
        world->demo->addAccount(account);
        world->signIn(kToken, kCell);
    }
    void TearDown() override { kit::Pasteboard::general().clear(); }

    kit::Driver& driver() { return world->driver(); }
    // The screen alone in a navigation stack, settled.
    void open(std::shared_ptr<kit::ViewController> screen) {
        world->show(std::move(screen));
        settle();
    }
    std::shared_ptr<kit::TextField> field(const std::string& query) {
        return std::dynamic_pointer_cast<kit::TextField>(driver().find(query));
    }
    // A click on the field, with no keyboard up to land on instead.
    void focus(const std::string& query) {
        kit::View::resignCurrentFirstResponder();
        settle(0.5);
        driver().tap(query);
    }
    // The field holding `text` alone, typed, whatever the form put there first.
    void start(const std::string& query, const std::string& text) {
        focus(query);
        driver().key("select-all");
        driver().key("backspace");
        driver().type(text);
    }
    void paste(const std::string& text) {
        kit::Pasteboard::general().setString(text);
        driver().key("paste");
    }
    // How an edit comes into the field being edited.
    enum How { Type, Commit, Escape, Paste };
    void enter(How how, const std::string& input) {
        switch (how) {
            case Type: driver().type(input); break;
            case Commit:
                driver().compose(input);
                driver().commit();
                break;
            case Escape:
                driver().compose(input);
                driver().key("escape");
                break;
            case Paste: paste(input); break;
        }
    }
    // Where a double click lands on the field's text.
    static kit::Point onTheText(const kit::TextField& f) {
        const kit::Rect r = f.editingRectForBounds(f.bounds());
        const double w = f.font().widthOfText(f.text());
        double x = r.x() + w / 2;
        if (f.textAlignment() == kit::TextAlignment::Right) x = r.maxX() - 2 - w / 2;
        if (f.textAlignment() == kit::TextAlignment::Center) x = r.midX();
        return f.convertPointTo({x, r.midY()}, nullptr);
    }
};

// One kind of number field on its own screen.
struct NumberKind {
    const char* name;
    std::function<std::shared_ptr<kit::ViewController>()> screen;
    const char* field;
};

std::vector<NumberKind> numberKinds() {
    const auto buying = [] {
        auto entry = std::make_shared<MVBuyAndSellController>();
        entry->setIsBuyType(true);
        MVFryPageStocksModel stock;
        stock.stockCode = "600000";
        stock.stockName = "浦发银行";
        entry->setFryPageStocksModel(stock);
        return entry;
    };
    return {
        {"withdrawal", [] { return std::make_shared<MVEnchashmentController>(); }, "#amountField"},
        {"recharge", [] { return std::make_shared<MVRechargeController>(); }, "#amountField"},
        {"quantity", buying, "#countField"},
        {"price", buying, "#priceField"},
        {"margin", [] { return std::make_shared<MVSpeedCapitalController>(); }, "#amountField"},
    };
}

const NumberKind& kind(const std::vector<NumberKind>& kinds, const std::string& name) {
    for (const auto& k : kinds)
        if (k.name == name) return k;
    throw std::runtime_error("no number field " + name);
}

// A number selected whole, however a desktop user selects it, and typed
// again from its own first digit: what is typed, all of it ("2" selected,
// 2500 typed is 2500, never 500).
TEST_F(FormFieldsTest, ANumberSelectedAndRetypedIsWhatIsTyped) {
    struct Case {
        const char* kind;
        const char* start;
        const char* retyped;
    };
    const Case cases[] = {
        {"withdrawal", "2", "2500"}, {"withdrawal", "1", "100.55"}, {"recharge", "1", "150"},
        {"quantity", "1", "100"},    {"price", "9", "9.5"},         {"margin", "2", "2000"},
    };
    const std::vector<std::pair<const char*, std::function<void(const kit::TextField&)>>> selections = {
        {"select all", [this](const kit::TextField&) { driver().key("select-all"); }},
        {"shift+home", [this](const kit::TextField&) { driver().key("shift+home"); }},
        {"a double click", [this](const kit::TextField& f) { driver().doubleTapAt(onTheText(f)); }},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        for (const auto& [how, select] : selections) {
            SCOPED_TRACE(std::string(c.kind) + ", " + how + ": " + c.start + " -> " + c.retyped);
            const NumberKind& k = kind(kinds, c.kind);
            open(k.screen());
            auto f = field(k.field);
            ASSERT_TRUE(f);
            start(k.field, c.start);
            select(*f);
            EXPECT_EQ(f->selectedRange(), (kit::TextRange{0, 1}));
            driver().type(c.retyped);
            EXPECT_EQ(f->text(), c.retyped);
        }
    }
}

// The caret after a paste stands after what the field put in, not after as
// many characters as the clipboard held.
TEST_F(FormFieldsTest, TheCaretStandsAfterWhatAPastePutIn) {
    struct Case {
        const char* kind;
        const char* start;
        const char* pasted;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {"quantity", "2", "1,000", "5", "100052"},
        {"withdrawal", "12", "3元", "0", "3012"},
        {"price", "9.5", "¥1", "0", "109.5"},
        {"margin", "2", "1,000", "5", "100052"},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.pasted);
        const NumberKind& k = kind(kinds, c.kind);
        open(k.screen());
        start(k.field, c.start);
        driver().key("home");
        paste(c.pasted);
        driver().type(c.typed);
        EXPECT_EQ(field(k.field)->text(), c.text);
    }
}

// A key of the pad that a number field refuses is told, as a paste it
// refuses is: a digit past its length, a third decimal, a fraction in a
// whole number. Only a key the pad does not have goes in silence.
TEST_F(FormFieldsTest, AKeyANumberFieldRefusesIsTold) {
    struct Case {
        const char* kind;
        const char* start;
        const char* key;
        const char* notice;
    };
    const Case cases[] = {
        {"recharge", "123456789012", "3", FieldPaste::kInputTooLongNotice},
        {"recharge", "12.34", "5", FieldPaste::kInputTooLongNotice},
        {"withdrawal", "12.34", "5", FieldPaste::kInputTooLongNotice},
        {"quantity", "12345678", "9", FieldPaste::kInputTooLongNotice},
        {"price", "123456789", "0", FieldPaste::kInputTooLongNotice},
        {"price", "9.5", ".", FieldPaste::kInputNotTakenNotice},
        {"margin", "1234567", "8", FieldPaste::kInputTooLongNotice},
        {"quantity", "100.", "5", FieldPaste::kInputNotTakenNotice},
        {"quantity", "100", "a", ""},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.start + " then " + c.key);
        const NumberKind& k = kind(kinds, c.kind);
        open(k.screen());
        start(k.field, c.start);
        ASSERT_EQ(field(k.field)->text(), c.start);
        ASSERT_TRUE(notices().empty());
        driver().type(c.key);
        EXPECT_EQ(field(k.field)->text(), c.start);
        EXPECT_EQ(noticeText(), c.notice);
        settle(3);
    }
}

// A word an input method commits is told when the field refuses it, as a key
// of its pad and a paste are, whatever its length and however its
// composition ends; full-width digits (the input method's full-width mode),
// typed, committed or pasted, are the digits they stand for, and meet the
// same rules.
TEST_F(FormFieldsTest, ACommittedWordIsToldAndFullWidthDigitsAreDigits) {
    struct Case {
        const char* field;  // "recharge", "withdrawal" or "phone"
        const char* start;
        How how;
        const char* input;
        const char* kept;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"recharge", "1", Commit, "五十", "1", FieldPaste::kInputNotTakenNotice},
        {"recharge", "1", Commit, "元", "1", FieldPaste::kInputNotTakenNotice},
        {"recharge", "1", Escape, "元", "1", FieldPaste::kInputNotTakenNotice},
        {"recharge", "1", Type, "２３", "123", ""},
        {"recharge", "1", Commit, "２３.５", "123.5", ""},
        {"recharge", "12.34", Type, "５", "12.34", FieldPaste::kInputTooLongNotice},  // a third decimal
        {"recharge", "", Paste, "１２３元", "123", ""},
        {"withdrawal", "1", Commit, "五十", "1", FieldPaste::kInputNotTakenNotice},
        {"withdrawal", "1", Escape, "元", "1", FieldPaste::kInputNotTakenNotice},
        {"withdrawal", "1", Type, "０", "10", ""},
        {"withdrawal", "1", Commit, "００", "100", ""},
        {"phone", "138", Commit, "你好", "138", FieldPaste::kInputNotTakenNotice},
        {"phone", "138", Escape, "你", "138", FieldPaste::kInputNotTakenNotice},
        {"phone", "138", Type, "００１３８０００", "13800138000", ""},
        {"phone", "", Commit, "１３８００１３８０００", "13800138000", ""},
        {"phone", "138", Commit, "００１３８０００１", "138", FieldPaste::kInputTooLongNotice},
        {"phone", "", Paste, "+86 １３８ ００１３ ８０００", "13800138000", ""},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.start + " then " + c.input);
        const std::string field = std::string(c.field) == "phone" ? "#phoneField" : kind(kinds, c.field).field;
        if (std::string(c.field) == "phone") open(std::make_shared<MVCheckCellController>());
        else open(kind(kinds, c.field).screen());
        start(field, c.start);
        ASSERT_TRUE(notices().empty());
        enter(c.how, c.input);
        EXPECT_EQ(this->field(field)->text(), c.kept);
        EXPECT_FALSE(this->field(field)->hasMarkedText());
        EXPECT_EQ(notices().empty() ? "" : noticeText(), c.notice);
        settle(3);
    }
}

// A word an input method commits over part of a number and refuses, a
// paste or a key it refuses there, leaves the number as it was, its
// selection with it: "2000" with "00" selected and 万 committed is 2000,
// never 20, and the next key replaces the selection.
TEST_F(FormFieldsTest, ARefusedEditOverASelectionLeavesTheNumberAsItWas) {
    struct Case {
        const char* kind;
        How how;
        const char* input;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"withdrawal", Commit, "万", FieldPaste::kInputNotTakenNotice},
        {"withdrawal", Paste, "万", NumberField::kNoNumberNotice},
        {"recharge", Commit, "万", FieldPaste::kInputNotTakenNotice},
        {"recharge", Type, "a", ""},
        {"quantity", Commit, "万", FieldPaste::kInputNotTakenNotice},
        {"quantity", Commit, "１２３４５６７８", FieldPaste::kInputTooLongNotice},
        {"quantity", Paste, "123456789", FieldPaste::kInputTooLongNotice},
        {"price", Commit, "元", FieldPaste::kInputNotTakenNotice},
        {"margin", Commit, "万", FieldPaste::kInputNotTakenNotice},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.input);
        const NumberKind& k = kind(kinds, c.kind);
        open(k.screen());
        start(k.field, "2000");
        driver().key("shift+left");
        driver().key("shift+left");
        auto f = field(k.field);
        ASSERT_EQ(f->selectedRange(), (kit::TextRange{2, 2}));
        enter(c.how, c.input);
        EXPECT_EQ(f->text(), "2000");
        EXPECT_EQ(f->selectedRange(), (kit::TextRange{2, 2}));
        EXPECT_EQ(notices().empty() ? "" : noticeText(), c.notice);
        driver().type("5");
        EXPECT_EQ(f->text(), "205");
        settle(3);
    }
}

// One cause, one wording, however the refused edit came: too long is
// "输入的内容超出可输入的长度" typed, committed or pasted, in a number, a
// code or a name; what a field cannot take is "输入的内容不符合输入要求".
TEST_F(FormFieldsTest, TheSameCauseSaysTheSameWordsHoweverTheEditCame) {
    struct Case {
        const char* field;  // a number kind, or "phone" or "nickname"
        const char* start;
        How how;
        const char* input;
        const char* notice;
    };
    const Case cases[] = {
        {"quantity", "12345678", Type, "9", FieldPaste::kInputTooLongNotice},
        {"quantity", "12345678", Commit, "９", FieldPaste::kInputTooLongNotice},
        {"quantity", "12345678", Paste, "9", FieldPaste::kInputTooLongNotice},
        {"recharge", "123456789012", Paste, "3", FieldPaste::kInputTooLongNotice},
        {"recharge", "", Paste, "12.345", FieldPaste::kInputTooLongNotice},
        {"margin", "1234567", Paste, "8", FieldPaste::kInputTooLongNotice},
        {"phone", "1380013800", Commit, "01", FieldPaste::kInputTooLongNotice},
        {"phone", "1380013800", Paste, "01", FieldPaste::kInputTooLongNotice},
        {"nickname", "abcdefghij", Type, "k", FieldPaste::kInputTooLongNotice},
        {"nickname", "abcdefghij", Paste, "k", FieldPaste::kInputTooLongNotice},
        {"phone", "138", Commit, "你好", FieldPaste::kInputNotTakenNotice},
        {"phone", "138", Paste, "你好", FieldPaste::kInputNotTakenNotice},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.start + " then " + c.input);
        const std::string name = c.field;
        std::string query;
        if (name == "phone") {
            open(std::make_shared<MVCheckCellController>());
            query = "#phoneField";
        } else if (name == "nickname") {
            open(std::make_shared<MVModifyNicknameController>());
            query = "#nameField";
        } else {
            open(kind(kinds, name).screen());
            query = kind(kinds, name).field;
        }
        start(query, c.start);
        ASSERT_EQ(field(query)->text(), c.start);
        ASSERT_TRUE(notices().empty());
        enter(c.how, c.input);
        EXPECT_EQ(field(query)->text(), c.start);
        EXPECT_EQ(noticeText(), c.notice);
        settle(3);
    }
}

// A word still being composed is no number yet: what a form works out from
// its field on a change (the withdrawal's preview, the margin's levers, the
// loan lines, what may be bought) stays as the committed number has it.
TEST_F(FormFieldsTest, AWordBeingComposedChangesNothingOnTheForm) {
    // What a form works out from its number.
    using Worked = std::function<std::string(kit::ViewController&)>;
    struct Form {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> screen;
        const char* field;
        Worked worked;
    };
    const auto kinds = numberKinds();
    const std::vector<Form> forms = {
        {"提现", kind(kinds, "withdrawal").screen, "#amountField",
         [](kit::ViewController& s) { return dynamic_cast<MVEnchashmentController&>(s).noteLabel()->text(); }},
        {"随充随配", kind(kinds, "margin").screen, "#amountField",
         [](kit::ViewController& s) {
             auto& form = dynamic_cast<MVSpeedCapitalController&>(s);
             return form.amountLabel()->text() + " " + form.warnLabel()->text() + " " + form.closeLabel()->text() +
                    " " + std::to_string(form.leverButtons().size()) + " levers";
         }},
        {"智能增配", [] { return std::make_shared<MVSuperLeverController>(); }, "#amountField",
         [](kit::ViewController& s) {
             auto& form = dynamic_cast<MVSuperLeverController&>(s);
             return form.warnLabel()->text() + " " + form.closeLabel()->text();
         }},
        {"买入", kind(kinds, "price").screen, "#priceField",
         [](kit::ViewController& s) { return dynamic_cast<MVBuyAndSellController&>(s).countLabel()->text(); }},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        const auto screen = f.screen();
        open(screen);
        start(f.field, "3000");
        settle();
        const std::string worked = f.worked(*screen);
        for (const char* word : {"万", "0000"}) {
            driver().compose(word);
            settle();
            EXPECT_EQ(f.worked(*screen), worked) << word;
            driver().compose("");
        }
        settle(3);
    }
}

// A click on a form's ground, whose recogniser puts the keyboard and the
// notices away (the keypad covers the form's button), that ends a word the
// amount refuses does that alone: the refusal stays up to be read, and the
// amount is still being edited as it was; the next click puts it all away.
TEST_F(FormFieldsTest, ARefusalAtAClickOnTheGroundStaysToBeRead) {
    struct Form {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> screen;
        const char* ground;  // a row with no control
    };
    const std::vector<Form> forms = {
        {"提现", [] { return std::make_shared<MVEnchashmentController>(); }, "绑定银行卡"},
        {"随充随配", [] { return std::make_shared<MVSpeedCapitalController>(); }, "配资借款金额"},
        {"智能增配", [] { return std::make_shared<MVSuperLeverController>(); }, "月利率"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.name);
        open(f.screen());
        start("#amountField", "20");
        driver().compose("万");
        driver().tap(f.ground);
        auto amount = field("#amountField");
        EXPECT_EQ(amount->text(), "20");
        EXPECT_FALSE(amount->hasMarkedText());
        EXPECT_TRUE(amount->isFirstResponder());
        EXPECT_EQ(noticeText(), FieldPaste::kInputNotTakenNotice);
        settle(0.5);
        EXPECT_EQ(noticeText(), FieldPaste::kInputNotTakenNotice);
        driver().tap(f.ground);
        settle(0.5);
        EXPECT_FALSE(amount->isFirstResponder());
        EXPECT_TRUE(notices().empty());
        settle(3);
    }
}

// A unit that multiplies the number is no unit to leave out: "100手" is ten
// thousand shares, never 100. Such a paste is refused with the notice.
TEST_F(FormFieldsTest, APasteWhoseUnitMultipliesTheNumberIsRefused) {
    struct Case {
        const char* kind;
        const char* pasted;
    };
    const Case cases[] = {
        {"quantity", "100手"}, {"withdrawal", "5万"}, {"recharge", "1万元"}, {"price", "10%"}, {"margin", "2k"},
    };
    const auto kinds = numberKinds();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + ": " + c.pasted);
        const NumberKind& k = kind(kinds, c.kind);
        open(k.screen());
        start(k.field, "1");
        paste(c.pasted);
        EXPECT_EQ(field(k.field)->text(), "1");
        EXPECT_EQ(noticeText(), NumberField::kRefusedNumberNotice);
    }
}

// What is pasted into a field too short for it is refused whole, with the
// notice, and the field keeps what it had: a card, a mobile number, a trade
// password, an identity number cut to fit are others, and a nickname loses
// none of its characters to a paste at its start.
TEST_F(FormFieldsTest, APasteTooLongIsRefusedWholeWithTheNotice) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> screen;
        const char* field;  // "" for the focused hidden field of the trade password
        const char* start;  // typed first
        const char* pasted;
        const char* kept;
    };
    const auto binding = [] { return std::make_shared<MVBindingCardController>(); };
    const auto realName = [] { return std::make_shared<MVCreatAccountController>(); };
    const auto nickname = [] {
        auto screen = std::make_shared<MVModifyNicknameController>();
        screen->setNickname("一二三四五六七八九十");
        return screen;
    };
    const auto password = [] {
        auto screen = std::make_shared<MVSetPasswordController>();
        screen->setIsResetPassword(true);
        return screen;
    };
    const std::vector<Case> cases = {
        {"a 20-digit card", binding, "#cardNoField", "", "62220212345678901234", ""},
        {"a card after typed digits", binding, "#cardNoField", "6222", "0212345678901234", "6222"},
        {"the card's phone, 12 digits", binding, "#smsField", "", "138 0013 80001", ""},
        {"the sign-in phone, 12 digits", [] { return std::make_shared<MVCheckCellController>(); }, "#phoneField", "",
         "138001380001", ""},
        {"a 7-digit trade password", password, "", "", "1234567", ""},
        {"an identity number with its label", realName, "#IDField", "", "身份证号：11010519900307123X", ""},
        {"a nickname's start", nickname, "#nameField", "", "零", "一二三四五六七八九十"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = c.screen();
        open(screen);
        std::shared_ptr<kit::TextField> f;
        if (*c.field) {
            f = field(c.field);
            focus(c.field);
        } else {
            f = std::dynamic_pointer_cast<MVSetPasswordController>(screen)->passwordField();
        }
        ASSERT_TRUE(f && f->isFirstResponder());
        driver().type(c.start);
        if (std::string(c.name) == "a nickname's start") driver().key("home");
        paste(c.pasted);
        EXPECT_EQ(f->text(), c.kept);
        EXPECT_EQ(noticeText(), FieldPaste::kInputTooLongNotice);
    }
}

// A mobile number pasted with its country code is the number; an SMS text
// pasted into a code field gives its one six-digit code, and one that has
// none, or two, is refused with the notice.
TEST_F(FormFieldsTest, APhoneLosesItsCountryCodeAndAnSmsTextGivesItsCode) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<kit::ViewController>()> screen;
        const char* field;
        const char* pasted;
        const char* kept;
        const char* notice;  // "" for none
    };
    const auto binding = [] { return std::make_shared<MVBindingCardController>(); };
    const auto gate = [] { return std::make_shared<MVCheckCellController>(); };
    const auto verification = [] { return std::make_shared<MVPhoneVerificationController>(); };
    const auto confirmation = [] {
        auto screen = std::make_shared<MVConformPaymentController>();
        screen->setRechargeModel(std::make_shared<MVRechargeModel>());
        return screen;
    };
    const char* sms = "【Marvolt】尾号0311用户，验证码123456，5分钟内有效";
    const std::vector<Case> cases = {
        {"the sign-in phone, +86", gate, "#phoneField", "+86 138 0013 8000", "13800138000", ""},
        {"the sign-in phone, 0086", gate, "#phoneField", "0086-138-0013-8000", "13800138000", ""},
        {"the sign-in phone, (+86)", gate, "#phoneField", "(+86)13800138000", "13800138000", ""},
        {"the sign-in phone, 86 set apart", gate, "#phoneField", "86 13800138000", "13800138000", ""},
        {"the sign-in phone, 86 run on", gate, "#phoneField", "8613800138000", "",
         FieldPaste::kInputTooLongNotice},
        {"the card's phone, +86", binding, "#smsField", "+86 138 0013 8000", "13800138000", ""},
        {"the card's code", binding, "#inputField", sms, "123456", ""},
        {"the verification code", verification, "#codeField", sms, "123456", ""},
        {"the payment code", confirmation, "#accessCodeField", sms, "123456", ""},
        {"a code typed with blanks", verification, "#codeField", " 123 456\n", "123456", ""},
        {"a text with two codes", verification, "#codeField", "验证码123456，上一条654321已失效", "",
         FieldPaste::kInputNotTakenNotice},
        {"a text with no code", verification, "#codeField", "尾号0311用户，验证码1234", "",
         FieldPaste::kInputNotTakenNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.screen());
        // Found while it shows: the keyboard may cover it until the form makes room.
        auto f = field(c.field);
        focus(c.field);
        ASSERT_TRUE(f && f->isFirstResponder());
        paste(c.pasted);
        EXPECT_EQ(f->text(), c.kept);
        // The verification screen says its code was sent as it opens.
        if (*c.notice) {
            EXPECT_EQ(noticeText(), c.notice);
        } else {
            EXPECT_NE(noticeText(), FieldPaste::kInputTooLongNotice);
            EXPECT_NE(noticeText(), FieldPaste::kInputNotTakenNotice);
        }
    }

    // The code read out of the text signs in.
    world->quit();
    open(std::make_shared<MVCheckCellController>());
    driver().tap("#phoneField");
    paste("+86 136 0000 2222");
    driver().tap("#nextStep");
    settle();
    const std::string code = world->demo->users().pendingCode(kCell);
    ASSERT_EQ(code.size(), 6u);
    driver().tap("#smsField");
    paste("您的验证码" + code + "，尾号2222用户请勿泄露");
    driver().tap("#nextStep");
    settle();
    const auto sent = world->server.requestsTo("POST", "user/verify");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("userInput"), code);
    EXPECT_EQ(sent[0].param("cell"), kCell);
}

// The country code goes only where it can mean nothing else: before an
// eleven-digit mobile number, written as a country code is written.
TEST(FieldPasteTest, TheCountryCodeGoesOnlyWhereItCanMeanNothingElse) {
    const std::pair<const char*, const char*> cases[] = {
        {"+86 138 0013 8000", " 138 0013 8000"},
        {"+8613800138000", "13800138000"},
        {"+86-138-0013-8000", "-138-0013-8000"},
        {"\uFF0B86 13800138000", " 13800138000"},
        {"0086 13800138000", " 13800138000"},
        {"(+86) 13800138000", " 13800138000"},
        {"\uFF08+86\uFF0913800138000", "13800138000"},
        {"86 138 0013 8000", " 138 0013 8000"},
        {" +86 13800138000\n", " 13800138000"},
        // Anything else is the paste as it is.
        {"8613800138000", "8613800138000"},
        {"+86 10 8888 6666", "+86 10 8888 6666"},
        {"+86 23800138000", "+86 23800138000"},
        {"+86 138001380001", "+86 138001380001"},
        {"+1 415 555 0100", "+1 415 555 0100"},
        {"13800138000", "13800138000"},
    };
    for (const auto& [pasted, read] : cases) EXPECT_EQ(FieldPaste::mobileNumber(pasted), read) << pasted;
}

// An SMS text gives its one code: a run of exactly six digits standing alone.
TEST(FieldPasteTest, AnSmsTextGivesItsOneCode) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"尾号0311用户，验证码123456，5分钟内有效", "123456"},
        {"Your code is 654321.", "654321"},
        {"123456", "123456"},
        {" 123 456\n", " 123 456\n"},   // digits alone go to the field as they are
        {"1234567", "1234567"},         // and are too long there
        {"验证码1234567", std::nullopt},
        {"验证码123456，上一条654321已失效", std::nullopt},
        {"订单20260101123456", std::nullopt},
        {"验证码：", std::nullopt},
    };
    for (const auto& [pasted, code] : cases) EXPECT_EQ(FieldPaste::smsCode(pasted), code) << pasted;
}

}  // namespace
