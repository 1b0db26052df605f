/*
 * Styles the button red with a white title sized 40 large-grid units, then sets its small-grid
 * default frame, which replaces any frame passed in.
 */
#include "app/MVNextButton.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVNextButton::MVNextButton() : MVNextButton(kit::Rect{}) {}

MVNextButton::MVNextButton(kit::Rect frame) : kit::Button(frame) {
    setBackgroundColor(Palette::accent());
    setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(40)));
    setScaleFrame(*this, {0, 0, 320, 51.5});
}
