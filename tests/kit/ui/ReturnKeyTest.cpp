// The desktop's Enter: the field being edited hears return first; then the
// default button of the screen or alert in front is pressed, exactly when a
// click at it would be.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::Rect;

struct ReturnHeard : kit::TextFieldDelegate {
    int count = 0;
    bool textFieldShouldReturn(kit::TextField&) override {
        ++count;
        return true;
    }
};

class ReturnKeyTest : public ::testing::Test {
public:  // the cases below arrange the fixture
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(Rect(0, 0, 375, 667));
    // A screen: a field and its default button.
    std::shared_ptr<kit::View> screen;
    std::shared_ptr<kit::TextField> field;
    std::shared_ptr<ReturnHeard> heard;
    std::vector<std::string> pressed;
    // Screens sliding, while it holds.
    std::optional<kit::TouchPause> slide;

    void SetUp() override { build(); }
    void TearDown() override {
        slide.reset();
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    // A fresh screen on an empty window.
    void build() {
        slide.reset();
        kit::View::resignCurrentFirstResponder();
        for (const auto& v : std::vector<std::shared_ptr<kit::View>>(window->subviews())) v->removeFromSuperview();
        screen = std::make_shared<kit::View>(Rect(0, 0, 375, 667));
        field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
        heard = std::make_shared<ReturnHeard>();
        pressed.clear();
        window->addSubview(screen);
        screen->addSubview(field);
        field->setDelegate(heard);
        window->makeKeyAndVisible();
        kit::returnkey::setDefaultButton(screen, button("screen", *screen));
    }
    std::shared_ptr<kit::Button> button(const std::string& name, kit::View& parent, Rect frame = {20, 300, 200, 44}) {
        auto b = std::make_shared<kit::Button>(frame);
        b->setTitle(name);
        b->addAction(kit::ControlEventTouchUpInside, [this, name](kit::Control&) { pressed.push_back(name); });
        parent.addSubview(b);
        return b;
    }
    // An alert over the window, with a default button when `withDefault`.
    std::shared_ptr<kit::View> alert(bool withDefault) {
        auto a = std::make_shared<kit::View>(Rect(0, 0, 375, 667));
        window->addSubview(a);
        kit::escape::setAction(a, [] {});
        if (withDefault) kit::returnkey::setDefaultButton(a, button("alert", *a));
        return a;
    }
    std::shared_ptr<kit::Control> screenDefault() const { return kit::returnkey::defaultButton(*screen); }
    // A plain view laid over the window (a screen presented over this one, a bar).
    std::shared_ptr<kit::View> over(Rect frame) {
        auto v = std::make_shared<kit::View>(frame);
        window->addSubview(v);
        return v;
    }
    // The screen's default button moved into a clipping panel at `panel`, at `at` inside it.
    void clipped(Rect panel, kit::Point at) {
        auto clip = std::make_shared<kit::View>(panel);
        clip->setClipsToBounds(true);
        screen->addSubview(clip);
        screenDefault()->removeFromSuperview();
        kit::returnkey::setDefaultButton(screen, button("screen", *clip, Rect(at.x, at.y, 200, 44)));
    }
};

TEST_F(ReturnKeyTest, PressesTheDefaultButtonInFrontWhenItCanBeClicked) {
    struct Case {
        const char* name;
        bool editing;
        std::function<void(ReturnKeyTest&)> arrange;
        std::vector<std::string> pressed;
        int returnsHeard;
    };
    const std::vector<Case> cases = {
        {"nothing edited", false, [](ReturnKeyTest&) {}, {"screen"}, 0},
        {"the field hears return first", true, [](ReturnKeyTest&) {}, {"screen"}, 1},
        {"a disabled default stays unpressed", true,
         [](ReturnKeyTest& t) { kit::returnkey::defaultButton(*t.screen)->setEnabled(false); }, {}, 1},
        {"a hidden default stays unpressed", false,
         [](ReturnKeyTest& t) { kit::returnkey::defaultButton(*t.screen)->setHidden(true); }, {}, 0},
        {"a screen that takes no touches takes no Enter", false,
         [](ReturnKeyTest& t) { t.screen->setUserInteractionEnabled(false); }, {}, 0},
        {"a field that ends on exit keeps return to itself", true,
         [](ReturnKeyTest& t) {
             t.field->addAction(kit::ControlEventEditingDidEndOnExit,
                                [&t](kit::Control&) { t.pressed.push_back("field"); });
         },
         {"field"}, 1},
        {"an alert in front takes Enter from the screen and its field", true,
         [](ReturnKeyTest& t) { t.alert(true); }, {"alert"}, 0},
        {"a prompt in front without a default takes Enter too", true, [](ReturnKeyTest& t) { t.alert(false); },
         {}, 0},
        {"a removed alert gives Enter back", false, [](ReturnKeyTest& t) { t.alert(true)->removeFromSuperview(); },
         {"screen"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        c.arrange(*this);
        if (c.editing) {
            ASSERT_TRUE(field->becomeFirstResponder());
        }
        kit::returnkey::press();
        EXPECT_EQ(pressed, c.pressed);
        EXPECT_EQ(heard->count, c.returnsHeard);
    }
}

// The gate is the pointer's: for every arrangement Enter presses the default
// button exactly when a click on the part of it that shows would, at that
// moment. A partly covered button counts as covered when the centre of its
// shown part is.
TEST_F(ReturnKeyTest, EnterPressesOnlyWhatAClickWouldReachAtThatMoment) {
    struct Case {
        const char* name;
        std::function<void(ReturnKeyTest&)> arrange;
        bool reached;
        kit::Point click = {120, 322};  // where a person clicks: the middle of what shows
    };
    const std::vector<Case> cases = {
        {"at rest", [](ReturnKeyTest&) {}, true},
        {"screens sliding", [](ReturnKeyTest& t) { t.slide.emplace(); }, false},
        {"the screen in its first moment", [](ReturnKeyTest& t) { t.screen->refuseTouchesFor(0.4); }, false},
        {"a view over the whole window (the waiting indicator, a screen over this one)",
         [](ReturnKeyTest& t) { t.over(t.window->bounds()); }, false},
        {"a bar over its middle", [](ReturnKeyTest& t) { t.over({0, 310, 375, 20}); }, false},
        {"a bar over its left end only", [](ReturnKeyTest& t) { t.over({0, 290, 60, 70}); }, true},
        {"a hidden view over it", [](ReturnKeyTest& t) { t.over(t.window->bounds())->setHidden(true); }, true},
        {"scrolled out of its clipping panel", [](ReturnKeyTest& t) { t.clipped({0, 200, 375, 100}, {20, 150}); },
         false},
        {"half out of its clipping panel",
         [](ReturnKeyTest& t) { t.clipped({0, 200, 375, 100}, {20, 78}); }, true, {120, 289}},
        {"off the window", [](ReturnKeyTest& t) { t.screenDefault()->setFrame({20, 700, 200, 44}); }, false,
         {120, 660}},
        {"disabled", [](ReturnKeyTest& t) { t.screenDefault()->setEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        c.arrange(*this);
        kit::returnkey::press();
        EXPECT_EQ(pressed, c.reached ? std::vector<std::string>{"screen"} : std::vector<std::string>{});
        pressed.clear();
        window->tapAt(c.click);
        EXPECT_EQ(pressed, c.reached ? std::vector<std::string>{"screen"} : std::vector<std::string>{})
            << "a click there";
    }
}

// Enter is typed on the keyboard: a keypad over the default button is no
// cover, while what lies beneath the keypad still is.
TEST_F(ReturnKeyTest, TheKeypadIsLookedThrough) {
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "the indicator under the keypad" : "the keypad alone");
        build();
        screenDefault()->setFrame({20, 600, 200, 44});
        if (covered) over(window->bounds());
        ASSERT_TRUE(field->becomeFirstResponder());
        loop.advance(kit::Keyboard::kAnimationDuration);
        ASSERT_TRUE(window->keyboardView() && window->keyboardView()->frame().contains({120, 622}));
        kit::returnkey::press();
        EXPECT_EQ(pressed, covered ? std::vector<std::string>{} : std::vector<std::string>{"screen"});
    }
}

// A screen whose button sends with nothing after it to confirm: Enter ends
// the editing and presses nothing, the figures left as typed.
TEST_F(ReturnKeyTest, AScreenCanHaveEnterEndTheEditingOnly) {
    kit::returnkey::setEndsEditing(screen, true);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(kit::textinput::type("7"));
    EXPECT_TRUE(kit::returnkey::press());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_EQ(field->text(), "7");
    EXPECT_EQ(heard->count, 1);
    EXPECT_FALSE(kit::returnkey::press());
    EXPECT_TRUE(pressed.empty());
    auto a = alert(true);  // an alert over it still confirms
    kit::returnkey::press();
    EXPECT_EQ(pressed, std::vector<std::string>{"alert"});
}

// Enter ends an input method's composition; only the next Enter presses.
TEST_F(ReturnKeyTest, AComposedTextIsCommittedFirst) {
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(kit::textinput::compose("ni"));
    EXPECT_TRUE(kit::returnkey::press());
    EXPECT_EQ(field->text(), "ni");
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(kit::returnkey::press());
    EXPECT_EQ(pressed, std::vector<std::string>{"screen"});
}

// The system alert confirms with its one button besides cancel, or its only button.
TEST_F(ReturnKeyTest, TheSystemAlertConfirmsWithItsOneOtherButton) {
    struct Answer : kit::AlertViewDelegate {
        std::vector<int> clicked;
        void clickedButtonAtIndex(kit::AlertView&, int index) override { clicked.push_back(index); }
    };
    struct Case {
        const char* cancel;
        std::vector<std::string> others;
        std::vector<int> clicked;
    };
    const Case cases[] = {
        {"取消", {"确定"}, {1}},
        {"", {"好"}, {0}},
        {"好", {}, {0}},
        {"取消", {"一", "二"}, {}},  // no one button confirms
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cancel << " + " << c.others.size());
        pressed.clear();
        auto answer = std::make_shared<Answer>();
        auto a = kit::AlertView::make("提示", "内容", answer, c.cancel, c.others);
        a->show();
        // Until its buttons have rested a double click's interval it takes no click, and no Enter.
        kit::returnkey::press();
        EXPECT_TRUE(answer->clicked.empty());
        loop.advance(kit::View::kDoubleClickInterval);
        kit::returnkey::press();
        EXPECT_EQ(answer->clicked, c.clicked);
        EXPECT_TRUE(pressed.empty());  // the screen beneath is not pressed
        a->dismissWithClickedButtonIndex(0, false);
        loop.advance(kit::View::kSlowestDoubleClick);  // the next alert's Enters are a new hand's
    }
}

}  // namespace
