// The desktop's Escape: ends editing first, then cancels the front-most view that can be cancelled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

namespace {

using kit::Rect;

class EscapeKeyTest : public ::testing::Test {
protected:
    kit::RunLoop loop{std::make_shared<kit::ManualClock>()};
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>(Rect(0, 0, 375, 667));
    std::shared_ptr<kit::TextField> field = std::make_shared<kit::TextField>(Rect(20, 100, 200, 40));
    std::vector<std::string> cancelled;

    void SetUp() override {
        kit::View::resignCurrentFirstResponder();
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        kit::View::resignCurrentFirstResponder();
        kit::Keyboard::shared().reset();
    }
    // A view over the window that Escape cancels by logging its name.
    std::shared_ptr<kit::View> cancellable(const std::string& name, kit::View& parent) {
        auto v = std::make_shared<kit::View>(Rect(0, 0, 375, 667));
        parent.addSubview(v);
        kit::escape::setAction(v, [this, name] { cancelled.push_back(name); });
        return v;
    }
};

TEST_F(EscapeKeyTest, EndsEditingFirstAndPutsTheKeyboardAway) {
    auto alert = cancellable("alert", *window);
    window->bringSubviewToFront(field.get());
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    EXPECT_TRUE(kit::escape::press());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_TRUE(cancelled.empty());
    EXPECT_TRUE(kit::escape::press());
    EXPECT_EQ(cancelled, std::vector<std::string>{"alert"});
}

TEST_F(EscapeKeyTest, WithNothingEditedTheFrontMostShownViewIsCancelled) {
    struct Case {
        const char* name;
        std::function<void(kit::View& menu, kit::View& alert, kit::View& inner)> arrange;
        std::vector<std::string> expected;
    };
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
        menu->removeFromSuperview();
        alert->removeFromSuperview();
    }
}

TEST_F(EscapeKeyTest, AFieldInsideACancellableViewCancelsThatView) {
    // A password prompt: its own field takes the keys, Escape closes the prompt.
    auto prompt = cancellable("prompt", *window);
    auto hidden = std::make_shared<kit::TextField>(Rect(0, 0, 1, 1));
    hidden->setHidden(true);
    prompt->addSubview(hidden);
    ASSERT_TRUE(hidden->becomeFirstResponder());
    EXPECT_TRUE(kit::escape::press());
    EXPECT_EQ(cancelled, std::vector<std::string>{"prompt"});
}

TEST_F(EscapeKeyTest, NothingToCancelAndAGoneViewIsForgotten) {
    EXPECT_FALSE(kit::escape::press());
    {
        auto gone = cancellable("gone", *window);
        gone->removeFromSuperview();
    }
    EXPECT_FALSE(kit::escape::press());
    auto off = std::make_shared<kit::View>();  // registered but on no window
    kit::escape::setAction(off, [this] { cancelled.push_back("off"); });
    EXPECT_FALSE(kit::escape::press());
    kit::escape::setAction(off, nullptr);
    EXPECT_TRUE(cancelled.empty());
}

}  // namespace
