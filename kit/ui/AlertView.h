#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

class AlertView;
class Button;
class Label;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // 0 = the cancel button when there is one; the other buttons follow in order.
    virtual void clickedButtonAtIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
    virtual void didDismissWithButtonIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
};

// The system alert: a dimmed layer over the whole key window with a centred
// box (title, message, buttons). Two buttons sit side by side (cancel on the
// left); one or three and more are stacked. The first button tapped dismisses
// the alert and reaches the delegate; later taps do nothing. Its buttons take
// no click, nor a key, until it has been on screen a double click's interval
// (View::comeToRestIn), so a click meant for what was there before presses
// none of them.
class AlertView : public View {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate = {},
              std::string cancelButtonTitle = {}, std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;

    static std::shared_ptr<AlertView> make(std::string title, std::string message,
                                           std::weak_ptr<AlertViewDelegate> delegate = {},
                                           std::string cancelButtonTitle = {},
                                           std::vector<std::string> otherButtonTitles = {}) {
        return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                           std::move(cancelButtonTitle), std::move(otherButtonTitles));
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string t);
    const std::string& message() const { return message_; }
    void setMessage(std::string m);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }  // -1: none

    // Adds the alert above everything on the key window (nothing without one).
    void show();
    bool isVisible() const { return shown_; }
    // What a tap on button `index` does: delegate, then gone. Once only.
    void dismissWithClickedButtonIndex(int index, bool animated = true);

    // Alerts on screen now, oldest first.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();

    std::string className() const override { return "AlertView"; }
    void layoutSubviews() override;

    // The parts, for the painter and tests.
    const std::shared_ptr<View>& box() const { return box_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<Label>& messageLabel() const { return messageLabel_; }
    const std::vector<std::shared_ptr<Button>>& buttons() const { return buttons_; }

    static constexpr double kBoxWidth = 270;

private:
    void rebuildButtons();
    void buttonTapped(int index);

    std::string title_, message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    bool shown_ = false;
    bool done_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::shared_ptr<View>> separators_;
};

}  // namespace kit
