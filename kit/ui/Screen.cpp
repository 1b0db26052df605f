/*
 * Keeps one process-wide screen size and scale (375 x 667 at scale 2 by default); the setters
 * ignore zero or negative values.
 */
#include "kit/ui/Screen.h"

namespace kit {

namespace {
Size g_size{375, 667};
double g_scale = 2;
}  // namespace

Size Screen::size() { return g_size; }
void Screen::setSize(Size s) {
    if (s.width > 0 && s.height > 0) g_size = s;
}
double Screen::scale() { return g_scale; }
void Screen::setScale(double s) {
    if (s > 0) g_scale = s;
}

}  // namespace kit
