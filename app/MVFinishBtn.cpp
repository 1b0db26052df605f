#include "app/MVFinishBtn.h"

#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

MVFinishBtn::MVFinishBtn() : MVFinishBtn(kit::Rect{}) {}

MVFinishBtn::MVFinishBtn(kit::Rect frame) : kit::Button(frame) { build(); }

void MVFinishBtn::awakeFromNib() { build(); }

void MVFinishBtn::build() {
    setScaleFrame6(*this, {30, 0, 690, 101});
    kit::Size s = frame().size;
    setBackgroundImage(imageViewColor(ZTColor_hexValue::colorWithHexString("FF4747"), s), kit::ControlStateNormal);
    setBackgroundImage(imageViewColor(ZTColor_hexValue::colorWithHexString("FF6464"), s),
                       kit::ControlStateHighlighted);
    setTitleColor(ZTColor_hexValue::colorWithHexString("FFFFFF"), kit::ControlStateNormal);
    setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(36)));
    setCornerRadius(scaleWidth6(8));
    setClipsToBounds(true);
}
