#pragma once
#include "kit/ui/Geometry.h"

namespace kit {

// The device the application believes it runs on (375 x 667 by default).
class Screen {
public:
    static Size size();
    static Rect bounds() { return {Point{}, size()}; }
    static void setSize(Size s);
    // Pixels per point of the device (the "native" scale the application may ask).
    static double scale();
    static void setScale(double s);
    // Native pixel size, e.g. 640 x 960 for a 320 x 480 screen at scale 2.
    static Size nativeSize() { return {size().width * scale(), size().height * scale()}; }
};

}  // namespace kit
