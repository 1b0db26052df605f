#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/PasswordBoxes.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// What the two trade-password screens show on their gray ground: a tip, a
// white row of six boxes over the hidden field (a tap on the row raises the
// keyboard, a tap elsewhere runs the screen's background step), the digits
// cleaned after every edit, and the keyboard raised as the screen starts to
// appear, so that digits typed straight on while it slides in go to its boxes.
class TradePasswordEntry {
public:
    // Builds into `view`; `changed` runs after every edit with the cleaned digits.
    TradePasswordEntry(kit::View& view, const std::string& tip, std::function<void(const std::string&)> changed,
                       std::function<void()> backgroundTapped);

    PasswordBoxes& boxes() { return boxes_; }
    const PasswordBoxes& boxes() const { return boxes_; }
    const std::shared_ptr<kit::TextField>& passwordField() const { return boxes_.field(); }
    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }

    void showKeyboard() { boxes_.field()->becomeFirstResponder(); }
    // The background step both screens share: digits cleaned; fewer than six
    // are dropped with their boxes, so that no stale digit counts later.
    // True when six remain.
    bool keepOnlyComplete();

private:
    PasswordBoxes boxes_;
    std::shared_ptr<kit::Label> tipLabel_;
    std::shared_ptr<kit::Button> boxRow_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
    kit::Observation textChange_;
};
