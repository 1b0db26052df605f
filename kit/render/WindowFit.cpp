/*
 * Chooses window sizes for showing a fixed-size device screen on a desktop display:
 * fitWindowToDisplay takes the largest scale, in whole kWindowScaleStep steps, that fits the
 * usable area less a frame allowance, fitAskedScale keeps an asked scale only when it is no larger
 * than that, and letterbox centres the device screen in any window at the scale of its tighter
 * side.
 */
#include "kit/render/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace kit {

WindowFit fitWindowToDisplay(Size device, Size usable, double density) {
    WindowFit fit;
    // A density that is zero, negative or NaN counts as 1.
    if (!(density > 0)) density = 1;
    if (device.width > 0 && device.height > 0) {
        const double room = std::min((usable.width - kWindowFrameAllowance / 2) / device.width,
                                     (usable.height - kWindowFrameAllowance) / device.height);
        // Whole steps, so that 1.5 stays 1.5 and not 1.4999; a hair of slack for rounding.
        const double steps = std::floor(room / kWindowScaleStep + 1e-9);
        // Never below kMinWindowScale, even when that overflows a small display; a device with no
        // size keeps the default scale.
        fit.windowScale = std::max(kMinWindowScale, steps * kWindowScaleStep);
    }
    fit.pixelScale = fit.windowScale * density;
    fit.windowSize = {std::round(device.width * fit.windowScale), std::round(device.height * fit.windowScale)};
    return fit;
}

WindowFit fitAskedScale(Size device, Size usable, double density, double asked) {
    WindowFit fit = fitWindowToDisplay(device, usable, density);
    if (!(asked > 0)) return fit;
    // Too large: the fitted scale stands and shrunk tells the caller so.
    if (asked > fit.windowScale + 1e-9) {
        fit.shrunk = true;
        return fit;
    }
    fit.windowScale = asked;
    fit.pixelScale = asked * (density > 0 ? density : 1);
    fit.windowSize = {std::round(device.width * asked), std::round(device.height * asked)};
    return fit;
}

Letterbox letterbox(Size device, Size window) {
    Letterbox box;
    if (device.width <= 0 || device.height <= 0 || window.width <= 0 || window.height <= 0) return box;
    const double across = window.width / device.width, down = window.height / device.height;
    // The side that limits the scale has no band (exactly 0, not a rounding's worth).
    if (across <= down) {
        box.scale = across;
        box.origin = {0, (window.height - device.height * across) / 2};
    } else {
        box.scale = down;
        // For a 390×844 device in a 600×844 window, across is about 1.54 and down 1, so the scale
        // is 1 and each side band is (600 − 390) / 2 = 105.
        box.origin = {(window.width - device.width * down) / 2, 0};
    }
    return box;
}

}  // namespace kit
