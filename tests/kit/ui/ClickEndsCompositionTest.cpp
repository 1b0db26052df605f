// A click anywhere but the field being edited ends its composition through
// the field's own rules before whatever the click presses reads the field:
// a button, a table row, a tap recogniser, a bar button, a button the keys
// press as a click would, Escape ending the editing and the wheel's drag. A
// word the field refuses is told and dropped, and that is all the press
// does: the field stays as it was, and the next press acts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "VcProbe.h"

namespace {

using kit::Rect;

class ClickEndsCompositionTest : public vctest::ControllerTest {
protected:
    void SetUp() override {
        screen = probe("A");
        nav = kit::ViewController::make<kit::NavigationController>(screen);
        show(nav);
        kit::View& view = *screen->view();

        field = std::make_shared<kit::TextField>(Rect(20, 80, 300, 40));
        field->setMaxLength(10);
        view.addSubview(field);

        button = std::make_shared<kit::Button>(Rect(20, 140, 200, 40));
        button->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { read("button"); });
        view.addSubview(button);
        kit::returnkey::setDefaultButton(screen->view(), button);

        auto tapped = std::make_shared<kit::View>(Rect(20, 200, 200, 40));
        tapped->addGestureRecognizer(
            std::make_shared<kit::TapGestureRecognizer>([this](kit::GestureRecognizer&) { read("recogniser"); }));
        view.addSubview(tapped);

        table = std::make_shared<kit::TableView>(Rect(0, 260, 375, 100));
        rows = kit::StaticTable::attach(
            *table, {{.rows = {{.cell = std::make_shared<kit::TableViewCell>(), .height = 50,
                                .onSelect = [this] { read("row"); }}}}});
        view.addSubview(table);

        auto barButton = std::make_shared<kit::Button>(Rect(0, 0, 40, 40));
        barButton->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { read("bar button"); });
        screen->navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withCustomView(barButton));
        screen->navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withTitle("关闭", [this] { read("bar title"); }));
        field->addAction(kit::ControlEventEditingDidEnd, [this](kit::Control&) { read("editing ended"); });
        table->addScrollObserver(dragged);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        ControllerTest::TearDown();
    }

    // The table's drags, as a screen that ends editing on one hears them.
    struct DragReader : kit::ScrollViewDelegate {
        explicit DragReader(ClickEndsCompositionTest& test) : test(test) {}
        void scrollViewWillBeginDragging(kit::ScrollView&) override { test.read("wheel"); }
        ClickEndsCompositionTest& test;
    };

    // What a press read of the field: its text, and whether a word was still being composed.
    void read(const std::string& what) {
        reads.push_back(what + ": " + field->text() + (field->hasMarkedText() ? " (composing)" : ""));
    }
    kit::Point centreOf(const kit::View& v) const { return v.convertPointTo({v.bounds().midX(), v.bounds().midY()}, nullptr); }
    // Where each press lands.
    kit::Point at(const std::string& target) {
        const auto& bar = *nav->navigationBar();
        if (target == "button") return centreOf(*button);
        if (target == "recogniser") return {120, 220};
        if (target == "row") return table->convertPointTo({100, 25}, nullptr);
        if (target == "bar button") return centreOf(*bar.rightViews().at(0));
        return centreOf(*bar.leftViews().at(0));
    }

    std::shared_ptr<vctest::Probe> screen;
    std::shared_ptr<kit::NavigationController> nav;
    std::shared_ptr<kit::TextField> field;
    std::shared_ptr<kit::Button> button;
    std::shared_ptr<kit::TableView> table;
    std::shared_ptr<kit::StaticTable> rows;
    std::shared_ptr<DragReader> dragged = std::make_shared<DragReader>(*this);
    std::vector<std::string> reads;
};

TEST_F(ClickEndsCompositionTest, APressActsOnAWordTakenAndNotOnOneRefused) {
    // An alert over the field, whose confirming button Enter presses as a click would.
    auto alert = std::make_shared<kit::View>(window->bounds());
    auto confirm = std::make_shared<kit::Button>(Rect(20, 400, 200, 40));
    confirm->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { read("alert"); });
    alert->addSubview(confirm);
    kit::returnkey::setDefaultButton(alert, confirm);

    struct Press {
        std::string name;
        std::string reader;  // what reads the field when the press acts
        std::function<void()> press;
        std::function<void()> before = [] {};
        std::function<void()> after = [] {};
    };
    const auto click = [this](const std::string& target) { return [this, target] { window->tapAt(at(target)); }; };
    const std::vector<Press> presses = {
        {"a button", "button", click("button")},
        {"a recogniser", "recogniser", click("recogniser")},
        {"a row", "row", click("row")},
        {"a bar button", "bar button", click("bar button")},
        {"a bar title", "bar title", click("bar title")},
        {"Enter on an alert's button", "alert", [] { kit::returnkey::press(); },
         [this, &alert] { window->addSubview(alert); }, [&alert] { alert->removeFromSuperview(); }},
        // The field stands in a view Escape cancels with that button, as a prompt's field does.
        {"Escape on the cancelling button", "button", [] { kit::escape::press(); },
         [this] { kit::escape::setCancelButton(screen->view(), button); },
         [this] { kit::escape::setCancelButton(screen->view(), nullptr); }},
        {"Escape ending the editing", "editing ended", [] { kit::escape::press(); }},
        {"the wheel", "wheel", [this] { table->wheelBy({0, 10}); },
         [] {}, [this] { loop.advance(kit::ScrollView::kWheelRestSeconds); }},
    };
    for (const auto& p : presses) {
        for (const bool refused : {false, true}) {
            SCOPED_TRACE(p.name + (refused ? " after a word refused" : " after a word taken"));
            field->setText("abcdefgh");
            ASSERT_TRUE(field->becomeFirstResponder());
            p.before();
            // Eleven characters are past the field's ten.
            kit::textinput::compose(refused ? "张三丰" : "张三");
            int told = 0;
            const kit::Observation refusals(this, kit::TextFieldEditRefusedNotification, field.get(),
                                            [&told](const kit::Notification&) { ++told; });
            reads.clear();
            p.press();
            if (!refused) {
                EXPECT_EQ(reads, std::vector<std::string>{p.reader + ": abcdefgh张三"});
                EXPECT_EQ(told, 0);
            } else {
                // Told, and nothing else: the field as it was, still being edited.
                EXPECT_EQ(reads, std::vector<std::string>{});
                EXPECT_EQ(told, 1);
                EXPECT_EQ(field->text(), "abcdefgh");
                EXPECT_FALSE(field->hasMarkedText());
                EXPECT_TRUE(field->isFirstResponder());
                // The next press acts, on what the person has seen.
                p.press();
                EXPECT_EQ(reads, std::vector<std::string>{p.reader + ": abcdefgh"});
            }
            p.after();
            kit::View::resignCurrentFirstResponder();
        }
    }
}

// A click in the field places the caret after the word; the keyboard's own
// keys work on the composition (Backspace takes its last letter).
TEST_F(ClickEndsCompositionTest, TheFieldAndTheKeyboardKeepTheirOwnWays) {
    field->setText("ab");
    ASSERT_TRUE(field->becomeFirstResponder());
    // The keys take clicks once the keyboard has risen and rested.
    loop.advance(kit::Keyboard::kAnimationDuration + kit::View::kDoubleClickInterval);
    kit::textinput::compose("nihao");
    auto& keyboard = *kit::Keyboard::shared().systemKeyboard();
    const auto* backspace = [&keyboard]() -> const kit::SystemKeyboardView::Key* {
        for (const auto& k : keyboard.keys())
            if (k.action == kit::SystemKeyboardView::KeyAction::Backspace) return &k;
        return nullptr;
    }();
    ASSERT_NE(backspace, nullptr);
    window->tapAt(keyboard.convertPointTo({backspace->rect.midX(), backspace->rect.midY()}, nullptr));
    EXPECT_EQ(field->markedText(), "niha");

    window->tapAt({25, 100});
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(field->text(), "abniha");
    EXPECT_TRUE(field->isFirstResponder());
}

}  // namespace
