// A click anywhere but the field being edited ends its composition through
// the field's own rules before whatever the click presses reads the field:
// a button, a table row, a tap recogniser, a bar button, and a button the
// keys press as a click would. A word the field refuses is told and dropped,
// so what the press reads is the field as it was.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationBar.h"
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
        window->layoutIfNeeded();
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        ControllerTest::TearDown();
    }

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
    std::vector<std::string> reads;
};

TEST_F(ClickEndsCompositionTest, WhatAClickPressesReadsTheWordCommittedOrRefused) {
    struct Case {
        const char* word;
        const char* read;
        int told;
    };
    const std::vector<Case> words = {
        {"张三", "abcdefgh张三", 0},
        // Eleven characters: refused whole and told, the field as it was.
        {"张三丰", "abcdefgh", 1},
    };
    for (const std::string target : {"button", "recogniser", "row", "bar button", "bar title"}) {
        for (const auto& w : words) {
            SCOPED_TRACE(target + " after " + w.word);
            field->setText("abcdefgh");
            ASSERT_TRUE(field->becomeFirstResponder());
            kit::textinput::compose(w.word);
            int told = 0;
            const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                           [&told](const kit::Notification&) { ++told; });
            reads.clear();
            window->tapAt(at(target));
            EXPECT_EQ(reads, std::vector<std::string>{target + ": " + w.read});
            EXPECT_EQ(field->text(), w.read);
            EXPECT_EQ(told, w.told);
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

// A key that presses a button as a click would (Enter on the default button
// of an alert over the field) ends the composition first, as the click does.
TEST_F(ClickEndsCompositionTest, AButtonTheKeysPressReadsTheFieldCommitted) {
    auto alert = std::make_shared<kit::View>(window->bounds());
    window->addSubview(alert);
    auto confirm = std::make_shared<kit::Button>(Rect(20, 400, 200, 40));
    confirm->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { read("alert"); });
    alert->addSubview(confirm);
    kit::returnkey::setDefaultButton(alert, confirm);

    field->setText("abcdefgh");
    ASSERT_TRUE(field->becomeFirstResponder());
    kit::textinput::compose("张三丰");
    int told = 0;
    const kit::Observation refused(this, kit::TextFieldEditRefusedNotification, field.get(),
                                   [&told](const kit::Notification&) { ++told; });
    EXPECT_TRUE(kit::returnkey::press());
    EXPECT_EQ(reads, std::vector<std::string>{"alert: abcdefgh"});
    EXPECT_EQ(told, 1);
}

}  // namespace
