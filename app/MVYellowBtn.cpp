/*
 * Builds the next-step button. Both construction and awakeFromNib run buildBtn, which sets the
 * shape and font, subscribes to text changes and applies the disabled style. Any text change then
 * applies the enabled style, and nothing applies the disabled one again.
 */
#include "app/MVYellowBtn.h"

#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "kit/ui/TextField.h"

MVYellowBtn::MVYellowBtn() : MVYellowBtn(kit::Rect{}) {}

MVYellowBtn::MVYellowBtn(kit::Rect frame) : kit::Button(frame) { buildBtn(); }

MVYellowBtn::~MVYellowBtn() = default;

void MVYellowBtn::awakeFromNib() { buildBtn(); }

void MVYellowBtn::buildBtn() {
    setClipsToBounds(true);
    // The radius is a fifteenth of the height at build time: a 45-unit button gets 3, and a zero
    // frame gets 0 until awakeFromNib builds it again.
    setCornerRadius(frame().height() / 15);
    // Font size scales from a 375 base: 18 when scaleScreenWidth() returns 375, 19.2 at 400.
    setTitleFont(kit::Font::named("Hiragino Kaku Gothic ProN", 18 * scaleScreenWidth() / 375));
    // The null object means a text change in any text field reaches this button.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, nullptr,
                                   [this](const kit::Notification& n) { textDidChange(n); });
    changeNextBtnStyleWithIndex(0);
}

void MVYellowBtn::textDidChange(const kit::Notification&) { changeNextBtnStyleWithIndex(1); }

void MVYellowBtn::changeNextBtnStyleWithIndex(int style) {
    if (style == 0) {
        setUserInteractionEnabled(false);
        setBackgroundImage(initWithColor(Palette::accentDisabled()), kit::ControlStateNormal);
        setTitleColor(Palette::onAccent(), kit::ControlStateNormal);
    } else if (style == 1) {
        setUserInteractionEnabled(true);
        setBackgroundImage(initWithColor(Palette::accent()), kit::ControlStateNormal);
        setTitleColor(Palette::onAccent(), kit::ControlStateNormal);
        // Only the enabled style sets the highlighted state.
        setBackgroundImage(initWithColor(Palette::accentHighlighted()), kit::ControlStateHighlighted);
        setTitleColor(Palette::onAccent(), kit::ControlStateHighlighted);
    }
}
