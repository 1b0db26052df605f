// The stock choice screen and its keypad, driven as a person would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/FieldPaste.h"
#include "app/MVIconCell.h"
#include "app/Palette.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Text.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "standin/DemoService.h"
#include "support/AppWorld.h"
#include "trading/AFFNumericKeyboard.h"
#include "trading/MVSelectStockController.h"

namespace {

// Compares two colours channel by channel within 0.01, leaving alpha out.
bool near(kit::Color a, kit::Color b) {
    return std::abs(a.r - b.r) < 0.01 && std::abs(a.g - b.g) < 0.01 && std::abs(a.b - b.b) < 0.01;
}

// Records the code (field c) of every stock the screen hands over, in order.
class Chooser : public MVSelectStockControllerDelegate {
public:
    void chooseStock(const MVStockInfoModel& stock) override { chosen.push_back(stock.c); }
    std::vector<std::string> chosen;
};

// Turns each keypad callback into one string: the digit, "back" or "switch".
class KeypadLog : public AFFNumericKeyboardDelegate {
public:
    void numberKeyboardInput(long number) override { log.push_back(std::to_string(number)); }
    void numberKeyboardBackspace() override { log.push_back("back"); }
    void changeKeyboardType() override { log.push_back("switch"); }
    std::vector<std::string> log;
};

// The world starts with no keyboard, as a fresh process does: nothing but the
// application's own road makes one here.
class FirstFocusTest : public apptest::AppTest {
protected:
    FirstFocusTest() : AppTest({.demoService = true}) {}
};

// The keypad is reached through the app's own path: home, then the text tap, then #stock_buy, then
// #stockSelect. The final taps show that #key11 types zero, since key6 followed by key11 twice
// gives "600".
TEST_F(FirstFocusTest, TheStockChoiceOpenedFirstThingShowsItsKeypad) {
    world->signIn("tok-first-focus");
    standin::DemoService::Account account = world->demo->account("tok-first-focus");
    account.token = "tok-first-focus";
    account.availableMoney = "10000";
    world->demo->addAccount(account);
    world->launch();
    settle(3);
    auto& driver = world->driver();
    driver.expectScreen("MVHomeViewController");
    driver.tap("佣金低至万三");
    settle();
    driver.tap("#stock_buy");
    settle();
    driver.tap("#stockSelect");
    settle();
    driver.expectScreen("MVSelectStockController");
    auto& keyboard = kit::Keyboard::shared();
    EXPECT_TRUE(keyboard.isVisible());
    // The shared keyboard's input view must be the numeric keypad, not the system keyboard.
    EXPECT_TRUE(std::dynamic_pointer_cast<AFFNumericKeyboard>(keyboard.currentInputView()));
    ASSERT_TRUE(driver.findId("key6"));
    driver.tap("#key6");
    driver.tap("#key11");
    driver.tap("#key11");
    driver.expect("600");
}

class KeypadTest : public apptest::AppTest {};

// Tags 1 to 9 type their digit, 10 switches keyboards, 11 types 0 and 12 is backspace. The log is
// cleared before each tap, so each tap must report exactly one event.
TEST_F(KeypadTest, EveryKeyReportsItsOwnEvent) {
    auto log = std::make_shared<KeypadLog>();
    auto keypadPtr = std::make_shared<AFFNumericKeyboard>(kit::Rect{0, 200, 375, 216});
    auto& keypad = *keypadPtr;
    keypad.setDelegate(log);
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"},
        {10, "switch"}, {11, "0"}, {12, "back"},
    };
    for (const auto& [tag, event] : cases) {
        SCOPED_TRACE(tag);
        log->log.clear();
        keypad.key(tag)->sendActions(kit::ControlEventTouchUpInside);
        EXPECT_EQ(log->log, std::vector<std::string>{event});
    }
}

TEST_F(KeypadTest, LaysOutFourRowsOfThreeWhateverTheFrame) {
    // Frames 10 wide and 100, 216 or 400 tall all come out 375 by 216, so the asked size is
    // ignored.
    for (double asked : {100.0, 216.0, 400.0}) {
        auto sized = std::make_shared<AFFNumericKeyboard>(kit::Rect{0, 200, 10, asked});
        EXPECT_DOUBLE_EQ(sized->bounds().height(), 216);
        EXPECT_DOUBLE_EQ(sized->bounds().width(), 375);
    }
    auto keypadPtr = std::make_shared<AFFNumericKeyboard>(kit::Rect{0, 200, 375, 216});
    auto& keypad = *keypadPtr;
    // u maps a 750-wide grid onto 375 points, so u is 0.5. Columns are 245u, 258u and 245u wide,
    // with one point between them: x is 0, then 123.5, then 253.5. Rows are 54 tall with no gap,
    // so y runs 0, 54, 108, 162, four rows in 216.
    const double u = 375.0 / 750;
    struct Case {
        int tag;
        double x, y, width;
    };
    const Case cases[] = {{1, 0, 0, 245 * u},           {2, 245 * u + 1, 0, 258 * u},
                          {3, 503 * u + 2, 0, 245 * u}, {5, 245 * u + 1, 54, 258 * u},
                          {10, 0, 162, 245 * u},        {11, 245 * u + 1, 162, 258 * u},
                          {12, 503 * u + 2, 162, 245 * u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const kit::Rect f = keypad.key(c.tag)->frame();
        EXPECT_DOUBLE_EQ(f.minX(), c.x);
        EXPECT_DOUBLE_EQ(f.minY(), c.y);
        EXPECT_DOUBLE_EQ(f.width(), c.width);
        EXPECT_DOUBLE_EQ(f.height(), 54);
    }
    // arrLetter must hold eight entries.
    EXPECT_EQ(keypad.arrLetter().size(), 8u);
}

// A pressed key shows the other of the two key colours until it is let go.
TEST_F(KeypadTest, PressedKeysShowTheOtherColour) {
    auto keypadPtr = std::make_shared<AFFNumericKeyboard>(kit::Rect{0, 200, 375, 216});
    auto& keypad = *keypadPtr;
    // At rest, keys 10 and 12 sample as the grey colour and the rest as the light one.
    // Highlighting swaps them, and the key is released before the next tag. The sample point (2,
    // 2) lies inside the key's background image.
    for (int tag = 1; tag <= 12; ++tag) {
        SCOPED_TRACE(tag);
        const bool grey = tag == 10 || tag == 12;
        auto key = keypad.key(tag);
        const kit::Point middle{2, 2};
        EXPECT_TRUE(near(key->currentBackgroundImage()->colorAt(middle),
                         grey ? Palette::keypadGrey() : Palette::keypadLight()));
        key->setHighlighted(true);
        EXPECT_TRUE(near(key->currentBackgroundImage()->colorAt(middle),
                         grey ? Palette::keypadLight() : Palette::keypadGrey()));
        key->setHighlighted(false);
    }
}

// The screen over the demo service's stock list.
class StockChoiceTest : public apptest::AppTest {
protected:
    std::shared_ptr<Chooser> chooser = std::make_shared<Chooser>();
    std::shared_ptr<MVSelectStockController> screen;

    StockChoiceTest() : AppTest({.demoService = true}) {}

    // Starts a fresh screen with the recording delegate, pushed without animation over a plain
    // root, so every call begins with an empty field.
    void open() {
        screen = std::make_shared<MVSelectStockController>();
        screen->setDelegate(chooser);
        world->show(std::make_shared<kit::ViewController>());
        nav()->pushViewController(screen, false);
        settle();
    }
    // Relies on the window's root being a navigation controller after world->show; otherwise the
    // cast gives null.
    std::shared_ptr<kit::NavigationController> nav() const {
        return std::dynamic_pointer_cast<kit::NavigationController>(world->window().rootViewController());
    }
    // Maps '0' to #key11 and any other character c to "#key" followed by c, so it only makes sense
    // for digits.
    void keys(const std::string& digits) {
        for (char d : digits) world->driver().tap(d == '0' ? "#key11" : "#key" + std::string(1, d));
    }
    std::vector<std::string> rowCodes() const {
        std::vector<std::string> out;
        for (const auto& s : screen->stockArr()) out.push_back(s.c);
        return out;
    }
    // Computes the expected rows straight from the demo list. Code and pinyin match a substring
    // ignoring case, the name matches an exact substring, and the list's own order is kept.
    std::vector<std::string> demoCodesContaining(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& row : world->demo->stockList()) {
            const std::string c = row.value("c", ""), n = row.value("n", ""), s = row.value("s", "");
            if (kit::containsIgnoringCase(c, text) || n.find(text) != std::string::npos ||
                kit::containsIgnoringCase(s, text))
                out.push_back(c);
        }
        return out;
    }
    // The characters of the row's text drawn white.
    std::string whitePart(int row) {
        auto cell = std::dynamic_pointer_cast<MVIconCell>(screen->tableView()->cellForRowAtIndexPath({row, 0}));
        if (!cell) return "<no row>";
        const auto& text = cell->textLabel()->attributedText();
        if (!text) return "<plain>";
        std::string out;
        const std::u32string cps = kit::utf8Decode(text->string());
        for (std::size_t i = 0; i < cps.size(); ++i)
            if (near(text->colorAt(i, Palette::hint()), kit::Color::white())) kit::utf8Append(out, cps[i]);
        return out;
    }
    static kit::Json stock(const char* c, const char* n, const char* s) { return {{"c", c}, {"n", n}, {"s", s}}; }
    // Seeds the stored history under the screen's own key before open() reads it.
    void setHistory(kit::Json rows) { defaults().set(MVSelectStockController::kHistoryKey, std::move(rows)); }
};

// The list is asked for exactly once on opening. With no history, the history header stays hidden.
TEST_F(StockChoiceTest, OpensOnTheKeypadAndRefreshesTheListOnce) {
    open();
    world->driver().expectScreen("MVSelectStockController");
    world->driver().expect("选择股票");
    EXPECT_TRUE(screen->stockField()->isFirstResponder());
    EXPECT_EQ(kit::Keyboard::shared().containerView()->subviews().empty(), false);
    EXPECT_TRUE(screen->keyboard()->isVisibleInTree());
    EXPECT_EQ(requestsTo("GET", "info"), 1u);
    EXPECT_TRUE(screen->historyHeaderView()->isHidden());  // no history yet
}

TEST_F(StockChoiceTest, DigitsOnTheKeypadFindCodesAndLightThemUp) {
    open();
    keys("600");
    EXPECT_EQ(screen->stockField()->text(), "600");
    const auto want = demoCodesContaining("600");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(rowCodes(), want);
    EXPECT_TRUE(screen->historyHeaderView()->isHidden());
    // The matched digits of the first row are the part drawn white.
    EXPECT_EQ(whitePart(0), "600");

    // The field holds six characters: "600" plus "0365" gives "600036", and the final 5 is lost.
    keys("0365");  // the seventh digit is dropped
    EXPECT_EQ(screen->stockField()->text(), "600036");
    EXPECT_EQ(rowCodes(), demoCodesContaining("600036"));
}

// The choice slides in and its keypad rises after it. A code clicked briskly
// from 0.9 s after it began to open, before the keypad has rested, is
// refused whole, never typed with its first digits missing; after a pause,
// the same code clicked as briskly goes in whole.
TEST_F(StockChoiceTest, ACodeClickedBeforeTheKeypadHasRestedIsRefusedWhole) {
    // Pushed with animation this time, so the keypad is still moving in while the clicks land.
    screen = std::make_shared<MVSelectStockController>();
    screen->setDelegate(chooser);
    world->show(std::make_shared<kit::ViewController>());
    settle();
    nav()->pushViewController(screen, true);
    // Clicks the six digits at each key's centre, 0.15 s apart. Every digit but 0 uses its own
    // value as the tag.
    const auto clickCode = [this] {
        for (const char d : std::string("600036")) {
            const int tag = d == '0' ? AFFNumericKeyboard::kZeroTag : d - '0';
            clickNow(world->driver().centerOf(*screen->keyboard()->key(tag)));
            settle(0.15);
        }
    };
    // At 0.9 s the keypad is in the tree, yet the whole burst leaves the field empty. After a
    // pause of kSlowestDoubleClick, the same burst enters all six digits.
    settle(0.9);
    ASSERT_TRUE(screen->keyboard()->isVisibleInTree());
    clickCode();
    EXPECT_EQ(screen->stockField()->text(), "");
    settle(kit::View::kSlowestDoubleClick);
    clickCode();
    EXPECT_EQ(screen->stockField()->text(), "600036");
    EXPECT_EQ(rowCodes(), demoCodesContaining("600036"));
}

TEST_F(StockChoiceTest, BackspaceEditsAndOnAnEmptyFieldDoesNothing) {
    // One history row: an empty field shows the history, not search results.
    setHistory(kit::Json::array({stock("000001", "平安银行", "PAYH")}));
    open();
    ASSERT_EQ(rowCodes(), std::vector<std::string>{"000001"});
    // Backspace on an empty field changes nothing, and the history header stays shown.
    world->driver().tap("#key12");
    EXPECT_EQ(screen->stockField()->text(), "");
    EXPECT_FALSE(screen->historyHeaderView()->isHidden());

    // "61" then backspace leaves "6" and its search rows. A second backspace empties the field,
    // and the history returns.
    keys("61");
    world->driver().tap("#key12");
    EXPECT_EQ(screen->stockField()->text(), "6");
    EXPECT_EQ(rowCodes(), demoCodesContaining("6"));
    world->driver().tap("#key12");
    EXPECT_EQ(rowCodes(), std::vector<std::string>{"000001"});
    EXPECT_FALSE(screen->historyHeaderView()->isHidden());
}

// The keypad's keys act where the caret or the selection is, as typed keys
// do, and the list follows the field.
TEST_F(StockChoiceTest, TheKeypadActsAtTheCaretAndOverTheSelection) {
    // Each case types on the keypad, moves the caret or selection with desktop keys, then presses
    // keypad keys. For example, in "6000" two lefts put the caret after "60", so 3 gives "60300".
    // Two shift+lefts on "600036" select "36", so backspace leaves "6000". On a full "600036", 1
    // is refused with kInputTooLongNotice.
    struct Case {
        const char* typed;
        std::vector<const char*> keys;  // the desktop's, before the keypad's
        const char* pressed;            // keypad keys; "<" is its backspace
        const char* text;
        const char* notice = "";
    };
    const Case cases[] = {
        {"600036", {"select-all"}, "1", "1"},
        {"6000", {"left", "left"}, "3", "60300"},
        {"600", {"home"}, "<", "600"},
        {"600", {"left"}, "<", "60"},
        {"600036", {"shift+left", "shift+left"}, "<", "6000"},
        {"600036", {"home", "shift+right"}, "0", "000036"},
        {"6000", {"home"}, "3", "36000"},
        {"600036", {"home"}, "1", "600036", FieldPaste::kInputTooLongNotice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.pressed);
        open();
        keys(c.typed);
        for (const char* key : c.keys) world->driver().key(key);
        for (const char* p = c.pressed; *p; ++p) {
            if (*p == '<') world->driver().tap("#key12");
            else keys(std::string(1, *p));
        }
        EXPECT_EQ(screen->stockField()->text(), c.text);
        EXPECT_EQ(rowCodes(), demoCodesContaining(c.text));
        EXPECT_EQ(noticeText(), c.notice);
        // The screen is popped and time allowed to pass, so the next open() starts clean.
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
}

// On the system keyboard names and pinyin letters are found too; the search
// text is taken literally, whatever it holds.
TEST_F(StockChoiceTest, TheSystemKeyboardFindsNamesAndPinyin) {
    open();
    // #key10 switches to the system keyboard. A null inputView and a system keyboard view in the
    // tree show the switch; the field keeps focus.
    world->driver().tap("#key10");
    settle();
    EXPECT_TRUE(screen->stockField()->inputView() == nullptr);
    EXPECT_TRUE(screen->stockField()->isFirstResponder());
    EXPECT_FALSE(world->driver().findClass("SystemKeyboardView").empty());
    EXPECT_TRUE(world->driver().findClass("AFFNumericKeyboard").empty());

    struct Case {
        const char* typed;
        const char* white;  // of the first row
    };
    // A null white part means only the rows are checked. Pinyin finds rows but whitens nothing, a
    // name whitens the matched characters, and %, ' and _ must match only literally.
    const Case cases[] = {{"pfyh", ""}, {"PAYH", ""}, {"银行", "银行"}, {"%", nullptr}, {"'", nullptr},
                          {"_", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        world->driver().type(c.typed);
        const auto want = demoCodesContaining(c.typed);
        EXPECT_EQ(rowCodes(), want);
        if (c.white) {
            ASSERT_FALSE(want.empty());
            EXPECT_EQ(whitePart(0), c.white);
        }
        while (!screen->stockField()->text().empty()) world->driver().backspace();
    }
}

// A code is read as every field of digits reads one: full-width digits
// (an input method's full-width mode) typed, committed or pasted are the
// digits they stand for, and the blanks and line breaks around a pasted
// code go, so a code copied from a chat finds its stock.
TEST_F(StockChoiceTest, ACodeIsFoundFullWidthOrPastedWithBlanksAround) {
    enum How { Type, Commit, Paste };
    // Every input here, typed, committed or pasted, must leave the field holding exactly "600036".
    // It must also give the one matching row and raise no notice.
    const std::pair<How, const char*> cases[] = {
        {Type, "\uff16\uff10\uff10\uff10\uff13\uff16"},
        {Commit, "\uff16\uff10\uff10\uff10\uff13\uff16"},
        {Paste, "\uff16\uff10\uff10\uff10\uff13\uff16"},
        {Paste, " 600036\n"},
        {Paste, "\r\n\t600036 \u3000"},
    };
    for (const auto& [how, input] : cases) {
        SCOPED_TRACE(input);
        open();
        switch (how) {
            case Type: world->driver().type(input); break;
            case Commit:
                world->driver().compose(input);
                world->driver().commit();
                break;
            case Paste:
                kit::Pasteboard::general().setString(std::string(input));
                world->driver().key("paste");
                break;
        }
        EXPECT_EQ(screen->stockField()->text(), "600036");
        ASSERT_EQ(rowCodes(), std::vector<std::string>{"600036"});
        EXPECT_EQ(screen->stockArr().front().n, "招商银行");
        EXPECT_TRUE(notices().empty());
        nav()->popViewControllerAnimated(false);
        settle(3);
    }
    // Empties the pasteboard so later tests do not paste this text.
    kit::Pasteboard::general().clear();
}

// A spelling of any length can be composed; what is committed goes in when
// it fits the field's six characters and is refused whole when it does not.
TEST_F(StockChoiceTest, ComposingTextIsBoundedOnlyOnceCommitted) {
    open();
    world->driver().tap("#key10");
    settle();
    const std::string spelling = "zhongguogongshangyinhang";
    // The 24-letter spelling is shown whole while composing but is refused whole on commit,
    // leaving "". A composition replaced by a six-character name commits as that name.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{spelling}, ""},
        {{spelling, "中国工商银行"}, "中国工商银行"},
    };
    for (const auto& [compositions, committed] : cases) {
        SCOPED_TRACE(compositions.back());
        for (const auto& composition : compositions) {
            world->driver().compose(composition);
            EXPECT_EQ(screen->stockField()->text(), composition);
        }
        world->driver().commit();
        EXPECT_EQ(screen->stockField()->text(), committed);
        while (!screen->stockField()->text().empty()) world->driver().backspace();
    }
}

// Choosing hands the stock over, remembers it once and goes back.
TEST_F(StockChoiceTest, ChoosingKeepsAHistoryWithoutDuplicates) {
    setHistory(kit::Json::array({stock("000001", "平安银行", "PAYH")}));
    struct Case {
        const char* digits;
        const char* code;
        std::vector<std::string> history;
    };
    // History starts as 000001. A new code is added at the end, a repeat keeps its first place, so
    // the list reads 000001, 600000, 000002 after the last case.
    const Case cases[] = {
        {"600000", "600000", {"000001", "600000"}},
        {"000001", "000001", {"000001", "600000"}},
        {"600000", "600000", {"000001", "600000"}},
        {"000002", "000002", {"000001", "600000", "000002"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        open();
        keys(c.digits);
        // Taps the row whose id is "#stock_" plus the code. The screen must hand the stock over
        // and leave the top of the stack.
        world->driver().tap("#stock_" + std::string(c.code));
        settle();
        EXPECT_EQ(chooser->chosen.back(), c.code);
        EXPECT_NE(world->driver().topScreen(), "MVSelectStockController");
        std::vector<std::string> stored;
        for (const auto& s : MVSelectStockController::history()) stored.push_back(s.c);
        EXPECT_EQ(stored, c.history);
    }
}

TEST_F(StockChoiceTest, ClearingTheHistoryEmptiesTheListAtOnce) {
    // Clearing removes the stored value itself, not just the rows, and hides the header at once.
    setHistory(kit::Json::array({stock("000001", "平安银行", "PAYH"), stock("600000", "浦发银行", "PFYH")}));
    open();
    ASSERT_EQ(rowCodes().size(), 2u);
    world->driver().tap("清除记录");
    EXPECT_TRUE(rowCodes().empty());
    EXPECT_TRUE(defaults().get(MVSelectStockController::kHistoryKey).is_null());
    EXPECT_TRUE(screen->historyHeaderView()->isHidden());

    // Typing and then erasing returns to the history state, so the header shows again over the now
    // empty list.
    keys("6");
    world->driver().tap("#key12");  // the header comes back over an empty list
    EXPECT_FALSE(screen->historyHeaderView()->isHidden());
    EXPECT_TRUE(rowCodes().empty());
}

}  // namespace
