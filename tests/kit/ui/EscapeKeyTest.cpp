// The desktop's Escape: ends editing first, then cancels the front-most view that can be cancelled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::Rect;

// The fixture is a 375 by 667 window, made key and visible, holding one text field. Each cancel
// action made by cancellable appends its name to cancelled, so a case checks both whether a press
// cancelled something and in what order.
class EscapeKeyTest : public ::testing::Test {
public:  // the cases below arrange the fixture
    // The run loop runs on a manual clock, so time passes only when a case calls loop.advance. An
    // example is refuseTouchesFor(0.4) followed by advance(0.5).
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
    // Names logged by cancel actions, in order; each case compares the whole vector with its
    // expected list.
    std::vector<std::string> cancelled;
    // Screens sliding, while it holds.
    std::optional<kit::TouchPause> slide;

    void SetUp() override {
        // The first responder is reached through a static call and outlives any one window. A
        // field left editing by an earlier test would otherwise take the first Escape here.
        kit::View::resignCurrentFirstResponder();
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        // The keyboard is a single shared instance; resetting it keeps one test's raised keyboard
        // out of the next.
        kit::Keyboard::shared().reset();
    }
    // A view over the window that Escape cancels by logging its name.
    std::shared_ptr<kit::View> cancellable(const std::string& name, kit::View& parent) {
        // The frame covers the whole window, so the view lies over everything added before it.
        auto v = std::make_shared<kit::View>(Rect(0, 0, 375, 667));
        parent.addSubview(v);
        // The name is captured by value, so the action keeps its own copy after the caller's
        // string is gone.
        kit::escape::setAction(v, [this, name] { cancelled.push_back(name); });
        return v;
    }
};

TEST_F(EscapeKeyTest, EndsEditingFirstAndPutsTheKeyboardAway) {
    auto alert = cancellable("alert", *window);
    // The alert was added after the field and would lie in front of it. Bringing the field forward
    // makes editing the only thing the first press has to deal with.
    window->bringSubviewToFront(field.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    // press() reports whether it did anything: ending the edit counts as acting even though
    // nothing is cancelled.
    EXPECT_TRUE(kit::escape::press());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_TRUE(cancelled.empty());
    // With editing over, the second press reaches the alert; a single name shows that only one
    // view was cancelled.
    EXPECT_TRUE(kit::escape::press());
    EXPECT_EQ(cancelled, std::vector<std::string>{"alert"});
}

// Each case builds a menu and then an alert on the window, with inner inside the alert, then
// changes the arrangement and expects exactly one view cancelled.
TEST_F(EscapeKeyTest, WithNothingEditedTheFrontMostShownViewIsCancelled) {
    struct Case {
        const char* name;
        std::function<void(kit::View& menu, kit::View& alert, kit::View& inner)> arrange;
        std::vector<std::string> expected;
    };
    // Untouched, inner (a child of the last-added alert) is front-most. Hiding inner leaves the
    // alert. An alpha of 0 on the alert skips it and its child, leaving the menu. Bringing the
    // menu forward puts it in front of both.
    const std::vector<Case> cases = {
        {"the last added lies in front", [](kit::View&, kit::View&, kit::View&) {}, {"inner"}},
        {"a hidden view is skipped", [](kit::View&, kit::View&, kit::View& inner) { inner.setHidden(true); },
         {"alert"}},
        {"a view fading out is skipped",
         [](kit::View&, kit::View& alert, kit::View&) { alert.setAlpha(0); },
         {"menu"}},
        {"brought to the front",
         [](kit::View& menu, kit::View&, kit::View&) { menu.superview()->bringSubviewToFront(&menu); },
         {"menu"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cancelled.clear();
        auto menu = cancellable("menu", *window);
        auto alert = cancellable("alert", *window);
        auto inner = cancellable("inner", *alert);
        c.arrange(*menu, *alert, *inner);
        EXPECT_TRUE(kit::escape::press());
        EXPECT_EQ(cancelled, c.expected);
        // Removing the alert takes inner with it, so the next case starts from the field alone.
        menu->removeFromSuperview();
        alert->removeFromSuperview();
    }
}

// Unlike the first test, the edited field lies inside the cancellable view, so a single press
// cancels the prompt instead of only ending the edit.
TEST_F(EscapeKeyTest, AFieldInsideACancellableViewCancelsThatView) {
    // A password prompt: its own field takes the keys, Escape closes the prompt.
    auto prompt = cancellable("prompt", *window);
    // A hidden 1 by 1 field still becomes first responder, as the assertion checks; it takes keys
    // without showing.
    auto hidden = std::make_shared<kit::TextField>(Rect(0, 0, 1, 1));
    hidden->setHidden(true);
    prompt->addSubview(hidden);
    ASSERT_TRUE(hidden->becomeFirstResponder());
    EXPECT_TRUE(kit::escape::press());
    EXPECT_EQ(cancelled, std::vector<std::string>{"prompt"});
}

// A screen with a close button: Escape presses it as a click on it would,
// once nothing is being edited; what is in front of the screen comes first.
TEST_F(EscapeKeyTest, AScreensCloseButtonIsPressedAsAClickWould) {
    struct Case {
        const char* name;
        std::function<void(EscapeKeyTest&, kit::View& screen)> arrange;
        std::vector<std::string> expected;
    };
    // A field being edited uses up the Escape pressed inside arrange, so the press below reaches
    // the close button. A prompt in front is cancelled instead of the close button. A plain view
    // covering the window, or a touch pause, lets nothing act.
    const std::vector<Case> cases = {
        {"at rest", [](EscapeKeyTest&, kit::View&) {}, {"close"}},
        {"the field being edited: the first Escape ends the editing",
         [](EscapeKeyTest& t, kit::View& screen) {
             screen.addSubview(t.field);
             ASSERT_TRUE(t.field->becomeFirstResponder());
             EXPECT_TRUE(kit::escape::press());
             EXPECT_FALSE(t.field->isFirstResponder());
         },
         {"close"}},
        {"a prompt in front", [](EscapeKeyTest& t, kit::View&) { t.cancellable("prompt", *t.window); }, {"prompt"}},
        {"a view over it that cancels nothing",
         [](EscapeKeyTest& t, kit::View&) { t.window->addSubview(std::make_shared<kit::View>(t.window->bounds())); },
         {}},
        {"sliding in", [](EscapeKeyTest& t, kit::View&) { t.slide.emplace(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cancelled.clear();
        // The subviews are copied first because each removeFromSuperview changes the window's
        // list. This also takes the fixture's field off the window.
        for (const auto& v : std::vector<std::shared_ptr<kit::View>>(window->subviews())) v->removeFromSuperview();
        auto screen = std::make_shared<kit::View>(window->bounds());
        window->addSubview(screen);
        auto close = std::make_shared<kit::Button>(Rect(320, 20, 40, 40));
        close->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { cancelled.push_back("close"); });
        screen->addSubview(close);
        // Registers the button as the screen's close button, so Escape presses it through its
        // TouchUpInside action.
        kit::escape::setCloseButton(screen, close);
        c.arrange(*this, *screen);
        // The return value is not checked here; the outcome is read only from cancelled.
        kit::escape::press();
        EXPECT_EQ(cancelled, c.expected);
        // Ending the pause here keeps one case's slide out of the next.
        slide.reset();
    }
}

// A key is a click by other means: Escape cancels an alert, a prompt or a
// sheet by pressing its cancel button, or a view a click on which cancels it
// (a dimmed ground) by doing what that click does, exactly when the click
// would land at that moment.
TEST_F(EscapeKeyTest, ItCancelsOnlyWhenAClickOnWhatItStandsForWouldLand) {
    struct Case {
        const char* name;
        std::function<void(EscapeKeyTest&, kit::View& alert)> arrange;
        bool acts;
    };
    // acts says whether a press should return true and a click should land. refuseTouchesFor(0.4)
    // blocks until 0.5 seconds have passed. An alert animating from alpha 0.02 towards 1 refuses.
    // A plain full-window view on top catches the click, so the alert under it does not act.
    const std::vector<Case> cases = {
        {"at rest", [](EscapeKeyTest&, kit::View&) {}, true},
        {"screens sliding", [](EscapeKeyTest& t, kit::View&) { t.slide.emplace(); }, false},
        {"in its first moment", [](EscapeKeyTest&, kit::View& alert) { alert.refuseTouchesFor(0.4); }, false},
        {"past its first moment",
         [](EscapeKeyTest& t, kit::View& alert) {
             alert.refuseTouchesFor(0.4);
             t.loop.advance(0.5);
         },
         true},
        {"fading in",
         [](EscapeKeyTest&, kit::View& alert) {
             alert.setAlpha(0.02);
             kit::View::animate(0.25, [&alert] { alert.setAlpha(1); });
         },
         false},
        {"under the waiting indicator",
         [](EscapeKeyTest& t, kit::View&) { t.window->addSubview(std::make_shared<kit::View>(t.window->bounds())); },
         false},
        {"from a field inside it", [](EscapeKeyTest& t, kit::View& alert) {
             alert.addSubview(t.field);
             ASSERT_TRUE(t.field->becomeFirstResponder());
         },
         true},
        {"from a field inside it, in its first moment",
         [](EscapeKeyTest& t, kit::View& alert) {
             alert.addSubview(t.field);
             ASSERT_TRUE(t.field->becomeFirstResponder());
             alert.refuseTouchesFor(0.4);
         },
         false},
    };
    // The alert either has a cancel button, or a tap on the alert itself cancels it and the same
    // cancel is its Escape action.
    for (const bool byButton : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(byButton ? "its cancel button, " : "a click on it, ") + c.name);
            // Each case starts with no pause, no editing, an empty window and an empty log.
            slide.reset();
            kit::View::resignCurrentFirstResponder();
            for (const auto& v : std::vector<std::shared_ptr<kit::View>>(window->subviews())) v->removeFromSuperview();
            cancelled.clear();
            auto cancel = [this] { cancelled.push_back("cancelled"); };
            auto alert = std::make_shared<kit::View>(window->bounds());
            auto box = std::make_shared<kit::View>(Rect(40, 250, 295, 150));
            alert->addSubview(box);
            window->addSubview(alert);
            // The box spans x 40 to 335 and y 250 to 400, so (187, 325) is its centre. The button
            // sits at y 100 to 150 inside the box, which is y 350 to 400 in the window, so (187,
            // 375) is the button's centre.
            kit::Point click = {187, 325};
            if (byButton) {
                auto button = std::make_shared<kit::Button>(Rect(0, 100, 295, 50));
                button->addAction(kit::ControlEventTouchUpInside, [cancel](kit::Control&) { cancel(); });
                box->addSubview(button);
                kit::escape::setCancelButton(alert, button);
                click = {187, 375};
            } else {
                alert->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([cancel](kit::GestureRecognizer& g) {
                    // Only a recognised tap cancels; other state changes reported to the handler
                    // do nothing.
                    if (g.state() == kit::kGestureRecognized) cancel();
                }));
                kit::escape::setAction(alert, cancel);
            }
            c.arrange(*this, *alert);
            const std::vector<std::string> expected =
                c.acts ? std::vector<std::string>{"cancelled"} : std::vector<std::string>{};
            // The press must act exactly when acts says so, and must log at most the one
            // "cancelled".
            EXPECT_EQ(kit::escape::press(), c.acts);
            EXPECT_EQ(cancelled, expected);
            // Ending any editing left by the press means the click below is judged with nothing
            // being edited.
            if (field->isFirstResponder()) kit::View::resignCurrentFirstResponder();
            cancelled.clear();
            // The click at the same point must give the same result as Escape did, which is the
            // rule this test checks.
            window->tapAt(click);
            EXPECT_EQ(cancelled, expected) << "a click there";
        }
    }
    // Releases the pause in case the last case ran with a slide.
    slide.reset();
}

// With no registered view on screen, press() returns false.
TEST_F(EscapeKeyTest, NothingToCancelAndAGoneViewIsForgotten) {
    EXPECT_FALSE(kit::escape::press());
    {
        auto gone = cancellable("gone", *window);
        // Once removed and its last local pointer dropped at the end of the block, the view no
        // longer counts for Escape.
        gone->removeFromSuperview();
    }
    EXPECT_FALSE(kit::escape::press());
    auto off = std::make_shared<kit::View>();  // registered but on no window
    // A view that is registered but attached to no window is never cancelled.
    kit::escape::setAction(off, [this] { cancelled.push_back("off"); });
    EXPECT_FALSE(kit::escape::press());
    // Passing nullptr clears the registration; the empty log confirms that "off" never ran.
    kit::escape::setAction(off, nullptr);
    EXPECT_TRUE(cancelled.empty());
}

}  // namespace
