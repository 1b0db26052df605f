#pragma once
#include <functional>
#include <memory>

#include "kit/ui/Control.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

// Shows a modal alert, a member of the alert it shows: pops it in over a
// dimmed backdrop on the key window, and fades the backdrop out on dismiss.
// While it pops in, the alert and its backdrop take no click, and its buttons
// (and a backdrop that cancels) none until they have rested a double click's
// interval after it: the second click of a double click meant for what was
// there does not press them.
// The window keeps the backdrop and the backdrop the alert; the presenter
// only points back at them.
class ModalPresenter {
public:
    static constexpr double kFadeOutSeconds = 0.4;
    // How long a shown alert takes no click at all: its pop-in.
    static double firstMomentSeconds();
    // How long after it is shown its buttons take a click, or a key: its
    // pop-in, then a double click's interval at rest.
    static double clickableAfter();

    // With onBackdropTap, a tap on the backdrop runs it (while the alert lives).
    // The desktop's Escape presses `cancel` (a one-button alert's button),
    // else does what a click on the backdrop does; its Enter presses
    // `confirm`, the alert's confirming button. Both keys act only when a
    // click on what they stand for would land then.
    void present(kit::View& alert, std::function<void()> onBackdropTap = nullptr,
                 const std::shared_ptr<kit::Control>& cancel = nullptr,
                 const std::shared_ptr<kit::Control>& confirm = nullptr);
    // Fades the backdrop out; once it has left the window the pointers back are
    // dropped and `gone` runs (when the alert still lives). False when nothing
    // is shown or a dismissal is already under way.
    bool dismiss(std::function<void()> gone = nullptr);
    void disableBackdropTap();

    // Both null before present() and after the alert is gone.
    std::shared_ptr<kit::View> bgView() const { return bgView_.lock(); }
    std::shared_ptr<kit::Window> window() const { return window_.lock(); }

private:
    std::weak_ptr<kit::View> alert_;
    std::weak_ptr<kit::View> bgView_;
    std::weak_ptr<kit::Window> window_;
    std::shared_ptr<kit::TapGestureRecognizer> backdropTap_;
    bool dismissing_ = false;
};
