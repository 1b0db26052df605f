// How much a field takes and what holding it costs: an edit goes in whole
// when it fits the room the field has and is refused whole when it does not,
// and the click after a long paste costs work bounded by what the field holds
// (once), then nothing more; drawing costs what shows.
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/DecimalNumber.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TextLayout.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::KeyboardType;
using kit::TextRange;

std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + unit.size());
    while (out.size() + unit.size() <= bytes) out += unit;
    return out;
}

// Blanks are left out, as an identity-number field leaves them.
bool notBlank(std::string_view ch) { return ch != " " && ch != "\xE3\x80\x80"; }

class TextFieldLengthTest : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(kit::Rect(0, 0, 375, 667));
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(kit::Rect(20, 100, 200, 40));

    void SetUp() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        window->setHidden(false);
        window->addSubview(field);
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        kit::Pasteboard::general().clear();
    }

    // Puts the caret where a case starts; what it returns counts the changes the edit then makes.
    kit::Observation startEditing(const std::string& text, TextRange selection, int& changes) {
        field->setText(text);
        EXPECT_TRUE(field->becomeFirstResponder());
        field->setSelectedRange(selection);
        return kit::Observation(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                [&changes](const kit::Notification&) { ++changes; });
    }
    void paste(const std::string& text) {
        kit::Pasteboard::general().setString(text);
        kit::textinput::key("paste");
    }
    // The text laid out by `what`, in bytes.
    template <class F>
    std::uint64_t workOf(F&& what) {
        const std::uint64_t before = kit::TextLayout::laidOutBytes();
        what();
        return kit::TextLayout::laidOutBytes() - before;
    }
    void click(kit::Point p) { kit::TouchDispatcher::tap(*window, p); }
    // One frame of the field, as the window draws it.
    void draw() {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 240, 60), &cairo_surface_destroy);
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
        kit::GraphicsContext ctx(cr.get());
        field->draw(ctx, field->bounds());
    }
};

enum class Told { Nothing, TooLong, Unreadable };

struct RoomCase {
    const char* name;
    KeyboardType type;
    std::size_t maxLength;
    bool dropsBlanks;
    const char* start;
    TextRange selection;  // selected before the edit
    enum { Paste, Type, Insert, Backspace } edit;
    const char* input;
    const char* text;
    Told told;
};

// A card number, a code or a name cut to fit is another: what does not fit
// goes in not at all, and a paste or a word committed at once is told.
TEST_F(TextFieldLengthTest, AnEditThatDoesNotFitIsRefusedWhole) {
    const std::vector<RoomCase> cases = {
        {"a paste that fills what is left", KeyboardType::NumberPad, 11, false, "138", {3, 0}, RoomCase::Paste,
         "00138000", "13800138000", Told::Nothing},
        {"a paste one longer than the room", KeyboardType::NumberPad, 11, false, "138", {3, 0}, RoomCase::Paste,
         "001380001380", "138", Told::TooLong},
        {"a 20-digit card into 19", KeyboardType::NumberPad, 19, false, "", {0, 0}, RoomCase::Paste,
         "62220212345678901234", "", Told::TooLong},
        {"over a selection the selection's room counts", KeyboardType::DecimalPad, 12, false, "12.34", {0, 5},
         RoomCase::Paste, "35.5", "35.5", Told::Nothing},
        {"the filters go first, then the length", KeyboardType::NumberPad, 6, false, "", {0, 0}, RoomCase::Paste,
         "1a2 3\n4-5 6", "123456", Told::Nothing},
        {"...and what they leave is not cut", KeyboardType::NumberPad, 6, false, "", {0, 0}, RoomCase::Paste,
         "1a2 3\n4-5 6 7 8", "", Told::TooLong},
        {"a paste with nothing the field takes", KeyboardType::NumberPad, 6, false, "12", {2, 0}, RoomCase::Paste,
         "abc", "12", Told::Unreadable},
        {"a full field takes no keystroke, and says so", KeyboardType::NumberPad, 6, false, "123456", {6, 0},
         RoomCase::Type, "7", "123456", Told::TooLong},
        {"a keystroke at the start of a full text", KeyboardType::Default, 10, false, "一二三四五六七八九十", {0, 0},
         RoomCase::Type, "零", "一二三四五六七八九十", Told::TooLong},
        {"a key the pad does not have goes in silence", KeyboardType::NumberPad, 6, false, "12", {2, 0},
         RoomCase::Type, "a", "12", Told::Nothing},
        {"...but a character an input method commits is told", KeyboardType::NumberPad, 6, false, "12", {2, 0},
         RoomCase::Insert, "元", "12", Told::Unreadable},
        {"a full-width digit typed is a digit", KeyboardType::NumberPad, 6, false, "12", {2, 0}, RoomCase::Type,
         "\uff13", "123", Told::Nothing},
        {"...committed at once too, and bounded as digits", KeyboardType::NumberPad, 6, false, "12", {2, 0},
         RoomCase::Insert, "\uff13\uff14\uff15\uff16\uff17", "12", Told::TooLong},
        {"...pasted too", KeyboardType::DecimalPad, 6, false, "", {0, 0}, RoomCase::Paste, "\uff11\uff12.5",
         "12.5", Told::Nothing},
        {"...but free text keeps them as they are", KeyboardType::Default, 6, false, "", {0, 0}, RoomCase::Insert,
         "\uff11\uff12", "\uff11\uff12", Told::Nothing},
        {"a keystroke over the selection fits", KeyboardType::NumberPad, 6, false, "123456", {5, 1}, RoomCase::Type,
         "7", "123457", Told::Nothing},
        {"a word committed at once that fits", KeyboardType::Default, 6, false, "", {0, 0}, RoomCase::Insert,
         "中国工商银行", "中国工商银行", Told::Nothing},
        {"a word committed at once that does not", KeyboardType::Default, 4, false, "", {0, 0}, RoomCase::Insert,
         "中国工商银行", "", Told::TooLong},
        {"blanks go before the length is counted", KeyboardType::NumbersAndPunctuation, 18, true, "", {0, 0},
         RoomCase::Paste, "110105 1949\xE3\x80\x80" "1231 002X", "11010519491231002X", Told::Nothing},
        {"an identity number with a label before it", KeyboardType::NumbersAndPunctuation, 18, true, "", {0, 0},
         RoomCase::Paste, "身份证号：110105194912310021", "", Told::TooLong},
        {"text set by code is kept and may be shortened", KeyboardType::NumberPad, 4, false, "1234567", {7, 0},
         RoomCase::Backspace, "", "123456", Told::Nothing},
        {"...but takes nothing more", KeyboardType::NumberPad, 4, false, "1234567", {7, 0}, RoomCase::Paste, "8",
         "1234567", Told::TooLong},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setKeyboardType(c.type);
        field->setMaxLength(c.maxLength);
        field->setCharacterFilter(c.dropsBlanks ? kit::TextField::CharacterFilter(notBlank) : nullptr);
        int changes = 0;
        const kit::Observation changed = startEditing(c.start, c.selection, changes);
        std::vector<kit::Json> refusals;
        const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                       [&refusals](const kit::Notification& n) { refusals.push_back(n.userInfo); });
        switch (c.edit) {
            case RoomCase::Paste: paste(c.input); break;
            case RoomCase::Type: kit::textinput::type(c.input); break;
            case RoomCase::Insert: kit::textinput::insert(c.input); break;
            case RoomCase::Backspace: kit::textinput::key("backspace"); break;
        }
        EXPECT_EQ(field->text(), c.text);
        // An edit that brought nothing in changed nothing.
        EXPECT_EQ(changes, std::string(c.text) == c.start ? 0 : 1);
        if (c.told == Told::Nothing) {
            EXPECT_TRUE(refusals.empty());
        } else {
            ASSERT_EQ(refusals.size(), 1u);
            EXPECT_EQ(refusals[0], (kit::Json{{"pasted", c.edit == RoomCase::Paste},
                                              {"refusal", c.told == Told::TooLong ? "tooLong" : "notTaken"}}));
        }
        field->resignFirstResponder();
    }
}

// A length bounds what is committed, never a spelling still being composed:
// "zhongguogongshangyinhang" can be finished; whatever ends the composition
// takes what it commits whole, or refuses it whole and tells so.
TEST_F(TextFieldLengthTest, ACompositionIsBoundedOnlyWhenCommitted) {
    const std::string spelling = "zhongguogongshangyinhang";
    struct Case {
        const char* name;
        const char* start;
        TextRange selection;
        std::vector<std::string> compositions;  // in turn, the last one committed
        std::function<void()> end;
        const char* text;
        std::size_t caret;
        bool refused;
    };
    const auto commit = [] { kit::textinput::commit(); };
    const std::vector<Case> cases = {
        {"characters chosen for the spelling fit", "", {0, 0}, {spelling, "中国工商银行"}, commit, "中国工商银行", 6,
         false},
        {"in the middle, over a selection whose room counts", "600000", {2, 4}, {spelling, "中国工商"}, commit,
         "60中国工商", 6, false},
        {"the spelling committed as it is", "", {0, 0}, {spelling}, commit, "", 0, true},
        {"beside text: the room left", "60", {2, 0}, {spelling}, commit, "60", 2, true},
        {"ended by leaving the field", "", {0, 0}, {spelling}, [this] { field->resignFirstResponder(); }, "", 0,
         true},
        {"ended by moving the caret", "6000", {1, 0}, {spelling}, [] { kit::textinput::key("home"); }, "6000", 0,
         true},
    };
    field->setMaxLength(6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int changes = 0;
        const kit::Observation changed = startEditing(c.start, c.selection, changes);
        int refusals = 0;
        const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                       [&refusals](const kit::Notification&) { ++refusals; });
        for (const auto& composition : c.compositions) kit::textinput::compose(composition);
        const std::string composed = c.compositions.back();
        EXPECT_EQ(field->markedText(), composed);
        const std::string start = c.start;
        EXPECT_EQ(field->text(), start.substr(0, c.selection.location) + composed + start.substr(c.selection.end()));
        c.end();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_FALSE(field->hasMarkedText());
        EXPECT_EQ(field->selectedRange(), (TextRange{c.caret, 0}));
        // Each composition, then the commit or its taking away.
        EXPECT_EQ(changes, static_cast<int>(c.compositions.size()) + 1);
        EXPECT_EQ(refusals, c.refused ? 1 : 0);
        field->resignFirstResponder();
    }
}

// A refused edit leaves the field exactly as it was, its selection included:
// a word composed over "00" of "2000" and refused is no "20", whichever way
// it came in (a key, a word committed, a composition taken away and its word
// sent, one ended by a click elsewhere, a paste). Nothing is heard but the
// composition coming and going, and the next key replaces the selection.
TEST_F(TextFieldLengthTest, ARefusedEditLeavesTheFieldAndItsSelectionAsTheyWere) {
    enum class Kind { Nickname, Amount, Code };
    enum class Way { Key, Word, WordAfterComposing, ClickElsewhere, Paste };
    struct Case {
        const char* name;
        Kind kind;
        const char* start;
        int selectLeft;  // shift+left from the end; -1 selects all
        Way way;
        const char* input;
        const char* refusal;
        const char* next;  // a key then typed, and what it leaves
        const char* after;
    };
    const std::vector<Case> cases = {
        {"an input method's unit over an amount's cents", Kind::Amount, "2000", 2, Way::Word, "万", "notTaken", "5",
         "205"},
        {"...its composition taken away, then its word sent", Kind::Amount, "2000", 2, Way::WordAfterComposing, "万",
         "notTaken", "5", "205"},
        {"...ended by a click elsewhere", Kind::Amount, "2000", 2, Way::ClickElsewhere, "万", "notTaken", "5", "205"},
        {"...pasted", Kind::Amount, "2000", 2, Way::Paste, "万", "notTaken", "5", "205"},
        {"a letter typed over an amount's selection", Kind::Amount, "12.5", 1, Way::Key, "a", "", "0", "12.0"},
        {"a nickname selected whole, an eleven-character word", Kind::Nickname, "abcdefgh", -1, Way::Word,
         "一二三四五六七八九十一", "tooLong", "x", "x"},
        {"...ended by a click elsewhere", Kind::Nickname, "abcdefgh", -1, Way::ClickElsewhere,
         "一二三四五六七八九十一", "tooLong", "x", "x"},
        {"...pasted", Kind::Nickname, "abcdefgh", -1, Way::Paste, "一二三四五六七八九十一", "tooLong", "x", "x"},
        {"letters over a code's digits", Kind::Code, "600036", 3, Way::Word, "招商", "notTaken", "9", "6009"},
        {"...digits too many for the room", Kind::Code, "600036", 3, Way::WordAfterComposing,
         "\uff11\uff12\uff13\uff14", "tooLong", "9", "6009"},
        {"...a key the pad does not have", Kind::Code, "600036", 3, Way::Key, "a", "", "9", "6009"},
    };
    auto button = std::make_shared<kit::View>(kit::Rect(20, 300, 100, 40));
    window->addSubview(button);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setEditRule(nullptr);
        switch (c.kind) {
            case Kind::Nickname:
                field->setKeyboardType(KeyboardType::Default);
                field->setMaxLength(10);
                break;
            case Kind::Amount:
                field->setKeyboardType(KeyboardType::DecimalPad);
                field->setMaxLength(12);
                field->setEditRule([](const kit::TextEdit& edit) -> kit::EditVerdict {
                    return kit::decimalNumberEdit(edit, 2);
                });
                break;
            case Kind::Code:
                field->setKeyboardType(KeyboardType::NumberPad);
                field->setMaxLength(6);
                break;
        }
        int changes = 0;
        const kit::Observation changed = startEditing(c.start, {kit::textinput::length(c.start), 0}, changes);
        if (c.selectLeft < 0) kit::textinput::key("select-all");
        for (int i = 0; i < c.selectLeft; ++i) kit::textinput::key("shift+left");
        const TextRange selected = field->selectedRange();
        std::vector<std::string> refusals;
        const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                       [&refusals](const kit::Notification& n) {
                                           refusals.push_back(kit::textOfValue(kit::valueForKey(n.userInfo, "refusal")));
                                       });
        std::string heard = c.start;
        const kit::Observation told(this, kit::TextFieldTextDidChangeNotification, field.get(),
                                    [this, &heard](const kit::Notification&) { heard = field->text(); });
        switch (c.way) {
            case Way::Key: kit::textinput::type(c.input); break;
            case Way::Word:
                kit::textinput::compose(c.input);
                kit::textinput::commit();
                break;
            case Way::WordAfterComposing:
                kit::textinput::compose(c.input);
                kit::textinput::compose("");
                kit::textinput::insert(c.input);
                break;
            case Way::ClickElsewhere:
                kit::textinput::compose(c.input);
                click({70, 320});
                break;
            case Way::Paste: paste(c.input); break;
        }
        EXPECT_EQ(field->text(), c.start);
        EXPECT_EQ(field->selectedRange(), selected);
        EXPECT_FALSE(field->hasMarkedText());
        EXPECT_TRUE(field->isFirstResponder());
        // Told once, why; a key the pad does not have in silence.
        EXPECT_EQ(refusals, *c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
        // What listeners last heard is the field as it was.
        EXPECT_EQ(heard, c.start);
        if (c.way == Way::Key || c.way == Way::Paste) {
            EXPECT_EQ(changes, 0);
        }
        kit::textinput::type(c.next);
        EXPECT_EQ(field->text(), c.after);
        field->resignFirstResponder();
    }
}

struct LongPaste {
    const char* name;
    KeyboardType type;
    std::size_t maxLength;
    std::string clipboard;
    std::size_t held;  // code points the field holds after the paste
};

TEST_F(TextFieldLengthTest, TheClickAfterALongPasteCostsWhatTheFieldHoldsOnce) {
    constexpr std::size_t kMegabyte = 1 << 20;
    // 1 MB of "12" lines, as a text editor copies them: 699,050 digits once the line breaks go.
    const std::string lines = repeated("12\n", kMegabyte);
    const std::size_t none = kit::TextField::kNoMaxLength;
    const std::vector<LongPaste> cases = {
        // Refused whole: nothing past one more than the room is even gathered.
        {"digit lines into a price", KeyboardType::DecimalPad, 12, lines, 0},
        {"digit lines into an amount", KeyboardType::NumberPad, 5, lines, 0},
        {"digit lines into a feedback text", KeyboardType::Default, 500, lines, 0},
        {"digit lines into a field without a length", KeyboardType::NumberPad, none, lines, 699050},
        {"one character a quarter MB long", KeyboardType::Default, none, repeated("1", kMegabyte / 4),
         kMegabyte / 4},
        {"wide characters, past what one layout can measure", KeyboardType::Default, none,
         repeated("\xE4\xB8\xAD", kMegabyte / 2), kMegabyte / 2 / 3},
        {"control characters", KeyboardType::Default, none, repeated("a\x01\x1b\x7f\t", 64 << 10),
         (64 << 10) / 5 * 5},
        {"zero-width characters", KeyboardType::Default, none,
         repeated("1\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF", 64 << 10), (64 << 10) / 10 * 4},
        // A blank between the lines, none after the last.
        {"Windows line breaks", KeyboardType::Default, none, repeated("ab\r\n", 64 << 10), (64 << 10) / 4 * 3 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->setKeyboardType(c.type);
        field->setMaxLength(c.maxLength);
        field->setText("");
        ASSERT_TRUE(field->becomeFirstResponder());
        paste(c.clipboard);
        ASSERT_EQ(kit::textinput::length(field->text()), c.held);
        EXPECT_EQ(field->text().find_first_of("\r\n\t"), std::string::npos);

        // The first click measures the line once; the next ones only search it.
        const std::uint64_t first = workOf([&] { click({30, 120}); });
        EXPECT_LE(first, 2 * field->text().size() + 16384);
        const std::size_t caret = field->selectedRange().location;
        EXPECT_LE(caret, c.held);
        // Near the start of the field lies what shows of the line's end.
        if (c.held > 1000) {
            EXPECT_GT(caret, c.held - 1000);
        }
        EXPECT_EQ(workOf([&] { click({120, 120}); }), 0u);
        EXPECT_EQ(workOf([&] { kit::textinput::key("home"); }), 0u);
        // Drawing lays out what shows, not the line.
        EXPECT_LE(workOf([&] { draw(); }), 4096u);
        field->resignFirstResponder();
    }
}

}  // namespace
