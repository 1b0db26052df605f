/*
 * Gives the finish button one fixed look and place, whichever constructor made it or when
 * awakeFromNib runs.
 */
#include "app/MVFinishBtn.h"

#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"

MVFinishBtn::MVFinishBtn() : MVFinishBtn(kit::Rect{}) {}

MVFinishBtn::MVFinishBtn(kit::Rect frame) : kit::Button(frame) { build(); }

void MVFinishBtn::awakeFromNib() { build(); }

void MVFinishBtn::build() {
    // The frame is set first so the background images below are made at the button's final size.
    setScaleFrame6(*this, {30, 0, 690, 101});
    kit::Size s = frame().size;
    setBackgroundImage(imageViewColor(Palette::accent(), s), kit::ControlStateNormal);
    setBackgroundImage(imageViewColor(Palette::accentHighlighted(), s),
                       kit::ControlStateHighlighted);
    setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(36)));
    setCornerRadius(scaleWidth6(8));
    setClipsToBounds(true);
}
