/*
 * Builds an agreement row: a check button that flips the agreed state, a fixed label, a link
 * button that calls the owner's link action, and an optional bottom hairline. Each flip updates
 * the check button's selected image and then runs the owner's toggle callback. gate() lets the
 * owner enable a confirm button only when its own readiness and the agreed state are both true, so
 * calling it from that callback keeps the button in step with the check.
 */
#include "financing/AgreementLine.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Label.h"

AgreementLine::AgreementLine(const Look& look, std::function<void()> onToggle, std::function<void()> onLink)
    : onToggle_(std::move(onToggle)) {
    view_ = std::make_shared<kit::View>(kit::Rect(0, 0, scaleScreenWidth(), height()));
    ensureBtn_ = std::make_shared<kit::Button>(scaleFrame({14, 16, 17, 17}));
    ensureBtn_->setImage(kit::Image::named("agreement_normal"), kit::ControlStateNormal);
    ensureBtn_->setImage(kit::Image::named("agreement_selected"), kit::ControlStateSelected);
    // The check button starts in whatever state agreed_ was initialised to, so its image and the
    // flag agree from the start.
    ensureBtn_->setSelected(agreed_);
    ensureBtn_->setAccessibilityIdentifier("agreement");
    // The line lives inside its owner's view tree.
    ensureBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { toggle(); });
    auto text = std::make_shared<kit::Label>(scaleFrame(look.textFrame));
    text->setText("我已经阅读并同意签署");
    text->setTextColor(Palette::hint());
    text->setFont(Fonts::grid(26));
    protocolBtn_ = std::make_shared<kit::Button>(scaleFrame({140, 16, 80, 17}));
    protocolBtn_->setTitle(std::string("《借款协议》"), kit::ControlStateNormal);
    protocolBtn_->setTitleColor(look.linkColor, kit::ControlStateNormal);
    protocolBtn_->setTitleFont(Fonts::grid(26));
    protocolBtn_->setAccessibilityIdentifier("protocol");
    // onLink is moved into the closure; if it was empty, a tap does nothing.
    protocolBtn_->addAction(kit::ControlEventTouchUpInside, [link = std::move(onLink)](kit::Control&) {
        if (link) link();
    });
    view_->addSubview(ensureBtn_);
    view_->addSubview(text);
    view_->addSubview(protocolBtn_);
    if (look.hairline) {
        // The hairline is 0.5 high and sits on the row's bottom edge, from height() - 0.5 to
        // height().
        auto line = std::make_shared<kit::View>(kit::Rect(0, height() - 0.5, scaleScreenWidth(), 0.5));
        line->setBackgroundColor(*look.hairline);
        view_->addSubview(line);
    }
}

// 44 points of the small grid, also on the short screen.
double AgreementLine::height() const { return scaleHeight(44); }

void AgreementLine::toggle() {
    // The flag flips before the callback runs, so the owner's callback reads the new state.
    agreed_ = !agreed_;
    ensureBtn_->setSelected(agreed_);
    if (onToggle_) onToggle_();
}

// For example, ready true but not agreed gives a disabled button in the disabled accent colour;
// both true gives an enabled button in the accent colour.
void AgreementLine::gate(kit::Button& confirm, bool ready) const {
    const bool on = ready && agreed_;
    confirm.setEnabled(on);
    confirm.setBackgroundColor(on ? Palette::accent() : Palette::accentDisabled());
}
