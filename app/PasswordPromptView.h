#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/PasswordBoxes.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// What both password prompts are made of: a dimmed view over the whole key
// window holding a white panel, six boxes fed by a hidden number-pad field,
// a fade in (the field takes the keys as it starts) and out (then the prompt
// leaves the window), and the panel rising above the keyboard. A prompt adds
// its own title, buttons and what the sixth digit does.
class PasswordPromptView : public kit::View {
public:
    static constexpr std::size_t kLength = PasswordBoxes::kLength;
    static constexpr double kShowSeconds = 0.25;
    static constexpr double kHideSeconds = 0.2;
    static constexpr double kResponderDelay = 0.1;
    static constexpr double kKeyboardGap = 10;

    // Characters in the field after cleaning, at most 6.
    long selectedCount() const { return boxes_.selectedCount(); }

    // Cleans the field (no blanks or line breaks, at most six characters) and
    // marks as many boxes.
    virtual void textDidChange();
    void keyboardWillChangeFrame(const kit::Notification& note);
    void showAlertView(bool animated);
    void hideAlertView(bool animated);
    // Shown and not on its way out: a screen asks with it, never with a second one.
    bool isShowing() const { return superview() != nullptr && !hiding_; }
    // While shown it takes every touch on it from the first moment of its
    // fade-in: nothing beneath it is pressed through it.
    std::shared_ptr<kit::View> hitTest(kit::Point p) override;

protected:
    // The panel's frame on the 750-point grid and its corner radius.
    PasswordPromptView(kit::Rect panelFrame6, double cornerRadius);

    // A screen is being presented over the one this prompt asks for: the
    // prompt closes and hands nothing over, now or later; the screen asks
    // again when the user presses there once more.
    virtual void closeUnsent() = 0;

    const std::shared_ptr<kit::View>& panel() const { return panel_; }
    const std::shared_ptr<kit::TextField>& field() const { return boxes_.field(); }
    const std::vector<std::shared_ptr<kit::Button>>& boxes() const { return boxes_.boxes(); }
    // A box showing a dot when selected, added to `parent` at `frame6`.
    const std::shared_ptr<kit::Button>& addBox(kit::View& parent, kit::Rect frame6) {
        return boxes_.addBox(parent, frame6);
    }
    // The cleaned text the boxes show.
    std::string fillBoxes() { return boxes_.fill(); }
    // The digits are taken: later keys change nothing and say nothing.
    void sealBoxes() { boxes_.seal(); }
    bool isHiding() const { return hiding_; }

private:
    std::shared_ptr<kit::View> panel_;
    PasswordBoxes boxes_;
    bool hiding_ = false;
    kit::Observation textObservation_;
    kit::Observation keyboardObservation_;
    kit::Observation coverObservation_;
    // The removal after a plain hide.
    kit::DelayedCall afterResponder_;
};
