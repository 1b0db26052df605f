// The password panel with ok and cancel: the length check and the delegate.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AlertFixture.h"
#include "app/KDNoticeView.h"
#include "app/KDPasswordAlertView.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/ViewController.h"

namespace {

// Records each password handed over in order, counts cancels, and keeps the alert that made the
// last call of either kind.
class Recorder : public KDPasswordAlertViewDelegate {
public:
    void ensure(KDPasswordAlertView& alert, const std::string& userInput) override {
        ensured.push_back(userInput);
        sender = &alert;
    }
    void cancel(KDPasswordAlertView& alert) override {
        ++cancels;
        sender = &alert;
    }
    std::vector<std::string> ensured;
    int cancels = 0;
    const KDPasswordAlertView* sender = nullptr;
};

class PasswordAlertTest : public AlertFixture {
protected:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<KDPasswordAlertView> alert;

    // The alert receives only a weak pointer, so the delegate stays alive through the test's own
    // shared pointer.
    void open(std::weak_ptr<KDPasswordAlertViewDelegate> delegate) {
        alert = KDPasswordAlertView::create();
        alert->setDelegate(std::move(delegate));
        alert->showAlertView(true);
        loop.advance(0.25);
        // A quarter second after showing, the input field has focus.
        ASSERT_TRUE(alert->inputField()->isFirstResponder());
        loop.advance(kit::View::kDoubleClickInterval);  // faded in, its buttons have rested
    }
    // Returns the text of the first notice view among the window's subviews, or an empty string if
    // there is none.
    std::string notice() const {
        for (const auto& v : window->subviews())
            if (auto n = std::dynamic_pointer_cast<KDNoticeView>(v)) return n->content();
        return {};
    }
};

TEST_F(PasswordAlertTest, OkNeedsSixDigitsAndLeavesThePanelUp) {
    open(recorder);
    ASSERT_TRUE(kit::textinput::type("12345"));
    // The count of filled places follows the five digits typed.
    EXPECT_EQ(alert->selectedCount(), 5);
    tap(alert->okButton());
    EXPECT_TRUE(recorder->ensured.empty());
    // With five digits, ok hands nothing over, shows the wrong-password notice and keeps what was
    // typed.
    EXPECT_EQ(notice(), "交易密码不正确，请重试");
    EXPECT_EQ(alert->inputField()->text(), "12345");

    ASSERT_TRUE(kit::textinput::type("67"));  // cut to six; nothing happens at the sixth
    EXPECT_EQ(alert->inputField()->text(), "123456");
    // At six digits every place button shows as selected.
    for (const auto& b : alert->buttons()) EXPECT_TRUE(b->isSelected());
    loop.advance(2);
    // Two seconds after the sixth digit nothing has been handed over, so a full entry is never
    // submitted without ok.
    EXPECT_TRUE(recorder->ensured.empty());
    tap(alert->okButton());
    EXPECT_EQ(recorder->ensured, std::vector<std::string>{"123456"});
    EXPECT_EQ(recorder->sender, alert.get());
    loop.advance(1);
    // The panel stays up after ok; the recording delegate does not remove it.
    EXPECT_EQ(alert->superview(), window);

    tap(alert->cancelButton());
    EXPECT_EQ(recorder->cancels, 1);
    // Cancel reaches the delegate once and still leaves the panel in the window.
    EXPECT_EQ(alert->superview(), window);
}

TEST_F(PasswordAlertTest, ADelegateWithoutTheOperationsIsLeftAlone) {
    // The base delegate class, whose operations are not overridden here.
    auto plain = std::make_shared<KDPasswordAlertViewDelegate>();
    open(plain);
    ASSERT_TRUE(kit::textinput::type("123456"));
    tap(alert->okButton());
    tap(alert->cancelButton());
    // With that delegate, ok and cancel show no notice and leave the panel where it is.
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(alert->superview(), window);
    EXPECT_EQ(alert->layoutView()->cornerRadius(), 10);
}

// A screen presented over the one the panel asks for: the panel is cancelled
// as by its button, hands nothing over, and leaves even when its delegate
// would keep it up.
TEST_F(PasswordAlertTest, AScreenPresentedOverItCancelsItAndItLeaves) {
    auto root = kit::ViewController::make();
    window->setRootViewController(root);
    open(recorder);
    ASSERT_TRUE(kit::textinput::type("123456"));
    // Presenting another screen over the root cancels the panel as its cancel button would.
    root->presentViewController(kit::ViewController::make(), true);
    loop.advance(1);
    EXPECT_EQ(recorder->cancels, 1);
    EXPECT_TRUE(recorder->ensured.empty());
    // The panel is removed from the window and its field loses focus.
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_FALSE(alert->inputField()->isFirstResponder());
}

}  // namespace
