#pragma once
#include "kit/ui/Geometry.h"

namespace kit {

// How big the desktop window shows the phone's screen.
struct WindowFit {
    double windowScale = 1;  // window units (what the desktop measures windows in) per point
    double pixelScale = 1;   // drawn pixels per point: windowScale x the display's density
    Size windowSize;         // window units
    bool shrunk = false;     // the scale asked for did not fit: this is the largest that does
};

// The largest scale, in steps of kWindowScaleStep, at which a window showing
// `device` points fits `usable` (the display's usable area, window units) with
// room for the window's frame. `density` is pixels per window unit (2 on a
// high-density display that the desktop scales). Never below kMinWindowScale.
WindowFit fitWindowToDisplay(Size device, Size usable, double density);
// The window for a scale the user asked for: that scale when its window fits
// `usable` as above, else the largest that fits, marked `shrunk`, so that a
// window never opens beyond the screen. `asked` <= 0 asks for the largest.
WindowFit fitAskedScale(Size device, Size usable, double density, double asked);

// The phone's screen inside a window of any size: as large as fits, aspect
// kept, centred (the rest is letterbox). Window units.
struct Letterbox {
    double scale = 1;  // window units per point
    Point origin;      // where the screen's top-left corner is in the window
};
Letterbox letterbox(Size device, Size window);

inline constexpr double kWindowScaleStep = 0.05;
inline constexpr double kMinWindowScale = 0.25;
// Room kept for the title bar and borders, window units.
inline constexpr double kWindowFrameAllowance = 48;

}  // namespace kit
