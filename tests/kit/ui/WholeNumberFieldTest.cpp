// A field holding a whole number (yuan, shares) takes the point a desktop
// keyboard types and a paste brings: "5000.00" is 5000, never 500000; a
// fraction that is not zero is refused and leaves the field as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/WholeNumber.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/Window.h"

namespace {

using kit::TextRange;

struct Asked : kit::TextFieldDelegate {
    std::vector<std::string> replacements;
    bool shouldChangeCharactersInRange(kit::TextField& f, TextRange r, const std::string& s) override {
        // What the rule keeps replaces the whole text (a composition is asked about as it comes).
        if (!f.hasMarkedText() && r == TextRange{0, kit::textinput::length(f.text())}) replacements.push_back(s);
        else replacements.push_back("composing " + s);
        return true;
    }
};

class WholeNumberFieldTest : public ::testing::Test {
protected:
    static constexpr std::size_t kLength = 7;
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect(0, 0, 375, 667));
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(kit::Rect(20, 100, 200, 40));
    std::shared_ptr<Asked> asked = std::make_shared<Asked>();

    void SetUp() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        window->setHidden(false);
        window->addSubview(field);
        field->setKeyboardType(kit::KeyboardType::NumberPad);
        field->setMaxLength(kLength);
        field->setEditRule(kit::wholeNumberEdit);
        field->setDelegate(asked);
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        kit::Pasteboard::general().clear();
    }
};

struct Case {
    const char* name;
    const char* start;
    TextRange selection;
    enum { Type, Paste, Backspace, Compose } edit;
    const char* input;
    const char* shown;  // right after the edit
    const char* ended;  // once editing ends
};

TEST_F(WholeNumberFieldTest, APointWithZerosAfterItIsNoFraction) {
    const std::vector<Case> cases = {
        // Typed, the point and its zeros stand until editing ends: the next zero is never a digit of the number.
        {"typed with cents", "", {0, 0}, Case::Type, "5000.00", "5000.00", "5000"},
        {"typed, smaller", "", {0, 0}, Case::Type, "30.00", "30.00", "30"},
        {"typed with a point last", "", {0, 0}, Case::Type, "5000.", "5000.", "5000"},
        {"typed with a fraction: its digit is refused", "", {0, 0}, Case::Type, "12.5", "12.", "12"},
        {"typed with a second point", "", {0, 0}, Case::Type, "1.2.3", "1.", "1"},
        {"typed signs, letters and grouping", "", {0, 0}, Case::Type, "-3,0e00+", "3000", "3000"},
        {"typed over the selection", "2000", {0, 4}, Case::Type, "800.0", "800.0", "800"},
        {"a point first: nought, and its fraction refused", "", {0, 0}, Case::Type, ".5", ".", "0"},
        {"leading zeros stay as typed", "", {0, 0}, Case::Type, "005000.0", "005000.0", "005000"},
        {"typed past the length", "", {0, 0}, Case::Type, "12345678", "1234567", "1234567"},
        // The length counts the digits of the number, not the zeros typed after its point.
        {"a point and zeros typed into a full field", "", {0, 0}, Case::Type, "1234567.00", "1234567.00", "1234567"},
        {"a digit put before typed cents", "5000.00", {0, 0}, Case::Type, "1", "15000.00", "15000"},
        {"a digit put before a full number", "1234567", {0, 0}, Case::Type, "8", "1234567", "1234567"},
        // A paste is a finished figure: the whole number at once.
        {"pasted with cents", "", {0, 0}, Case::Paste, "5000.00", "5000", "5000"},
        {"pasted, smaller", "", {0, 0}, Case::Paste, "30.00", "30", "30"},
        {"pasted with a point last", "", {0, 0}, Case::Paste, "5000.", "5000", "5000"},
        {"pasted with blanks and a line break around it", "", {0, 0}, Case::Paste, " 5000.00\n", "5000", "5000"},
        {"pasted over the selection", "2000", {0, 4}, Case::Paste, "5000.00", "5000", "5000"},
        {"pasted after a point typed", "50.", {3, 0}, Case::Paste, "00", "50", "50"},
        {"pasted with leading zeros", "", {0, 0}, Case::Paste, "005000.00", "005000", "005000"},
        {"pasted with its cents past the length", "", {0, 0}, Case::Paste, "1234567.00", "1234567", "1234567"},
        // Read as every number field reads a paste: grouping and units go.
        {"pasted with grouping", "2000", {0, 4}, Case::Paste, "5,000", "5000", "5000"},
        {"pasted with grouping and cents", "", {0, 0}, Case::Paste, "1,000.00", "1000", "1000"},
        {"pasted with a unit", "", {0, 0}, Case::Paste, "500股", "500", "500"},
        {"pasted with letters after it", "2000", {0, 4}, Case::Paste, "3000abc", "3000", "3000"},
        // Refused: the field as it was.
        {"pasted with a fraction", "2000", {0, 4}, Case::Paste, "12.5", "2000", "2000"},
        {"pasted with a second point", "2000", {0, 4}, Case::Paste, "1.2.3", "2000", "2000"},
        {"pasted into a text with a point", "50.0", {4, 0}, Case::Paste, "1", "50.0", "50"},
        {"pasted with a comma that groups no thousands", "2000", {0, 4}, Case::Paste, "5,00", "2000", "2000"},
        {"pasted with a sign", "2000", {0, 4}, Case::Paste, "-3000", "2000", "2000"},
        {"pasted with letters inside", "2000", {0, 4}, Case::Paste, "30e00", "2000", "2000"},
        {"pasted, two numbers", "2000", {0, 4}, Case::Paste, "12\n12", "2000", "2000"},
        {"pasted full-width digits", "2000", {0, 4}, Case::Paste, "\xEF\xBC\x95\xEF\xBC\x90", "50", "50"},
        {"pasted past the length: never cut to another number", "2000", {0, 4}, Case::Paste, "12345678",
         "2000", "2000"},
        // Taking the point away takes its zeros: they never join the digits before it.
        {"the point deleted", "5000.00", {5, 0}, Case::Backspace, "", "5000", "5000"},
        {"the point and a zero selected", "5000.00", {4, 2}, Case::Backspace, "", "5000", "5000"},
        {"the point typed over", "5000.00", {4, 1}, Case::Type, "1", "50001", "50001"},
        {"the last zero deleted", "5000.00", {7, 0}, Case::Backspace, "", "5000.0", "5000"},
        // What an input method commits is judged as typed; full-width digits are digits.
        {"committed with cents", "", {0, 0}, Case::Compose, "5000.00", "5000.00", "5000"},
        {"committed in full width", "2000", {4, 0}, Case::Compose, "\xEF\xBC\x95", "20005", "20005"},
        {"committed with a fraction", "2000", {4, 0}, Case::Compose, "0.5", "2000", "2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        field->setSelectedRange(c.selection);
        asked->replacements.clear();
        std::vector<std::string> notified;
        kit::Observation changed(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                 [&](const kit::Notification&) { notified.push_back(field->text()); });
        switch (c.edit) {
            case Case::Type: kit::textinput::type(c.input); break;
            case Case::Paste:
                kit::Pasteboard::general().setString(std::string(c.input));
                kit::textinput::key("paste");
                break;
            case Case::Backspace: kit::textinput::key("backspace"); break;
            case Case::Compose:
                kit::textinput::compose(c.input);
                kit::textinput::commit();
                break;
        }
        EXPECT_EQ(field->text(), c.shown);
        // Whatever was shown on the way read as a whole number.
        for (const auto& text : notified) EXPECT_TRUE(kit::wholeNumberText(text) || c.edit == Case::Compose) << text;
        // The delegate is asked about what the field keeps, and only that.
        for (const auto& r : asked->replacements)
            EXPECT_TRUE(kit::wholeNumberText(r) || (c.edit == Case::Compose && r == "composing " + std::string(c.input)))
                << r;
        const std::size_t before = notified.size();
        field->resignFirstResponder();
        EXPECT_EQ(field->text(), c.ended);
        // Leaving tells the change it makes, and none when there is none.
        EXPECT_EQ(notified.size(), before + (std::string(c.shown) == c.ended ? 0 : 1));
    }
}

// Nothing else reads the rule's way: a refused edit asks no one and tells nothing.
TEST_F(WholeNumberFieldTest, ARefusedEditFiresNothing) {
    field->setText("2000");
    ASSERT_TRUE(field->becomeFirstResponder());
    int changes = 0;
    kit::Observation changed(this, kit::TextFieldTextDidChangeNotification, field.get(),
                             [&changes](const kit::Notification&) { ++changes; });
    kit::textinput::type("a-.");
    kit::textinput::type("5");  // after "2000." a fraction
    EXPECT_EQ(field->text(), "2000.");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(asked->replacements, (std::vector<std::string>{"2000."}));
}

// An edit the rule takes that leaves the text as it was still ends the
// selection: a selected "2" retyped as 2500 is 2500, never 500. And the
// caret stands after what a paste put in, as the rule read it, never after
// as many characters as the clipboard held.
TEST_F(WholeNumberFieldTest, TheCaretGoesOnAfterWhatEachEditPutIn) {
    const auto amounts = [](const kit::TextEdit& edit) { return kit::decimalNumberEdit(edit, 2); };
    struct Case {
        const char* name;
        bool amount;
        const char* start;
        std::vector<std::string> keys;  // a key's name, "type:TEXT" or "paste:TEXT"
        const char* text;
        TextRange selection;
    };
    const std::vector<Case> cases = {
        {"a whole number retyped from its first digit", false, "2", {"select-all", "type:2500"}, "2500", {4, 0}},
        {"a quantity retyped", false, "1", {"select-all", "type:100"}, "100", {3, 0}},
        {"an amount retyped", true, "1", {"select-all", "type:100.55"}, "100.55", {6, 0}},
        {"a price retyped", true, "9", {"select-all", "type:9.5"}, "9.5", {3, 0}},
        {"the same digit over a selection inside", true, "123", {"home", "right", "shift+right", "type:25"}, "1253",
         {3, 0}},
        {"a grouped paste before a digit", false, "2", {"home", "paste:1,000", "type:5"}, "100052", {5, 0}},
        {"a paste with a unit before digits", true, "12", {"home", "paste:3元", "type:0"}, "3012", {2, 0}},
        {"a paste with blanks around it", true, "", {"paste: ¥ 1,234.50 \n"}, "1234.50", {7, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.amount) field->setEditRule(amounts);
        else field->setEditRule(kit::wholeNumberEdit);
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        for (const auto& k : c.keys) {
            if (k.rfind("type:", 0) == 0) {
                kit::textinput::type(k.substr(5));
            } else if (k.rfind("paste:", 0) == 0) {
                kit::Pasteboard::general().setString(k.substr(6));
                kit::textinput::key("paste");
            } else {
                kit::textinput::key(k);
            }
        }
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->selectedRange(), c.selection);
        field->resignFirstResponder();
    }
}

}  // namespace
