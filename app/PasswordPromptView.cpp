#include "app/PasswordPromptView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

PasswordPromptView::PasswordPromptView(kit::Rect panelFrame6, double cornerRadius)
    : kit::View(kit::Window::keyWindowBounds()) {
    setBackgroundColor(Palette::promptBackdrop());
    panel_ = std::make_shared<kit::View>();
    panel_->setBackgroundColor(kit::Color::white());
    panel_->setCornerRadius(cornerRadius);
    panel_->setClipsToBounds(true);
    setScaleFrame6(panel_, panelFrame6);
    addSubview(panel_);

    panel_->addSubview(field());
}

void PasswordPromptView::textDidChange() { fillBoxes(); }

void PasswordPromptView::showAlertView(bool animated) {
    hiding_ = false;
    if (auto key = kit::Window::keyWindow()) key->addSubview(shared_from_this());
    setAlpha(0);
    if (animated) {
        kit::View::animate(kShowSeconds, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
    // What acts on it (its ✕) rests once it has faded in.
    comeToRestIn(animated ? kShowSeconds : 0);
    textObservation_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                        static_cast<const kit::View*>(field().get()),
                                        [this](const kit::Notification&) { textDidChange(); });
    keyboardObservation_ = kit::Observation(this, kit::KeyboardWillChangeFrameNotification, nullptr,
                                            [this](const kit::Notification& note) { keyboardWillChangeFrame(note); });
    // Presented screens go beneath the prompt: digits typed into it then would act for a screen out of sight.
    coverObservation_ = kit::Observation(this, kit::ViewControllerWillPresentNotification, nullptr,
                                         [this](const kit::Notification&) { closeUnsent(); });
    // The keys come here at once: a digit typed straight on after the press
    // that asked, while the prompt fades in, is one of the password's.
    afterResponder_.cancel();
    field()->becomeFirstResponder();
}

std::shared_ptr<kit::View> PasswordPromptView::hitTest(kit::Point p) {
    if (auto hit = kit::View::hitTest(p)) return hit;
    if (!isShowing() || isHidden() || !pointInside(p)) return nullptr;
    return shared_from_this();
}

void PasswordPromptView::hideAlertView(bool animated) {
    hiding_ = true;
    if (animated) {
        kit::View::animate(kHideSeconds, [this] { setAlpha(0); }, kit::weakBind(this, [](PasswordPromptView& self) {
                               // Shown again while it faded: it stays, and keeps its field.
                               if (!self.hiding_) return;
                               self.field()->resignFirstResponder();
                               self.removeFromSuperview();
                           }));
        return;
    }
    field()->resignFirstResponder();
    if (!afterResponder_.start(kResponderDelay, [this] {
            if (hiding_) removeFromSuperview();
        }))
        removeFromSuperview();
}

void PasswordPromptView::keyboardWillChangeFrame(const kit::Notification& note) {
    const auto [duration, end] = kit::keyboardMoveOf(note);
    const kit::Rect frame = panel_->frame();
    if (!(end.y() < frame.maxY())) return;
    const double top = end.y() - frame.height() - kKeyboardGap;
    kit::View::animate(duration, [this, top] { setY(*panel_, top); });
}
