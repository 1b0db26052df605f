#include "app/MVNextButton.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

MVNextButton::MVNextButton() : MVNextButton(kit::Rect{}) {}

MVNextButton::MVNextButton(kit::Rect frame) : kit::Button(frame) {
    setBackgroundColor(ZTColor_hexValue::colorWithHexString("FF4747"));
    setTitleColor(ZTColor_hexValue::colorWithHexString("FFFFFF"), kit::ControlStateNormal);
    setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(40)));
    setScaleFrame(*this, {0, 0, 320, 51.5});
}
