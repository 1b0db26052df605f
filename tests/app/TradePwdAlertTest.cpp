// The trade-password prompt, driven as a person would: keystrokes go to the
// first responder through the keyboard path, time moves on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertFixture.h"
#include "app/FieldPaste.h"
#include "app/MVTradePwdAlertView.h"
#include "kit/foundation/Pasteboard.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/TextInput.h"

namespace {

struct HandOver {
    std::string pwd;
    double at;
};

class Receiver : public MVTradePwdAlertViewDelegate {
public:
    explicit Receiver(kit::RunLoop& loop) : loop_(loop) {}
    void checkTradePwd(const std::string& pwd) override { got.push_back({pwd, loop_.now()}); }
    std::vector<HandOver> got;

private:
    kit::RunLoop& loop_;
};

class PromptTest : public AlertFixture {
protected:
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>(loop);
    // As the using screens do: only the window keeps the prompt.
    std::weak_ptr<MVTradePwdAlertView> weak;

    std::shared_ptr<MVTradePwdAlertView> prompt() const { return weak.lock(); }

    void open(bool animated = true) {
        auto p = MVTradePwdAlertView::create();
        p->setDelegate(receiver);
        p->showAlertView(animated);
        weak = p;
    }
    void openAndFocus() {
        open();
        loop.advance(MVTradePwdAlertView::kShowSeconds);
        ASSERT_TRUE(prompt()->inputTextField()->isFirstResponder());
    }
    std::vector<bool> boxes() const {
        std::vector<bool> out;
        for (const auto& b : prompt()->btns()) out.push_back(b->isSelected());
        return out;
    }
    static bool type(const std::string& digits) { return kit::textinput::type(digits); }
    static void paste(const std::string& text) {
        kit::Pasteboard::general().setString(text);
        ASSERT_TRUE(kit::textinput::key("paste"));
        kit::Pasteboard::general().clear();
    }
};

// The keys come to the prompt as it starts to fade in: a digit typed straight
// on after the press that asked is the password's first.
TEST_F(PromptTest, TakesKeysAsItFadesInAndHandsOverOnceASecondAfterTheSixthDigit) {
    open();
    auto p = prompt();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->superview(), window);
    EXPECT_EQ(p->frame(), window->bounds());
    EXPECT_TRUE(p->inputTextField()->isFirstResponder());
    EXPECT_TRUE(kit::Keyboard::shared().isVisible());
    loop.advance(0.2);
    EXPECT_GT(p->presentationAlpha(), 0.0);
    EXPECT_LT(p->presentationAlpha(), 1.0);
    ASSERT_TRUE(type("1"));
    EXPECT_EQ(boxes(), (std::vector<bool>{true, false, false, false, false, false}));
    loop.advance(0.05);
    p.reset();

    ASSERT_TRUE(type("23"));
    EXPECT_EQ(boxes(), (std::vector<bool>{true, true, true, false, false, false}));
    ASSERT_TRUE(kit::textinput::key("backspace"));
    EXPECT_EQ(boxes(), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_EQ(prompt()->selectedCount(), 2);
    ASSERT_TRUE(type("3456"));
    const double sixth = loop.now();
    EXPECT_EQ(prompt()->selectedCount(), 6);
    EXPECT_EQ(boxes(), std::vector<bool>(6, true));

    loop.advance(0.2);  // faded out: off the window, keyboard down
    EXPECT_EQ(prompt()->superview(), nullptr);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    loop.advance(0.79);
    EXPECT_TRUE(receiver->got.empty());
    loop.advance(0.01);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].pwd, "123456");
    EXPECT_NEAR(receiver->got[0].at - sixth, 1.0, 1e-9);
    loop.advance(5);
    EXPECT_EQ(receiver->got.size(), 1u);
    EXPECT_TRUE(weak.expired());  // the next request gets a fresh, empty prompt
}

// Blanks and line breaks are left out of a paste; more than six digits are
// refused whole, never cut to six.
TEST_F(PromptTest, PastedTextLosesItsBlanksAndMoreThanSixDigitsAreRefused) {
    struct Case {
        const char* pasted;
        const char* pwd;
    };
    for (Case c : {Case{"1 2 3 4 5 6 7 8", ""}, Case{"12 3456", "123456"}, Case{"123\n456", "123456"},
                   Case{" 654321 ", "654321"}, Case{"98 76", "9876"}}) {
        SCOPED_TRACE(c.pasted);
        receiver->got.clear();
        openAndFocus();
        paste(c.pasted);
        auto p = prompt();
        EXPECT_EQ(p->inputTextField()->text(), c.pwd);
        const long n = static_cast<long>(std::string(c.pwd).size());
        EXPECT_EQ(p->selectedCount(), n);
        for (long i = 0; i < 6; ++i) EXPECT_EQ(p->btns()[i]->isSelected(), i < n);
        p.reset();
        loop.advance(1.0);
        if (n == 6) {
            ASSERT_EQ(receiver->got.size(), 1u);
            EXPECT_EQ(receiver->got[0].pwd, c.pwd);
        } else {
            EXPECT_TRUE(receiver->got.empty());
            prompt()->removeTheView();
            loop.advance(0.2);
        }
        loop.advance(1.0);
    }
}

// The boxes count committed digits only: a word an input method composes
// there fills no box, and once committed (by the input method, by the
// desktop's way of taking the composition away and sending the word, or by
// leaving the field) it goes in whole when it is digits that fit, else it is
// refused whole and told, never cut to its digits.
TEST_F(PromptTest, AComposedWordFillsNoBoxAndIsRefusedWholeUnlessItIsDigits) {
    FieldPaste::tellRefusals();  // as the application does
    struct Case {
        const char* typed;
        const char* composed;
        long boxes;          // once committed
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"", "abcdef", 0, FieldPaste::kInputNotTakenNotice},
        {"", "12abcd", 0, FieldPaste::kInputNotTakenNotice},
        {"12", "abcd", 2, FieldPaste::kInputNotTakenNotice},
        // Full-width digits are the digits they stand for.
        {"12", "\uFF13\uFF14\uFF15\uFF16", 6, ""},
        {"12", "34567", 2, FieldPaste::kInputTooLongNotice},
        {"12", "3456", 6, ""},
    };
    enum class Commit { InputMethod, Desktop, FieldLeft };
    for (const Commit way : {Commit::InputMethod, Commit::Desktop, Commit::FieldLeft}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + "+" + c.composed + " " + std::to_string(static_cast<int>(way)));
            receiver->got.clear();
            openAndFocus();
            ASSERT_TRUE(type(c.typed));
            const long before = prompt()->selectedCount();
            ASSERT_TRUE(kit::textinput::compose(c.composed));
            EXPECT_EQ(prompt()->selectedCount(), before);
            for (long i = 0; i < 6; ++i) EXPECT_EQ(prompt()->btns()[i]->isSelected(), i < before);
            switch (way) {
                case Commit::InputMethod: kit::textinput::commit(); break;
                case Commit::Desktop:
                    kit::textinput::compose("");
                    kit::textinput::insert(c.composed);
                    break;
                case Commit::FieldLeft: prompt()->inputTextField()->resignFirstResponder(); break;
            }
            EXPECT_EQ(prompt()->selectedCount(), c.boxes);
            const auto shown = notices();
            EXPECT_EQ(shown.empty() ? std::string() : shown.back()->content(), c.notice);
            loop.advance(MVTradePwdAlertView::kHandOverDelay + 0.5);
            if (c.boxes == 6) {
                ASSERT_EQ(receiver->got.size(), 1u);
                EXPECT_EQ(receiver->got[0].pwd, "123456");
            } else {
                EXPECT_TRUE(receiver->got.empty());
                prompt()->removeTheView();
            }
            loop.advance(3);
        }
    }
}

// They are refused, and told: the entry is taken and on its way, with six digits.
TEST_F(PromptTest, KeysAfterTheSixthDigitChangeNothing) {
    FieldPaste::tellRefusals();  // as the application does
    for (bool laterKeys : {false, true}) {
        SCOPED_TRACE(laterKeys ? "typed during the fade" : "eight keystrokes in a row");
        receiver->got.clear();
        openAndFocus();
        if (laterKeys) {
            ASSERT_TRUE(type("123456"));
            loop.advance(0.1);
            EXPECT_TRUE(type("78"));  // still focused while fading
        } else {
            ASSERT_TRUE(type("12345678"));
        }
        EXPECT_EQ(prompt()->inputTextField()->text(), "123456");
        EXPECT_EQ(prompt()->selectedCount(), 6);
        const auto told = notices();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told.front()->contentLabel()->text(), "输入的内容超出可输入的长度");
        loop.advance(3);
        ASSERT_EQ(receiver->got.size(), 1u);
        EXPECT_EQ(receiver->got[0].pwd, "123456");
    }
}

TEST_F(PromptTest, ClosingHandsNothingOver) {
    openAndFocus();
    ASSERT_TRUE(type("123"));
    loop.advance(kit::View::kDoubleClickInterval);  // the ✕ has rested since the fade-in
    tap(prompt()->closeBtn());
    loop.advance(0.1);
    EXPECT_EQ(prompt()->superview(), window);  // fading
    loop.advance(0.1);
    EXPECT_TRUE(weak.expired());  // off the window and released
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    loop.advance(3);
    EXPECT_TRUE(receiver->got.empty());

    // The close action after the sixth digit, inside the wait, cancels the hand-over too.
    openAndFocus();
    ASSERT_TRUE(type("123456"));
    loop.advance(0.1);
    prompt()->closeBtn()->sendActions(kit::ControlEventTouchUpInside);
    loop.advance(3);
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_TRUE(weak.expired());
}

TEST_F(PromptTest, EscapeClosesThePromptAsTheCloseButtonDoes) {
    openAndFocus();
    ASSERT_TRUE(type("123"));
    // Not before the ✕ has rested a double click's interval since the fade-in, as a click on it.
    EXPECT_FALSE(kit::escape::press());
    loop.advance(kit::View::kDoubleClickInterval);
    EXPECT_TRUE(kit::escape::press());
    loop.advance(0.2);
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    loop.advance(3);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(PromptTest, ATapOnCloseDuringTheFadeAfterTheSixthDigitStillHandsOver) {
    openAndFocus();
    ASSERT_TRUE(type("123456"));
    loop.advance(0.1);
    ASSERT_TRUE(prompt());
    // The fading prompt takes no touches, as on the phone.
    tap(prompt()->closeBtn());
    loop.advance(3);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].pwd, "123456");
}

// A prompt shown again while it fades out, with or without the animation,
// stays in the window with its field taking the keys; hidden after that, its
// keyboard goes with it. Before, the fade's end took it out of the window and
// left its field focused: a keypad typing for nobody, over every screen after.
TEST_F(PromptTest, ShownAgainWhileItFadesItStaysWithItsKeyboard) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        openAndFocus();
        auto p = prompt();
        p->hideAlertView(animated);
        loop.advance(0.05);
        p->showAlertView(true);
        loop.advance(1);
        EXPECT_EQ(p->superview(), window);
        EXPECT_TRUE(p->inputTextField()->isFirstResponder());

        p->hideAlertView(true);
        loop.advance(1);
        EXPECT_EQ(p->superview(), nullptr);
        EXPECT_FALSE(p->inputTextField()->isFirstResponder());
        EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    }
}

// From the sixth digit until the hand-over the prompt is still in use,
// though gone from sight: the screen opens no second prompt for that press.
TEST_F(PromptTest, InUseUntilTheDigitsAreHandedOver) {
    openAndFocus();
    EXPECT_TRUE(prompt()->inUse());
    ASSERT_TRUE(type("123456"));
    loop.advance(MVTradePwdAlertView::kHideSeconds + 0.1);
    ASSERT_TRUE(prompt());
    EXPECT_FALSE(prompt()->isShowing());
    EXPECT_TRUE(prompt()->inUse());
    loop.advance(MVTradePwdAlertView::kHandOverDelay);
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_TRUE(weak.expired() || !prompt()->inUse());
}

TEST_F(PromptTest, ADelegateThatWentAwayIsNotCalled) {
    openAndFocus();
    ASSERT_TRUE(type("123456"));
    std::weak_ptr<Receiver> gone = receiver;
    receiver.reset();
    ASSERT_TRUE(gone.expired());
    loop.advance(1.0);  // the hand-over finds nobody and does nothing
    EXPECT_TRUE(weak.expired());
}

TEST_F(PromptTest, ShowAndHideWithoutAnimation) {
    open(false);
    auto p = prompt();
    EXPECT_EQ(p->alpha(), 1.0);
    EXPECT_EQ(p->presentationAlpha(), 1.0);
    EXPECT_TRUE(p->inputTextField()->isFirstResponder());

    p->hideAlertView(false);
    EXPECT_FALSE(p->inputTextField()->isFirstResponder());
    EXPECT_EQ(p->superview(), window);
    loop.advance(0.1);
    EXPECT_EQ(p->superview(), nullptr);

    p->hideAlertView(true);  // already gone: nothing visible changes, nothing breaks
    loop.advance(0.3);
    EXPECT_EQ(p->superview(), nullptr);
    EXPECT_TRUE(receiver->got.empty());
}

TEST_F(PromptTest, LooksAsBuilt) {
    open();
    auto p = prompt();
    EXPECT_EQ(p->baseView()->cornerRadius(), 5);
    EXPECT_EQ(p->bgView()->borderWidth(), 1);
    EXPECT_EQ(p->bgView()->borderColor(), kit::Color::hex(0x1D1D1D));
    EXPECT_EQ(p->inputTextField()->keyboardType(), kit::KeyboardType::NumberPad);
    EXPECT_TRUE(p->inputTextField()->isHidden());
    EXPECT_EQ(p->btns().size(), 6u);
    for (const auto& b : p->btns()) EXPECT_TRUE(b->isDescendantOf(p->bgView().get()));
}

// --- keeping the panel above the keyboard ---------------------------------------

TEST_F(PromptTest, PanelRisesAboveTheKeyboardOnASmallScreen) {
    useScreen(320, 480);
    auto shown = MVTradePwdAlertView::create();
    const kit::Rect before = shown->baseView()->frame();
    shown->showAlertView(true);  // the field takes the keys: the keyboard starts rising
    weak = shown;
    shown.reset();
    const double kbTop = 480 - kit::Keyboard::heightForScreenWidth(320);
    ASSERT_LT(kbTop, before.maxY());
    const double target = kbTop - before.height() - 10;
    loop.advance(0.125);
    const double mid = prompt()->baseView()->presentationFrame().y();
    EXPECT_LT(mid, before.y());
    EXPECT_GT(mid, target);
    loop.advance(0.125);
    EXPECT_NEAR(prompt()->baseView()->frame().y(), target, 1e-9);
    EXPECT_NEAR(prompt()->baseView()->presentationFrame().y(), target, 1e-9);
    EXPECT_EQ(prompt()->baseView()->frame().height(), before.height());

    // The keyboard falls when the prompt leaves; the panel is never moved back.
    auto p = prompt();
    p->hideAlertView(false);
    loop.advance(0.3);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_NEAR(p->baseView()->frame().y(), target, 1e-9);
}

TEST_F(PromptTest, PanelFollowsTheKeyboardTopOnlyWhenItCovers) {
    open();
    auto p = prompt();
    const kit::Rect panel = p->baseView()->frame();
    loop.advance(0.5);  // the real keyboard on 375 x 667 stays below the panel
    EXPECT_EQ(p->baseView()->frame(), panel);

    struct Case {
        const char* name;
        kit::Json info;
        double y;
    };
    const double h = panel.height();
    const Case cases[] = {
        {"top at the panel's bottom", {{kit::KeyboardFrameEndUserInfoKey, kit::rectToJson({0, panel.maxY(), 375, 216})}},
         panel.y()},
        {"top inside the panel",
         {{kit::KeyboardFrameEndUserInfoKey, kit::rectToJson({0, panel.maxY() - 1, 375, 216})},
          {kit::KeyboardAnimationDurationUserInfoKey, 0.25}},
         panel.maxY() - 1 - h - 10},
        {"no end frame", kit::Json::object(), -h - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::View::performWithoutAnimation([&] { p->baseView()->setFrame(panel); });
        kit::NotificationCenter::defaultCenter().post(kit::KeyboardWillChangeFrameNotification, nullptr, c.info);
        loop.advance(0.3);
        EXPECT_NEAR(p->baseView()->frame().y(), c.y, 1e-9);
    }
}

}  // namespace
