/*
 * Styles a button with a centred title and image, and lays out both from its width alone: a square
 * image at the top and a title strip below it.
 */
#include "app/MVTopButton.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVTopButton::MVTopButton() : MVTopButton(kit::Rect{}) {}

MVTopButton::MVTopButton(kit::Rect frame) : kit::Button(frame) {
    titleLabel()->setTextAlignment(kit::TextAlignment::Center);
    // The image is centred in its square.
    imageView()->setContentMode(kit::ContentMode::Center);
    setTitleColor(Palette::hint(), kit::ControlStateNormal);
    setTitleFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(32)));
    setAdjustsImageWhenHighlighted(false);
}

kit::Rect MVTopButton::titleRectForContentRect(kit::Rect) const {
    double w = bounds().width();
    // For w = 60 the title band runs from y 51 to 69, over the bottom 9 of the image square.
    return {0, 0.85 * w, w, 0.3 * w};
}

kit::Rect MVTopButton::imageRectForContentRect(kit::Rect) const {
    double w = bounds().width();
    return {0, 0, w, w};
}
