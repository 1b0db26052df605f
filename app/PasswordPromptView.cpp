#include "app/PasswordPromptView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Keyboard.h"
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

    field_ = std::make_shared<kit::TextField>(kit::Rect(0, 0, 0, 0));
    field_->setKeyboardType(kit::KeyboardType::NumberPad);
    field_->setHidden(true);
    panel_->addSubview(field_);
}

const std::shared_ptr<kit::Button>& PasswordPromptView::addBox(kit::View& parent, kit::Rect frame6) {
    auto box = kit::Button::make();
    box->setTitle("●", kit::ControlStateSelected);
    box->setTitleColor(Palette::text(), kit::ControlStateSelected);
    box->setTitleFont(Fonts::passwordDot());
    box->setUserInteractionEnabled(false);
    setScaleFrame6(box, frame6);
    parent.addSubview(box);
    boxes_.push_back(std::move(box));
    return boxes_.back();
}

std::string PasswordPromptView::fillBoxes() {
    std::string cleaned = kit::clearSpaceAndWrap(field_->text());
    std::size_t count = kit::utf8Length(cleaned);
    if (count > kLength) {
        cleaned = kit::utf8Prefix(cleaned, kLength);
        count = kLength;
    }
    // Pasted blanks and line breaks never reach the delegate.
    if (cleaned != field_->text()) field_->setText(cleaned);
    selectedCount_ = static_cast<long>(count);
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setSelected(i < count);
    return cleaned;
}

void PasswordPromptView::textDidChange() { fillBoxes(); }

void PasswordPromptView::showAlertView(bool animated) {
    hiding_ = false;
    if (auto key = kit::Window::keyWindow()) key->addSubview(shared_from_this());
    setAlpha(0);
    auto focus = [this] {
        if (!hiding_) field_->becomeFirstResponder();
    };
    if (animated) {
        kit::View::animate(kShowSeconds, [this] { setAlpha(1); }, kit::weakBind(this, [focus](PasswordPromptView&) {
                               focus();
                           }));
    } else {
        setAlpha(1);
        afterResponder_.start(kResponderDelay, focus);
    }
    textObservation_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                        static_cast<const kit::View*>(field_.get()),
                                        [this](const kit::Notification&) { textDidChange(); });
    keyboardObservation_ = kit::Observation(this, kit::KeyboardWillChangeFrameNotification, nullptr,
                                            [this](const kit::Notification& note) { keyboardWillChangeFrame(note); });
}

void PasswordPromptView::hideAlertView(bool animated) {
    hiding_ = true;
    if (animated) {
        kit::View::animate(kHideSeconds, [this] { setAlpha(0); }, kit::weakBind(this, [](PasswordPromptView& self) {
                               self.field_->resignFirstResponder();
                               self.removeFromSuperview();
                           }));
        return;
    }
    field_->resignFirstResponder();
    if (!afterResponder_.start(kResponderDelay, [this] { removeFromSuperview(); })) removeFromSuperview();
}

void PasswordPromptView::keyboardWillChangeFrame(const kit::Notification& note) {
    double duration = 0;
    kit::Rect end;
    if (note.userInfo.is_object()) {
        auto d = note.userInfo.find(kit::KeyboardAnimationDurationUserInfoKey);
        if (d != note.userInfo.end() && d->is_number()) duration = d->get<double>();
        auto e = note.userInfo.find(kit::KeyboardFrameEndUserInfoKey);
        if (e != note.userInfo.end()) end = kit::rectFromJson(*e);
    }
    const kit::Rect frame = panel_->frame();
    if (!(end.y() < frame.maxY())) return;
    const double top = end.y() - frame.height() - kKeyboardGap;
    kit::View::animate(duration, [this, top] { setY(*panel_, top); });
}
