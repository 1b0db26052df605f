/*
 * Lays out the title left of a right-hand square as tall as the button, and a small image near the
 * right end, both from the bounds alone.
 */
#include "app/MVRightButton.h"

kit::Rect MVRightButton::titleRectForContentRect(kit::Rect) const {
    double w = bounds().width(), h = bounds().height();
    return {0, 0, w - h, h};
}

kit::Rect MVRightButton::imageRectForContentRect(kit::Rect) const {
    double w = bounds().width(), h = bounds().height();
    double ih = 0.4 * h;
    double iw = ih / 1.5;
    // For h = 40 the image is 16 high and about 10.7 wide at y 12, so it is centred vertically and
    // its right edge sits 30 from the right.
    return {w - iw - 2.5 * (0.3 * h), 0.3 * h, iw, ih};
}
