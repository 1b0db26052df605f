/*
 * Checks how a TextField takes input: delegate questions and their order, keyboard-type filtering,
 * input-method composition, caret and shift keys, clicks, drags, paste, copy and cut, and a paste
 * reader. A shared fixture puts one field into a visible window and sets a Log as its delegate.
 * The fixture's action and notification observer append to the same list as the delegate hooks, so
 * a whole sequence can be compared in order. The first responder and the shared keyboard outlive
 * any one fixture, so SetUp and TearDown reset both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::TextField;
using kit::TextRange;

// Logs the delegate hooks, the editing-changed event and the notification in one list.
struct Log : kit::TextFieldDelegate {
    // Every delegate hook, the editing-changed action and the field's notification append here in
    // the order they fire, so whole vectors are compared.
    std::vector<std::string> entries;
    // Returned by the matching hook; a test sets one to false to make the field see a refusal,
    // then sets it back before the next case.
    bool allowChange = true;
    bool allowBegin = true;
    bool allowEnd = true;
    // Filled by every shouldChange call, refused or not, so tests can check the exact range and
    // replacement the delegate was asked about.
    std::vector<std::pair<TextRange, std::string>> changes;

    bool textFieldShouldBeginEditing(TextField&) override {
        entries.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { entries.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override {
        entries.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { entries.push_back("didEnd"); }
    // The logged text is the field's text before the change. For example, typing "b" after "a"
    // logs "shouldChange 1,0 'b' on 'a'".
    bool shouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        entries.push_back("shouldChange " + std::to_string(r.location) + "," + std::to_string(r.length) + " '" + s +
                          "' on '" + f.text() + "'");
        changes.emplace_back(r, s);
        return allowChange;
    }
    // Always agrees, so a test of the return key sees only what the field does after the delegate
    // is asked.
    bool textFieldShouldReturn(TextField&) override {
        entries.push_back("shouldReturn");
        return true;
    }
};

class TextFieldTest : public ::testing::Test {
protected:
    // The run loop is built on a ManualClock, so the tests do not depend on real time passing.
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    // The field's frame in this window covers x 20 to 220 and y 100 to 140. That is why window
    // points such as (60, 120) land on it and x 300 lies past its right edge.
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect(0, 0, 375, 667));
    std::shared_ptr<TextField> field = std::make_shared<TextField>(kit::Rect(20, 100, 200, 40));
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Both observations are members so they stay registered for the whole test body.
    kit::Observation changed;
    kit::Observation anyField;
    // Counted by the observer registered with a null object, so it counts text-change
    // notifications from any field.
    int anyCount = 0;

    void SetUp() override {
        // The current first responder and the keyboard are process-wide. Clearing them first keeps
        // a previous test's editing state from leaking into this one.
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        window->setHidden(false);
        // The field must be in the window for taps and drags dispatched to the window to reach it.
        window->addSubview(field);
        field->setDelegate(log);
        // Runs after the text has changed, so the logged text is the new one.
        field->addAction(kit::ControlEventEditingChanged, [this](kit::Control&) {
            log->entries.push_back("editingChanged '" + field->text() + "'");
        });
        // Registered for this field only; the check inside confirms the notification names the
        // field as its object.
        changed = kit::Observation(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                   [this](const kit::Notification& n) {
                                       EXPECT_EQ(n.object, static_cast<const void*>(field.get()));
                                       log->entries.push_back("notification '" + field->text() + "'");
                                   });
        // Observers for any object hear every field (the application relies on it).
        anyField = kit::Observation(this, kit::TextFieldTextDidChangeNotification, nullptr,
                                    [this](const kit::Notification&) { ++anyCount; });
    }
    // Repeats the reset so a field left editing does not stay first responder after the fixture is
    // gone.
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
};

TEST_F(TextFieldTest, TypingAsksTheDelegateThenChangesThenNotifies) {
    // Entries are cleared after becoming first responder so the begin hooks do not appear in the
    // compared list.
    ASSERT_TRUE(field->becomeFirstResponder());
    log->entries.clear();
    // Each character is its own edit: it is asked about, then editingChanged fires, then the
    // notification.
    ASSERT_TRUE(kit::textinput::type("ab"));
    EXPECT_EQ(log->entries, (std::vector<std::string>{
                                "shouldChange 0,0 'a' on ''", "editingChanged 'a'", "notification 'a'",
                                "shouldChange 1,0 'b' on 'a'", "editingChanged 'ab'", "notification 'ab'"}));
    log->entries.clear();
    // Backspace at caret 2 asks to replace range {1,1} with an empty string.
    kit::textinput::key("backspace");
    EXPECT_EQ(log->entries, (std::vector<std::string>{"shouldChange 1,1 '' on 'ab'", "editingChanged 'a'",
                                                      "notification 'a'"}));
    EXPECT_EQ(field->text(), "a");
    // Two typed characters and one backspace give three notifications to the any-object observer.
    EXPECT_EQ(anyCount, 3);
}

// A refused typed character, backspace and composition are each asked about once. None of them
// changes the text, leaves marked text or sends an event or notification.
TEST_F(TextFieldTest, ARefusedChangeLeavesTheTextAndFiresNothing) {
    field->setText("12");
    field->becomeFirstResponder();
    log->allowChange = false;
    log->entries.clear();
    kit::textinput::type("3");
    kit::textinput::key("backspace");
    // A composition is asked about as well, which is why the entry count is three and not two.
    kit::textinput::compose("ni");
    EXPECT_EQ(field->text(), "12");
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(log->entries.size(), 3u);
    // rfind with position 0 is a prefix test: every entry must be a shouldChange record.
    for (const auto& e : log->entries) EXPECT_EQ(e.rfind("shouldChange", 0), 0u) << e;
    EXPECT_EQ(anyCount, 0);
}

// Text set by code bypasses the delegate, the editing-changed action and the notification, even
// while the field is editing.
TEST_F(TextFieldTest, TextSetByCodeFiresNothing) {
    field->becomeFirstResponder();
    log->entries.clear();
    field->setText("13800138000");
    field->setText("");
    EXPECT_TRUE(log->entries.empty());
    EXPECT_EQ(anyCount, 0);
}

// The field is not first responder here, yet insertText and deleteBackward still ask the delegate.
// Typing an empty string asks nothing, hence exactly two records.
TEST_F(TextFieldTest, CodePointsCountForRanges) {
    field->setText("你好");
    field->insertText("吗");
    kit::textinput::type("");
    field->deleteBackward();
    ASSERT_EQ(log->changes.size(), 2u);
    // "你好" is two code points but six UTF-8 bytes, and the caret after setText sits at its end, so
    // the insert range is {2,0} and not {6,0}.
    EXPECT_EQ(log->changes[0].first, (TextRange{2, 0}));
    // After the insert the text has three code points, so deleting the last one is range {2,1},
    // which leaves "你好".
    EXPECT_EQ(log->changes[1].first, (TextRange{2, 1}));
    EXPECT_EQ(field->text(), "你好");
}

struct FilterCase {
    kit::KeyboardType type;
    std::string typed;
    std::string expected;
};

// Inherits the fixture, so each parameter gets a fresh window, field and log through SetUp.
class KeyboardFilterTest : public TextFieldTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(KeyboardFilterTest, TheKeyboardTypeDecidesWhatDesktopKeysType) {
    const auto c = GetParam();
    field->setKeyboardType(c.type);
    field->becomeFirstResponder();
    // type is handed the whole string; the field's keyboard type decides which characters of it
    // are taken.
    kit::textinput::type(c.typed);
    EXPECT_EQ(field->text(), c.expected);
    // Refused characters reach neither the delegate nor the observers.
    EXPECT_EQ(static_cast<std::size_t>(anyCount), kit::textinput::length(c.expected));
}

// A NumberPad keeps digits only. A DecimalPad keeps only the first point ("12.5.0a" becomes
// "12.50") and accepts a leading one. A PhonePad drops the blank but keeps "+", "*" and "#".
// Default takes everything, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Types, KeyboardFilterTest,
    ::testing::Values(FilterCase{kit::KeyboardType::NumberPad, "1a2.3-x", "123"},
                      FilterCase{kit::KeyboardType::DecimalPad, "12.5.0a", "12.50"},
                      FilterCase{kit::KeyboardType::DecimalPad, ".5", ".5"},
                      FilterCase{kit::KeyboardType::PhonePad, "+86 138*#", "+86138*#"},
                      FilterCase{kit::KeyboardType::NumbersAndPunctuation, "11010519491231002X", "11010519491231002X"},
                      FilterCase{kit::KeyboardType::Default, "名字 ab", "名字 ab"}));

// text() includes the marked run while committedText() does not. Commit turns the marked run into
// one ordinary edit and sets primaryLanguage back to "en-US".
TEST_F(TextFieldTest, MarkedTextIsNotCommittedUntilCommit) {
    field->becomeFirstResponder();
    // An application observer that cuts to 4 characters, but never while composing.
    kit::Observation cut(this, kit::TextFieldTextDidChangeNotification, field.get(), [this](const kit::Notification&) {
        // The early return leaves the text alone while a zh-Hans marked range exists, so the
        // seven-character "abnihao" survives the length rule.
        if (field->primaryLanguage() == "zh-Hans" && field->markedTextRange()) return;
        if (kit::textinput::length(field->text()) > 4) field->setText(kit::textinput::substring(field->text(), 0, 4));
    });
    kit::textinput::type("ab");
    kit::textinput::compose("ni");
    // Each compose replaces the current marked run rather than adding to it, so "ni" then "nihao"
    // leaves marked text "nihao" at {2,5}.
    kit::textinput::compose("nihao");
    EXPECT_EQ(field->text(), "abnihao");
    EXPECT_EQ(field->committedText(), "ab");
    EXPECT_EQ(field->markedText(), "nihao");
    EXPECT_EQ(field->markedTextRange(), (TextRange{2, 5}));
    EXPECT_EQ(field->primaryLanguage(), "zh-Hans");
    // Composing the final word still replaces the marked run, so the text becomes "ab你好" before
    // any commit.
    kit::textinput::compose("你好");
    EXPECT_EQ(field->text(), "ab你好");
    log->entries.clear();
    // The delegate sees the text without the marked run ("on 'ab'") and is asked about the whole
    // word at {2,0}.
    kit::textinput::commit();
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(field->primaryLanguage(), "en-US");
    EXPECT_EQ(field->text(), "ab你好");
    // The committed word is asked about as one committed at once would be.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"shouldChange 2,0 '你好' on 'ab'", "editingChanged 'ab你好'",
                                                      "notification 'ab你好'"}));
    kit::textinput::compose("ma");
    kit::textinput::compose("吗");
    // Committing "吗" would make "ab你好吗", five code points. The observer now runs without a marked
    // range and cuts it back to the first four.
    kit::textinput::commit();
    EXPECT_EQ(field->text(), "ab你好");  // cut once committed
}

TEST_F(TextFieldTest, ResigningCommitsTheComposition) {
    field->becomeFirstResponder();
    kit::textinput::compose("好");
    // Giving up first responder ends the composition by committing it, not by discarding it.
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "好");
    EXPECT_FALSE(field->hasMarkedText());
}

// However a composition ends, what it commits meets the keyboard type, the
// filter and the delegate as a word committed at once does: taken, or
// refused whole and told, a word of one character as well (only a key the
// pad does not have goes in silence, and a composition is no key).
TEST_F(TextFieldTest, AnEndedCompositionMeetsTheFieldsRules) {
    // told counts edit-refused notifications sent while the composition ends; text is the expected
    // result.
    struct Case {
        const char* name;
        kit::KeyboardType type;
        const char* composed;
        std::function<void()> end;
        bool allowed;
        const char* text;
        int told;
    };
    const auto commit = [] { kit::textinput::commit(); };
    const auto resign = [this] { field->resignFirstResponder(); };
    // Moving the caret with the left key is a third way to end a composition.
    const auto caret = [] { kit::textinput::key("left"); };
    const std::vector<Case> cases = {
        {"letters on a number pad, the field left", kit::KeyboardType::NumberPad, "你好", resign, true, "138", 1},
        {"letters on a number pad, committed", kit::KeyboardType::NumberPad, "你好", commit, true, "138", 1},
        {"a letter on a number pad, the caret moved", kit::KeyboardType::NumberPad, "你", caret, true, "138", 1},
        {"a Latin letter on a number pad, committed", kit::KeyboardType::NumberPad, "a", commit, true, "138", 1},
        {"digits on a number pad", kit::KeyboardType::NumberPad, "0013", resign, true, "1380013", 0},
        {"full-width digits on a number pad", kit::KeyboardType::NumberPad, "\uff10\uff10\uff11\uff13", commit,
         true, "1380013", 0},
        {"letters in free text", kit::KeyboardType::Default, "你好", resign, true, "138你好", 0},
        {"refused by the delegate", kit::KeyboardType::Default, "你好", resign, false, "138", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setKeyboardType(c.type);
        field->setText("138");
        ASSERT_TRUE(field->becomeFirstResponder());
        // Composing comes before the observation and before allowChange is set, so only what
        // happens when the composition ends is counted or refused.
        kit::textinput::compose(c.composed);
        int told = 0;
        const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                       [&told](const kit::Notification&) { ++told; });
        log->allowChange = c.allowed;
        c.end();
        // Restored at once because the next case's compose also asks the delegate and must be
        // allowed.
        log->allowChange = true;
        EXPECT_EQ(field->text(), c.text);
        EXPECT_FALSE(field->hasMarkedText());
        EXPECT_EQ(told, c.told);
        // Resigning every case, even one that has already resigned, lets the next
        // becomeFirstResponder start a fresh editing session.
        field->resignFirstResponder();
    }
}

TEST_F(TextFieldTest, EditingBeginsAndEndsThroughTheDelegate) {
    log->allowBegin = false;
    // A refused begin leaves the field neither first responder nor editing, and didBegin is never
    // called.
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(log->entries, std::vector<std::string>{"shouldBegin"});
    log->allowBegin = true;
    log->entries.clear();
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(field->isEditing());
    log->allowEnd = false;
    // endEditing asks shouldEnd. When refused it returns false and the field keeps first
    // responder; the second call asks again and then calls didEnd.
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    log->allowEnd = true;
    EXPECT_TRUE(window->endEditing(false));
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(log->entries,
              (std::vector<std::string>{"shouldBegin", "didBegin", "shouldEnd", "shouldEnd", "didEnd"}));
}

TEST_F(TextFieldTest, ADisabledFieldCannotBecomeFirstResponder) {
    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->canBecomeFirstResponder());
}

TEST_F(TextFieldTest, TappingTheFieldStartsEditingAndTheClearButtonClears) {
    // WhileEditing means the clear button appears only once the tap below starts editing.
    field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
    field->setText("abc");
    kit::TouchDispatcher::tap(*window, {60, 120});
    EXPECT_TRUE(field->isFirstResponder());
    ASSERT_TRUE(field->isClearButtonShown());
    log->entries.clear();
    // The clear button's rect is in the field's coordinates; converting to a null view gives
    // window coordinates for the dispatcher.
    const kit::Rect c = field->convertRectTo(field->clearButtonRectForBounds(field->bounds()), nullptr);
    kit::TouchDispatcher::tap(*window, {c.midX(), c.midY()});
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder());
    // Clearing sends the editing-changed action and the notification but no shouldChange, and the
    // field stays first responder.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"editingChanged ''", "notification ''"}));
}

TEST_F(TextFieldTest, ReturnAsksTheDelegateAndInsertsNothing) {
    field->becomeFirstResponder();
    log->entries.clear();
    // Return asks only textFieldShouldReturn and adds no character.
    kit::textinput::key("return");
    EXPECT_EQ(log->entries, std::vector<std::string>{"shouldReturn"});
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, VisibleTextShowsPlaceholderOrDots) {
    field->setPlaceholder("请输入手机号");
    // With empty text the placeholder is what shows.
    EXPECT_EQ(field->visibleText(), "请输入手机号");
    field->setSecureTextEntry(true);
    field->setText("abc");
    // Secure entry shows one identical three-byte sequence for each of the three characters of
    // "abc", not the text.
    EXPECT_EQ(field->visibleText(), "\xE2\x97\x8F\xE2\x97\x8F\xE2\x97\x8F");
    field->setSecureTextEntry(false);
    EXPECT_EQ(field->visibleText(), "abc");
}

TEST_F(TextFieldTest, SideViewsFollowTheirModes) {
    auto left = std::make_shared<kit::View>(kit::Rect(0, 0, 30, 20));
    field->setLeftView(left);
    // UnlessEditing keeps the left view in the field only while the field is not editing.
    field->setLeftViewMode(kit::TextFieldViewMode::UnlessEditing);
    field->layoutIfNeeded();
    EXPECT_EQ(left->superview(), field);
    // A 20-high view in a 40-high field is centred vertically: (40 - 20) / 2 gives y 10.
    EXPECT_EQ(left->frame(), kit::Rect(0, 10, 30, 20));
    // The text rect starts where the 30-wide left view ends.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).x(), 30);
    field->becomeFirstResponder();
    // Once editing begins, the left view is taken out of the field.
    EXPECT_FALSE(left->superview());
}

TEST_F(TextFieldTest, ATypedKeystrokeMayReplaceTheResponder) {
    // A six-digit prompt that resigns on its last digit: the rest goes nowhere.
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->becomeFirstResponder();
    kit::Observation done(this, kit::TextFieldTextDidChangeNotification, field.get(), [this](const kit::Notification&) {
        // Resigning inside the notification of the sixth digit takes the field out of editing in
        // the middle of type().
        if (field->text().size() == 6) field->resignFirstResponder();
    });
    // type() returns false when the responder goes away partway, and the last two digits reach no
    // field.
    EXPECT_FALSE(kit::textinput::type("12345678"));
    EXPECT_EQ(field->text(), "123456");
}

}  // namespace

// --- editing as on a desktop ------------------------------------------------------------

namespace {

struct CaretCase {
    const char* name;
    const char* start;
    // selection is the expected range after the keys, always written as start and length whatever
    // way it was made.
    std::vector<std::string> keys;  // a key's name, or "type:TEXT"
    const char* text;
    TextRange selection;
};

// rfind with position 0 tests for the "type:" prefix, and substr(5) removes it. An ASSERT failure
// in this void helper returns only from the helper, so the case goes on.
void press(const std::string& k) {
    if (k.rfind("type:", 0) == 0) kit::textinput::type(k.substr(5));
    else ASSERT_TRUE(kit::textinput::key(k)) << k;
}

}  // namespace

TEST_F(TextFieldTest, TheCaretKeysMoveTheCaretAndEditsHappenThere) {
    const std::vector<CaretCase> cases = {
        {"left twice, then type", "12345", {"left", "left", "type:x"}, "123x45", {4, 0}},
        {"home, then type", "12345", {"home", "type:0"}, "012345", {1, 0}},
        {"left past the start stays", "ab", {"home", "left", "type:z"}, "zab", {1, 0}},
        {"right past the end stays", "ab", {"right", "type:z"}, "abz", {3, 0}},
        {"backspace deletes before the caret", "12345", {"left", "backspace"}, "1235", {3, 0}},
        {"delete deletes after the caret", "12345", {"home", "delete", "delete"}, "345", {0, 0}},
        {"delete at the end does nothing", "12", {"delete"}, "12", {2, 0}},
        {"select all, then type replaces", "旧的文字", {"select-all", "type:新"}, "新", {1, 0}},
        {"select all, then delete", "abc", {"select-all", "delete"}, "", {0, 0}},
        {"left collapses a selection to its start", "abc", {"select-all", "left", "type:>"}, ">abc", {1, 0}},
        {"end after home", "你好吗", {"home", "end", "backspace"}, "你好", {2, 0}},
        // With shift the caret keys move the selection's end; the anchor stays where the caret was.
        {"shift+left twice, then type", "12345", {"shift+left", "shift+left", "type:x"}, "123x", {4, 0}},
        {"shift+home, then type", "12345", {"left", "shift+home", "type:9"}, "95", {1, 0}},
        {"shift+end, then type", "12345", {"home", "right", "shift+end", "type:0"}, "10", {2, 0}},
        {"shift+right stops at the end", "ab", {"home", "shift+right", "shift+right", "shift+right"}, "ab", {0, 2}},
        {"back across the anchor", "abcd", {"left", "left", "shift+right", "shift+left", "shift+left"}, "abcd",
         {1, 1}},
        {"left ends a shift selection at its start", "abc", {"shift+left", "shift+left", "left", "type:>"}, "a>bc",
         {2, 0}},
        {"backspace deletes the selection", "12345", {"shift+home", "backspace"}, "", {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own text and a fresh editing session, so a caret or selection
        // from an earlier case never carries over.
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        for (const auto& k : c.keys) press(k);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->selectedRange(), c.selection);
        field->resignFirstResponder();
    }
}

// Caret keys themselves ask the delegate nothing; only the typed "9" and the delete are recorded.
TEST_F(TextFieldTest, EveryEditAtTheCaretAsksTheDelegateForItsOwnRange) {
    field->setText("13800");
    field->becomeFirstResponder();
    log->changes.clear();
    kit::textinput::key("home");
    kit::textinput::key("right");
    kit::textinput::type("9");
    kit::textinput::key("delete");
    ASSERT_EQ(log->changes.size(), 2u);
    // home then right puts the caret at 1, so "9" is inserted at {1,0}, giving "193800".
    EXPECT_EQ(log->changes[0], (std::pair<TextRange, std::string>{{1, 0}, "9"}));
    // delete removes the code point after caret 2, the "3", as range {2,1}, which gives "19800".
    EXPECT_EQ(log->changes[1], (std::pair<TextRange, std::string>{{2, 1}, ""}));
    EXPECT_EQ(field->text(), "19800");
}

TEST_F(TextFieldTest, AClickPlacesTheCaretWhereItLands) {
    field->setFont(kit::Font::system(17));
    field->setText("000000");
    // The field starts at window x 20 and left-aligned text starts there, so x 21 is before the
    // first digit.
    kit::TouchDispatcher::tap(*window, {21, 120});  // before the first digit
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 0}));
    const double digit = field->font().widthOfText("0");
    // One point past the end of the third digit snaps the caret to boundary 3.
    kit::TouchDispatcher::tap(*window, {20 + 3 * digit + 1, 120});
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
    kit::TouchDispatcher::tap(*window, {210, 120});  // right of the text
    EXPECT_EQ(field->selectedRange(), (TextRange{6, 0}));

    // Right-aligned, the same digits sit at the right edge.
    field->setTextAlignment(kit::TextAlignment::Right);
    // With right alignment x 25 is left of the text, so the caret goes to its start.
    kit::TouchDispatcher::tap(*window, {25, 120});
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 0}));
    kit::TouchDispatcher::tap(*window, {219, 120});
    EXPECT_EQ(field->selectedRange(), (TextRange{6, 0}));

    // The click that begins editing beside the text leaves the caret at the end.
    field->resignFirstResponder();
    // Unlike the tap at x 25 made while editing, the tap that begins editing does not place the
    // caret by position.
    kit::TouchDispatcher::tap(*window, {60, 120});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->selectedRange(), (TextRange{6, 0}));
}

struct PasteCase {
    const char* name;
    kit::KeyboardType type;
    const char* start;
    bool selectAll;
    const char* clipboard;
    bool allowed;
    const char* text;
    // An empty string here means the paste was refused before the delegate was asked.
    const char* asked;  // the replacement the delegate was asked about; "" when it was not asked
};

TEST_F(TextFieldTest, APasteIsOneEditThroughTheFieldsOwnFilters) {
    const std::vector<PasteCase> cases = {
        {"an SMS code with its blanks", kit::KeyboardType::NumberPad, "", false, " 123 456\n", true, "123456",
         "123456"},
        {"a card number with dashes", kit::KeyboardType::NumberPad, "", false, "6222-0212-3456-7890", true,
         "6222021234567890", "6222021234567890"},
        {"letters on a number pad", kit::KeyboardType::NumberPad, "12", false, "abc", true, "12", ""},
        // A point left out never joins the digits on either side of it.
        {"a second point", kit::KeyboardType::DecimalPad, "", false, "12.50.3", true, "", ""},
        {"a point already in the text", kit::KeyboardType::DecimalPad, "1.5", false, "2.5", true, "1.5", ""},
        {"a point a number pad cannot take", kit::KeyboardType::NumberPad, "", false, "5000.00", true, "", ""},
        {"a point with nothing after it", kit::KeyboardType::NumberPad, "", false, "5000.", true, "5000", "5000"},
        {"replacing the selection", kit::KeyboardType::DecimalPad, "1.5", true, "2.5", true, "2.5", "2.5"},
        // In free text a line break or a tab parts the words as a blank; those at the ends go.
        {"a line break never returns", kit::KeyboardType::Default, "", false, "张\n三", true, "张 三", "张 三"},
        {"lines and tabs of free text", kit::KeyboardType::Default, "", false, "\nhello\r\nworld\tagain\r\n", true,
         "hello world again", "hello world again"},
        {"a line break on a number pad", kit::KeyboardType::NumberPad, "", false, "1380013\n8000", true,
         "13800138000", "13800138000"},
        {"a line break in a code", kit::KeyboardType::NamePhonePad, "", false, "600\n036", true, "600036", "600036"},
        {"refused by the delegate", kit::KeyboardType::NumberPad, "1", false, "23", false, "1", "23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setKeyboardType(c.type);
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        // With select-all the paste replaces the whole text rather than inserting at the caret.
        if (c.selectAll) kit::textinput::key("select-all");
        kit::Pasteboard::general().setString(std::string(c.clipboard));
        // Reset before every paste so each case's checks see only that paste.
        log->allowChange = c.allowed;
        log->entries.clear();
        log->changes.clear();
        anyCount = 0;
        kit::textinput::key("paste");
        EXPECT_EQ(field->text(), c.text);
        // *c.asked is false only for an empty string, the marker for "not asked".
        if (*c.asked) {
            ASSERT_EQ(log->changes.size(), 1u);
            EXPECT_EQ(log->changes[0].second, c.asked);
        } else {
            EXPECT_TRUE(log->changes.empty());
        }
        // Only a paste that the delegate was asked about and allowed changes the text and sends a
        // notification.
        EXPECT_EQ(anyCount, c.allowed && *c.asked ? 1 : 0);
        field->resignFirstResponder();
    }
    // Restores the flag and empties the shared pasteboard so later tests start from a known state.
    log->allowChange = true;
    kit::Pasteboard::general().clear();
}

TEST_F(TextFieldTest, CopyAndCutTakeTheSelectionButNothingFromASecureField) {
    kit::Pasteboard::general().clear();
    field->setText("6222021234567890");
    field->becomeFirstResponder();
    // The pasteboard was cleared first, so an empty optional shows that the bare caret copied
    // nothing.
    kit::textinput::key("copy");  // a bare caret copies nothing
    EXPECT_FALSE(kit::Pasteboard::general().string());
    kit::textinput::key("select-all");
    kit::textinput::key("copy");
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "6222021234567890");
    EXPECT_EQ(field->text(), "6222021234567890");
    kit::Pasteboard::general().setString(std::string("x"));
    // Cut overwrites "x" with the selection and empties the text. Its notification is the only
    // one, since copy sends none.
    kit::textinput::key("cut");
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "6222021234567890");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(anyCount, 1);

    kit::Pasteboard::general().setString(std::string("kept"));
    // In a secure field, copy and cut leave the pasteboard's "kept" and the text unchanged even
    // with everything selected.
    field->setSecureTextEntry(true);
    field->setText("123456");
    kit::textinput::key("select-all");
    kit::textinput::key("copy");
    kit::textinput::key("cut");
    EXPECT_EQ(kit::Pasteboard::general().string().value_or(""), "kept");
    EXPECT_EQ(field->text(), "123456");
    kit::Pasteboard::general().clear();
}

// --- selecting with the mouse -------------------------------------------------------------

namespace {

// One click of a double or triple click: the platform counts them in the touch.
void click(kit::Window& window, kit::Point p, int taps) {
    // A fresh dispatcher for each click; the Began and Ended phases carry the same tapCount, and
    // that count decides single, double or triple.
    kit::TouchDispatcher d(window);
    kit::Touch t;
    t.windowLocation = p;
    t.tapCount = taps;
    t.phase = kit::TouchPhase::Began;
    d.dispatch(t);
    t.phase = kit::TouchPhase::Ended;
    d.dispatch(t);
}

}  // namespace

// As on every Linux desktop: a double click selects the run under it (a
// number with its point, a word, the blanks between), a triple click all of
// it, a drag what it passes over; then what is typed or pasted replaces the
// selection.
TEST_F(TextFieldTest, DoubleAndTripleClicksAndDragsSelect) {
    field->setFont(kit::Font::system(17));
    // Fifteen code points: a blank sits at 2, 6 and 12, "abc" spans 3 to 5, "45.60" spans 7 to 11
    // and the last two letters span 13 to 14.
    const std::string text = "12 abc 45.60 中文";
    // Window x of the boundary before index, measured from the field's left edge at x 20.
    const auto xOf = [this, &text](std::size_t index) {
        return 20 + field->font().widthOfText(kit::textinput::substring(text, 0, index));
    };
    struct Case {
        const char* name;
        std::function<void()> select;
        TextRange selection;
        const char* typed;
        const char* text;
    };
    // Sends tap count 1 and then 2 at one point, as a real double click arrives.
    const auto doubleClick = [this](double x) {
        click(*window, {x, 120}, 1);
        click(*window, {x, 120}, 2);
    };
    const std::vector<Case> cases = {
        {"a double click on a word", [&] { doubleClick(xOf(4) + 2); }, {3, 3}, "9", "12 9 45.60 中文"},
        {"a double click on a number with its point", [&] { doubleClick(xOf(9) + 1); }, {7, 5}, "1", "12 abc 1 中文"},
        {"a double click on a blank", [&] { doubleClick(xOf(2) + 1); }, {2, 1}, "", "12 abc 45.60 中文"},
        {"a double click on other letters", [&] { doubleClick(xOf(13) + 2); }, {13, 2}, "字", "12 abc 45.60 字"},
        {"a triple click", [&] {
             doubleClick(xOf(4));
             click(*window, {xOf(4), 120}, 3);
         }, {0, 15}, "7", "7"},
        {"a drag from the left", [&] { kit::TouchDispatcher::drag(*window, {xOf(3), 120}, {xOf(6), 121}); }, {3, 3},
         "x", "12 x 45.60 中文"},
        {"a drag from the right", [&] { kit::TouchDispatcher::drag(*window, {xOf(12), 118}, {xOf(7), 120}); },
         {7, 5}, "", "12 abc 45.60 中文"},
        {"a drag past the field's edge", [&] { kit::TouchDispatcher::drag(*window, {xOf(7), 120}, {300, 120}); },
         {7, 8}, "0", "12 abc 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(text);
        ASSERT_TRUE(field->becomeFirstResponder());
        c.select();
        EXPECT_EQ(field->selectedRange(), c.selection);
        kit::textinput::type(c.typed);
        EXPECT_EQ(field->text(), c.text);
        field->resignFirstResponder();
    }
}

// A drag over a field being edited selects as it goes (the selection is
// drawn under the finger); one over a field not yet edited begins the
// editing and selects what it passed when it ends. A paste replaces the
// selection; a secure field's double click takes all its dots.
TEST_F(TextFieldTest, ADragSelectsAsItGoesAndAPasteReplacesTheSelection) {
    field->setFont(kit::Font::system(17));
    field->setText("13800138000");
    const double digit = field->font().widthOfText("0");
    // A drag over a field not yet editing begins editing and selects the digits it passed, {3,4}.
    kit::TouchDispatcher::drag(*window, {20 + 3 * digit, 120}, {20 + 7 * digit, 120});
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 4}));

    kit::TouchDispatcher d(*window);
    d.touchBegan({20 + 1 * digit, 120});
    d.touchMoved({20 + 2 * digit, 120});
    d.touchMoved({20 + 5 * digit, 121});
    // The selection is already set before touchEnded, so it follows the moves.
    EXPECT_EQ(field->selectedRange(), (TextRange{1, 4}));
    d.touchEnded({20 + 5 * digit, 121});
    EXPECT_EQ(field->selectedRange(), (TextRange{1, 4}));
    kit::Pasteboard::general().setString(std::string("9"));
    kit::textinput::key("paste");
    // Paste "9" replaces "3800" at {1,4}: "1" + "9" + "138000" gives "19138000", with the caret
    // after the "9" at 2.
    EXPECT_EQ(field->text(), "19138000");
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));
    kit::Pasteboard::general().clear();

    // A click after a selection only places the caret.
    click(*window, {20 + 4 * digit, 120}, 1);
    EXPECT_EQ(field->selectedRange(), (TextRange{4, 0}));

    field->setSecureTextEntry(true);
    field->setText("123456");
    click(*window, {30, 120}, 1);
    click(*window, {30, 120}, 2);
    // In a secure field a double click selects everything, {0,6}, not a run under the click.
    EXPECT_EQ(field->selectedRange(), (TextRange{0, 6}));
}

// A paste reader reads a paste first: its text goes on through the field's
// filters and length, and a paste it refuses is told and changes nothing.
TEST_F(TextFieldTest, APasteReaderReadsAPasteFirst) {
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->setMaxLength(6);
    // The reader keeps what follows "code " and returns nullopt when there is none, which refuses
    // the paste.
    field->setPasteReader([](std::string_view pasted) -> std::optional<std::string> {
        const auto at = pasted.find("code ");
        if (at == std::string_view::npos) return std::nullopt;
        return std::string(pasted.substr(at + 5));
    });
    std::vector<kit::Json> refusals;
    const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                   [&refusals](const kit::Notification& n) { refusals.push_back(n.userInfo); });
    ASSERT_TRUE(field->becomeFirstResponder());
    const auto paste = [](const char* text) {
        kit::Pasteboard::general().setString(std::string(text));
        kit::textinput::key("paste");
    };
    // The reader yields "123 456", then the number-pad filter drops the blank, giving six digits
    // within the limit.
    paste("your code 123 456");
    EXPECT_EQ(field->text(), "123456");
    EXPECT_TRUE(refusals.empty());
    kit::textinput::key("select-all");
    // "123456" has no "code ", so the reader refuses it and the first refusal is "notTaken"; the
    // selection stays.
    paste("123456");
    EXPECT_EQ(field->text(), "123456");
    // The reader yields "1234567", seven digits against a maximum of six even when replacing the
    // whole text, so the refusal is "tooLong".
    paste("code 1234567");
    EXPECT_EQ(field->text(), "123456");
    ASSERT_EQ(refusals.size(), 2u);
    EXPECT_EQ(refusals[0], (kit::Json{{"pasted", true}, {"refusal", "notTaken"}}));
    EXPECT_EQ(refusals[1], (kit::Json{{"pasted", true}, {"refusal", "tooLong"}}));
    // Typing is not read: the reader is the paste's alone.
    kit::textinput::key("select-all");
    // If typing were read, "7" has no "code " and would be refused; instead it replaces the
    // selected text.
    kit::textinput::type("7");
    EXPECT_EQ(field->text(), "7");
    kit::Pasteboard::general().clear();
}
