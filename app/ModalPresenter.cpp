/*
 * Presents an alert by wrapping it in a window-sized backdrop placed above the keyboard on the key
 * window. It wires Escape, Enter and backdrop taps, then pops the alert in. Only weak pointers to
 * the window, backdrop and alert are kept; the tap recognizer is the only strong member. dismiss()
 * fades the backdrop out and removes it, then drops the pointers and runs its callback only while
 * the alert still lives. dismissing_ stays set after the first accepted call, so later calls
 * return false.
 */
#include "app/ModalPresenter.h"

#include "app/Palette.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Animation.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/ReturnKey.h"

double ModalPresenter::firstMomentSeconds() { return kit::KeyframeAnimation::popIn().duration; }

// If the pop-in took 0.3 s and the double-click interval 0.5 s, buttons would take clicks after
// 0.8 s.
double ModalPresenter::clickableAfter() { return firstMomentSeconds() + kit::View::kDoubleClickInterval; }

void ModalPresenter::present(kit::View& alert, std::function<void()> onBackdropTap,
                             const std::shared_ptr<kit::Control>& cancel, const std::shared_ptr<kit::Control>& confirm) {
    auto key = kit::Window::keyWindow();
    window_ = key;
    alert_ = kit::weakOf(&alert);
    auto bg = std::make_shared<kit::View>(kit::Window::keyWindowBounds());
    bg->setBackgroundColor(Palette::alertBackdrop());
    bg->setAccessibilityIdentifier("alert.backdrop");
    // A cancel button takes Escape. Only without one does Escape run the backdrop action, and then
    // only while the alert lives.
    if (cancel) kit::escape::setCancelButton(bg, cancel);
    else if (onBackdropTap)
        kit::escape::setAction(bg, [weak = alert_, tap = onBackdropTap] {
            if (!weak.expired()) tap();
        });
    if (confirm) kit::returnkey::setDefaultButton(bg, confirm);
    if (onBackdropTap) {
        // The presenter lives exactly as long as its alert.
        backdropTap_ = std::make_shared<kit::TapGestureRecognizer>(
            [weak = alert_, tap = std::move(onBackdropTap)](kit::GestureRecognizer& g) {
                // Ignores gesture phases other than recognized, and taps that arrive after the
                // alert has gone.
                if (g.state() != kit::kGestureRecognized || weak.expired()) return;
                tap();
            });
        bg->addGestureRecognizer(backdropTap_);
    }
    bg->refuseTouchesFor(firstMomentSeconds());
    // Its buttons rest once it has popped in.
    bg->comeToRestIn(firstMomentSeconds());
    bg->addSubview(alert.shared_from_this());
    // Without a key window the backdrop is built but never shown, yet bgView_ is still set.
    if (key) key->addSubviewAboveKeyboard(bg);
    bgView_ = bg;
    alert.layoutIfNeeded();
    // Layout is forced first so the pop-in animates the alert at its final size.
    alert.addKeyframeAnimation(kit::KeyframeAnimation::popIn());
}

void ModalPresenter::disableBackdropTap() {
    if (backdropTap_) backdropTap_->setEnabled(false);
}

bool ModalPresenter::dismiss(std::function<void()> gone) {
    auto bg = bgView_.lock();
    if (!bg || dismissing_) return false;
    dismissing_ = true;
    kit::View::animate(kFadeOutSeconds, [&bg] { bg->setAlpha(0); },
                       [this, weak = alert_, weakBg = std::weak_ptr<kit::View>(bg), gone = std::move(gone)](bool) {
                           if (auto b = weakBg.lock()) b->removeFromSuperview();
                           // If the alert died during the fade, the pointers stay and gone does
                           // not run.
                           if (weak.expired()) return;
                           window_.reset();
                           bgView_.reset();
                           if (gone) gone();
                       });
    return true;
}
