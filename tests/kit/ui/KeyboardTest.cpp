/*
 * Tests the shared keyboard as text fields become and resign first responder. The fixture records
 * every show, hide and frame-change notification with its begin frame, end frame, duration and the
 * clock time it was posted. On a 375 by 667 window the 216-point keyboard rises from y 667 to y
 * 451. The will-notifications come when focus changes, and the did-notifications come 0.25 seconds
 * later as the run loop advances. Other cases cover a fresh process, changing windows, custom
 * input and accessory views, typing by tapping keys, and reading a move out of a notification.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace {

using kit::Rect;

// One recorded notification: its name, begin and end frames from the user info, its duration, and
// the clock time it arrived.
struct Posted {
    std::string name;
    Rect begin, end;
    double duration = 0;
    double at = 0;
};

class KeyboardTest : public ::testing::Test {
protected:
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
    std::shared_ptr<kit::TextField> other = std::make_shared<kit::TextField>(Rect(20, 200, 200, 40));
    std::vector<Posted> posted;
    // Holds the six Observation objects made in SetUp for as long as the fixture lives.
    std::vector<kit::Observation> observations;

    void SetUp() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
        makeWindow(375, 667);
        // All six keyboard notifications go to one callback, so posted keeps them in the order
        // they were sent.
        for (const char* n : {kit::KeyboardWillShowNotification, kit::KeyboardDidShowNotification,
                              kit::KeyboardWillHideNotification, kit::KeyboardDidHideNotification,
                              kit::KeyboardWillChangeFrameNotification, kit::KeyboardDidChangeFrameNotification})
            observations.emplace_back(this, n, nullptr, [this](const kit::Notification& note) {
                const auto& u = note.userInfo;
                // The frames are read from the JSON user info and the duration with get<double>;
                // at is the clock time when the notification was delivered.
                posted.push_back({note.name, kit::rectFromJson(u[kit::KeyboardFrameBeginUserInfoKey]),
                                  kit::rectFromJson(u[kit::KeyboardFrameEndUserInfoKey]),
                                  u[kit::KeyboardAnimationDurationUserInfoKey].get<double>(), clock->now()});
            });
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    // Replaces the window and puts both fields on the new one; the wide-screen test uses it for a
    // 414 by 736 window.
    void makeWindow(double w, double h) {
        window = std::make_shared<kit::Window>(Rect(0, 0, w, h));
        window->setHidden(false);
        window->addSubview(field);
        window->addSubview(other);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& p : posted) out.push_back(p.name);
        return out;
    }
};

// The end frame is at y 667 − 216 = 451. Only the two will-notifications are posted at once. At
// 0.2 seconds the presentation frame is partway between 451 and 667 and no did-notification has
// come. At 0.25 seconds both did-notifications arrive.
TEST_F(KeyboardTest, RisesOverAQuarterSecondWithItsFrames) {
    const double t0 = clock->now();
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(names(), (std::vector<std::string>{kit::KeyboardWillShowNotification,
                                                 kit::KeyboardWillChangeFrameNotification}));
    for (const auto& p : posted) {
        EXPECT_EQ(p.begin, Rect(0, 667, 375, 216));
        EXPECT_EQ(p.end, Rect(0, 451, 375, 216));
        EXPECT_EQ(p.duration, 0.25);
    }
    auto& kb = kit::Keyboard::shared();
    EXPECT_TRUE(kb.isVisible());
    EXPECT_EQ(window->keyboardView(), kb.containerView());
    // The model frame is at its end value at once; only presentationFrame moves during the
    // animation.
    EXPECT_EQ(kb.containerView()->frame(), Rect(0, 451, 375, 216));  // the model value at once
    loop.advance(0.2);
    EXPECT_EQ(posted.size(), 2u);
    const Rect mid = kb.containerView()->presentationFrame();
    EXPECT_GT(mid.y(), 451);
    EXPECT_LT(mid.y(), 667);
    loop.advance(0.05);
    ASSERT_EQ(names(), (std::vector<std::string>{kit::KeyboardWillShowNotification,
                                                 kit::KeyboardWillChangeFrameNotification,
                                                 kit::KeyboardDidChangeFrameNotification,
                                                 kit::KeyboardDidShowNotification}));
    EXPECT_NEAR(posted.back().at - t0, 0.25, 1e-6);
    EXPECT_TRUE(kb.showsSystemKeyboard());
    EXPECT_EQ(kb.systemKeyboard()->type(), kit::KeyboardType::NumberPad);
}

TEST_F(KeyboardTest, TheFirstFocusOfAFreshProcessRaisesIt) {
    // No keyboard exists yet, as at start-up: nothing has asked for one.
    struct Case {
        const char* name;
        bool customKeys;
    };
    // After discard() no keyboard exists. The first focus must still post will show and raise the
    // keyboard, whether with the system keys or with a custom input view.
    for (const Case c : {Case{"the system keys", false}, Case{"a custom input view", true}}) {
        SCOPED_TRACE(c.name);
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::discard();
        posted.clear();
        auto pad = std::make_shared<kit::View>();
        field->setInputView(c.customKeys ? pad : nullptr);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(names(), (std::vector<std::string>{kit::KeyboardWillShowNotification,
                                                     kit::KeyboardWillChangeFrameNotification}));
        auto& kb = kit::Keyboard::shared();
        EXPECT_TRUE(kb.isVisible());
        EXPECT_EQ(window->keyboardView(), kb.containerView());
        EXPECT_EQ(kb.currentInputView() == pad, c.customKeys);
        loop.advance(0.3);
    }
    field->setInputView(nullptr);
}

// Falling, the end frame returns to y 667 and isVisible is false at once. Did hide arrives after
// 0.25 seconds, when the window no longer has a keyboard view.
TEST_F(KeyboardTest, FallsWhenTheFieldResigns) {
    field->becomeFirstResponder();
    loop.advance(0.3);
    posted.clear();
    field->resignFirstResponder();
    EXPECT_EQ(names(), (std::vector<std::string>{kit::KeyboardWillHideNotification,
                                                 kit::KeyboardWillChangeFrameNotification}));
    EXPECT_EQ(posted[1].begin, Rect(0, 451, 375, 216));
    EXPECT_EQ(posted[1].end, Rect(0, 667, 375, 216));
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    loop.advance(0.25);
    EXPECT_EQ(names().back(), kit::KeyboardDidHideNotification);
    EXPECT_FALSE(window->keyboardView());
}

// Moving focus posts no hide. The first notification's begin and end frames are equal, because the
// keyboard stays where it is while its keys change to DecimalPad.
TEST_F(KeyboardTest, MovingBetweenFieldsKeepsItUp) {
    field->becomeFirstResponder();
    loop.advance(0.3);
    posted.clear();
    other->setKeyboardType(kit::KeyboardType::DecimalPad);
    other->becomeFirstResponder();
    loop.advance(0.3);
    for (const auto& p : posted) EXPECT_EQ(p.name.find("Hide"), std::string::npos) << p.name;
    EXPECT_EQ(posted.front().begin, posted.front().end);
    EXPECT_EQ(kit::Keyboard::shared().systemKeyboard()->type(), kit::KeyboardType::DecimalPad);
}

// Resigning at 0.1 seconds into the rise means no did-notification is posted for the rise; only
// the fall gets its did change frame and did hide.
TEST_F(KeyboardTest, ResigningMidwayReportsOnlyTheFall) {
    field->becomeFirstResponder();
    loop.advance(0.1);
    field->resignFirstResponder();
    loop.advance(0.5);
    EXPECT_EQ(names(), (std::vector<std::string>{
                           kit::KeyboardWillShowNotification, kit::KeyboardWillChangeFrameNotification,
                           kit::KeyboardWillHideNotification, kit::KeyboardWillChangeFrameNotification,
                           kit::KeyboardDidChangeFrameNotification, kit::KeyboardDidHideNotification}));
}

// The window and its fields are destroyed while the keyboard is up. The next window's first focus
// must start the rise again from y 667, not from where the old keyboard stood.
TEST_F(KeyboardTest, AKeyboardLeftUpOnAWindowThatIsGoneStartsOverFromTheBottom) {
    field->becomeFirstResponder();
    loop.advance(0.3);
    window.reset();
    field.reset();  // first responder gone without resigning
    other.reset();
    posted.clear();
    auto next = std::make_shared<kit::Window>(Rect(0, 0, 375, 667));
    next->setHidden(false);
    auto f = std::make_shared<kit::TextField>(Rect(0, 0, 100, 30));
    next->addSubview(f);
    f->becomeFirstResponder();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0].name, kit::KeyboardWillShowNotification);
    EXPECT_EQ(posted[0].begin, Rect(0, 667, 375, 216));
    EXPECT_EQ(next->keyboardView(), kit::Keyboard::shared().containerView());
    f->resignFirstResponder();
}

TEST_F(KeyboardTest, WideScreensGetATallerKeyboard) {
    makeWindow(414, 736);
    field->becomeFirstResponder();
    // At width 414 the keyboard is 226 tall, so it ends at y 510; at width 320 it is 216.
    EXPECT_EQ(posted[0].end, Rect(0, 736 - 226, 414, 226));
    EXPECT_EQ(kit::Keyboard::heightForScreenWidth(320), 216);
}

TEST_F(KeyboardTest, ACustomInputViewReplacesTheKeysAtTheKeyboardSize) {
    auto pad = std::make_shared<kit::View>(Rect(0, 0, 100, 50));
    field->setInputView(pad);
    auto bar = std::make_shared<kit::View>(Rect(0, 0, 10, 44));
    field->setInputAccessoryView(bar);
    field->becomeFirstResponder();
    auto& kb = kit::Keyboard::shared();
    EXPECT_EQ(kb.currentInputView(), pad);
    // The accessory bar takes the top 44 points and the pad is stretched below it to 375 by 216.
    // The whole keyboard is 260 tall and ends at y 667 − 260 = 407.
    EXPECT_EQ(pad->frame(), Rect(0, 44, 375, 216));
    EXPECT_EQ(bar->frame(), Rect(0, 0, 375, 44));
    EXPECT_EQ(posted[0].end, Rect(0, 667 - 260, 375, 260));
    // Cleared: the next time it is the system keyboard of the field's type.
    field->setInputView(nullptr);
    field->setInputAccessoryView(nullptr);
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->resignFirstResponder();
    field->becomeFirstResponder();
    EXPECT_TRUE(kb.showsSystemKeyboard());
    EXPECT_EQ(kb.systemKeyboard()->type(), kit::KeyboardType::NumberPad);
    // Once cleared, the pad is taken off the keyboard entirely, not just hidden.
    EXPECT_FALSE(pad->superview());
}

TEST_F(KeyboardTest, TappingKeysTypesThroughTheSamePath) {
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    int changes = 0;
    kit::Observation obs(this, kit::TextFieldTextDidChangeNotification, field.get(),
                         [&](const kit::Notification&) { ++changes; });
    field->becomeFirstResponder();
    // Risen, and rested there a double click's interval.
    loop.advance(kit::Keyboard::kAnimationDuration + kit::View::kDoubleClickInterval);
    auto keys = kit::Keyboard::shared().systemKeyboard();
    auto tapKey = [&](const char* label) {
        const auto* k = keys->keyWithLabel(label);
        ASSERT_TRUE(k) << label;
        // The key's rect is converted into window space, where the dispatcher takes its tap
        // points.
        const Rect r = keys->convertRectTo(k->rect, nullptr);
        kit::TouchDispatcher::tap(*window, {r.midX(), r.midY()});
    };
    tapKey("1");
    tapKey("8");
    tapKey("⌫");
    tapKey("0");
    // The text goes "1", "18", "1", "10", and each of the four taps, including the deletion, posts
    // one text-change notification.
    EXPECT_EQ(field->text(), "10");
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(KeyboardTest, TheLetterKeyboardShiftsOnce) {
    field->becomeFirstResponder();
    loop.advance(0.3);
    auto keys = kit::Keyboard::shared().systemKeyboard();
    keys->press(*keys->keyWithLabel("⇧"));
    keys->press(*keys->keyWithLabel("X"));
    keys->press(*keys->keyWithLabel("x"));
    keys->press(*keys->keyWithLabel("space"));
    // Shift applies to the next letter only, so the lowercase x that follows can be found and
    // typed, giving "Xx ".
    EXPECT_EQ(field->text(), "Xx ");
}

}  // namespace

namespace {

// A keyboard notification read for its move, with what is missing filled in.
TEST(KeyboardMoveTest, ReadsTheDurationAndTheEndFrame) {
    // The fallback is returned as the end frame when the user info has no end frame or there is no
    // user info at all.
    const kit::Rect fallback(0, 667, 0, 0);
    struct Case {
        const char* what;
        kit::Json userInfo;
        double duration;
        kit::Rect end;
    };
    // A missing duration reads as 0. A duration given as text is not parsed and also reads as 0.
    const Case cases[] = {
        {"both", {{kit::KeyboardAnimationDurationUserInfoKey, 0.25},
                  {kit::KeyboardFrameEndUserInfoKey, kit::rectToJson({0, 451, 375, 216})}},
         0.25, {0, 451, 375, 216}},
        {"no duration", {{kit::KeyboardFrameEndUserInfoKey, kit::rectToJson({0, 451, 375, 216})}}, 0,
         {0, 451, 375, 216}},
        {"a duration as text", {{kit::KeyboardAnimationDurationUserInfoKey, "0.25"}}, 0, fallback},
        {"no user info", nullptr, 0, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kit::Notification note;
        note.userInfo = c.userInfo;
        const kit::KeyboardMove move = kit::keyboardMoveOf(note, fallback);
        EXPECT_EQ(move.duration, c.duration);
        EXPECT_EQ(move.endFrame, c.end);
    }
}

}  // namespace
