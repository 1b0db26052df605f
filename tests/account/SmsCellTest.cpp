/*
 * Tests MVSmsCell on its own, with a manual clock behind the run loop so countdown ticks happen
 * only when the test advances time. Owner acts as the cell's delegate: it counts each send request
 * and holds its completion until answer is called, so the pending state can be observed. The tests
 * follow the button's title, enabled state and touch handling before, during and after a
 * countdown, including restyling on text changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "account/MVSmsCell.h"
#include "app/MVTextField.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TextField.h"

namespace {

// Answers the cell's send request when the test says so.
class Owner : public MVSmsCellDelegate {
public:
    using MVSmsCellDelegate::sendSms;
    int asked = 0;
    // Completion of the latest request. answer expects one to be waiting.
    std::function<void(bool)> pending;
    void sendSms(MVSmsCell&, std::function<void(bool)> complete) override {
        ++asked;
        pending = std::move(complete);
    }
    void answer(bool sent) {
        // Moved out and cleared before the call, so a completion that starts another request can
        // store a new one.
        auto c = std::move(pending);
        pending = nullptr;
        c(sent);
    }
};

class SmsCellTest : public ::testing::Test {
protected:
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    // Built on the shared clock, so loop.advance moves the time that clock->now reports.
    kit::RunLoop loop{clock};
    std::shared_ptr<MVSmsCell> cell;
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();

    void SetUp() override {
        // Set before the cell is built.
        kit::Screen::setSize({375, 667});
        cell = std::make_shared<MVSmsCell>();
        cell->setDelegate(owner);
    }

    std::string title() const { return cell->timeBtn()->title().value_or(""); }
    bool enabled() const { return cell->timeBtn()->isEnabled(); }
    bool touches() const { return cell->timeBtn()->isUserInteractionEnabled(); }
    // A keystroke in the cell's own field, as a person types it.
    void typeOwn(const std::string& text) { cell->inputTextField()->insertText(text); }
    // Deletes one character at a time, each as a keystroke.
    void clearOwn() {
        while (!cell->inputTextField()->text().empty()) cell->inputTextField()->deleteBackward();
    }
};

TEST_F(SmsCellTest, CountdownTitlesFollowTheClock) {
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_FALSE(enabled());
    cell->justBeginTimer();
    EXPECT_EQ(title(), "60秒后重发");
    EXPECT_FALSE(enabled());
    struct Step {
        double after;
        const char* title;
        bool enabled;
    };
    // The after values add up. At 0.999 s the title still says 60, and at 1 s it says 59. At 58 s
    // it says 2 and at 59 s it says 1. At 60 s the countdown ends with the button enabled, and ten
    // more seconds change nothing.
    const Step steps[] = {
        {0.999, "60秒后重发", false}, {0.001, "59秒后重发", false}, {57, "2秒后重发", false},
        {1, "1秒后重发", false},      {1, "重发验证码", true},     {10, "重发验证码", true},
    };
    for (const auto& s : steps) {
        loop.advance(s.after);
        EXPECT_EQ(title(), s.title) << "at " << clock->now();
        EXPECT_EQ(enabled(), s.enabled) << "at " << clock->now();
    }
    // No timer is pending once it ends, while isCountDown stays true.
    EXPECT_FALSE(cell->timer().isPending());
    EXPECT_TRUE(cell->isCountDown());
}

TEST_F(SmsCellTest, StatesBeforeAnyCountdownFollowTheOwnField) {
    typeOwn("1");
    EXPECT_EQ(title(), "获取验证码");
    EXPECT_TRUE(enabled());  // ready
    clearOwn();
    EXPECT_FALSE(enabled());  // fresh again
    typeOwn(" ");
    EXPECT_FALSE(enabled());  // blanks count as empty

    // Another screen's field restyles this button by this cell's own text.
    clearOwn();
    typeOwn("9");
    auto other = std::make_shared<MVTextField>();
    cell->inputTextField()->setText("");
    other->insertText("x");
    EXPECT_FALSE(enabled());
    // setText alone does not restyle. The other field's keystroke does, judged by this cell's
    // text: empty leaves the button disabled, while "5" enables it.
    cell->inputTextField()->setText("5");
    other->insertText("y");
    EXPECT_TRUE(enabled());
}

TEST_F(SmsCellTest, SendingWaitsForTheOwnerAndHandlesBothAnswers) {
    typeOwn("138");
    cell->timeBtn()->sendActions(kit::ControlEventTouchUpInside);
    EXPECT_EQ(owner->asked, 1);
    EXPECT_FALSE(touches());  // no second request while the first is pending

    // A failed send offers the resend and restores touches.
    owner->answer(false);
    EXPECT_EQ(title(), "重发验证码");
    EXPECT_TRUE(enabled());
    EXPECT_TRUE(touches());
    // No countdown has run yet: a text change goes back to the plain offer.
    typeOwn("0");
    EXPECT_EQ(title(), "获取验证码");

    // sendCode asks the owner just as a tap does.
    cell->sendCode();
    owner->answer(true);
    EXPECT_EQ(title(), "60秒后重发");
    EXPECT_FALSE(enabled());
    EXPECT_TRUE(touches());
    loop.advance(1);
    EXPECT_EQ(title(), "59秒后重发");

    // Once counting has begun, typing anywhere never restyles the button again.
    clearOwn();
    EXPECT_EQ(title(), "59秒后重发");
    loop.advance(59);
    EXPECT_EQ(title(), "重发验证码");
    typeOwn("1");
    clearOwn();
    EXPECT_EQ(title(), "重发验证码");
    EXPECT_TRUE(enabled());
}

TEST_F(SmsCellTest, AnOwnerThatAnswersAtOnceIsAskedFirst) {
    // Overrides the answer-at-once overload. Its non-empty result is used directly and the waiting
    // overload is never called, so asked stays 0.
    struct Direct : Owner {
        using Owner::sendSms;
        std::optional<bool> result;
        std::optional<bool> sendSms(MVSmsCell&) override { return result; }
    };
    auto direct = std::make_shared<Direct>();
    direct->result = true;
    cell->setDelegate(direct);
    cell->sendCode();
    EXPECT_EQ(direct->asked, 0);
    EXPECT_EQ(title(), "60秒后重发");
}

TEST_F(SmsCellTest, ACellThatGoesAwayStopsItsCountdown) {
    cell->justBeginTimer();
    std::weak_ptr<MVSmsCell> weak = cell;
    // The countdown leaves items on the loop. Destroying the cell must remove at least one of
    // them.
    const std::size_t before = loop.pendingCount();
    cell.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_LT(loop.pendingCount(), before);
    loop.advance(61);  // nothing left to tick
}

TEST_F(SmsCellTest, OnlyIndicesZeroAndOneRestyle) {
    // Index 0 sets the title to A and enables the button. Index 2 leaves both unchanged.
    cell->changeTimeButtonStyleWithIndex(0, "A");
    cell->changeTimeButtonStyleWithIndex(2, "B");
    EXPECT_EQ(title(), "A");
    EXPECT_TRUE(enabled());
}

}  // namespace
