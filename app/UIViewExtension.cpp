/*
 * Converts design-grid measures to screen points and wraps frame edits. Every scale function goes
 * through scaleScreenWidth and scaleScreenHeight, which read kit::Screen at each call. Each setter
 * copies the frame or centre, changes one value and sets it back.
 */
#include "app/UIViewExtension.h"

#include "kit/ui/Screen.h"

double scaleScreenWidth() { return kit::Screen::size().width; }

double scaleScreenHeight() {
    double h = kit::Screen::size().height;
    // A 320 x 480 screen is therefore scaled as though it were 568 high: scaleHeight(100) gives
    // 100, not about 84.5.
    return h == 480 ? 568 : h;
}

// On a 375-point-wide screen the factor is 1.171875, so scaleWidth(100) gives 117.1875.
double scaleWidth(double points) { return points * (scaleScreenWidth() / 320); }
double scaleHeight(double points) { return points * (scaleScreenHeight() / 568); }
// On a 375-point-wide screen the factor is 0.5, so scaleWidth6(100) gives 50.
double scaleWidth6(double units) { return units * (scaleScreenWidth() / 750); }
double scaleHeight6(double units) { return units * (scaleScreenHeight() / 1334); }

kit::Rect scaleFrame(kit::Rect r) {
    // x and width take the width factor, y and height the height factor, so a rectangle keeps its
    // design proportions only when W / 320 equals H / 568. A 375 x 667 screen gives 1.171875
    // against about 1.1743.
    return {scaleWidth(r.x()), scaleHeight(r.y()), scaleWidth(r.width()), scaleHeight(r.height())};
}

kit::Rect scaleFrame6(kit::Rect r) {
    return {scaleWidth6(r.x()), scaleHeight6(r.y()), scaleWidth6(r.width()), scaleHeight6(r.height())};
}

void setScaleFrame(kit::View& view, kit::Rect designRect) { view.setFrame(scaleFrame(designRect)); }
void setScaleFrame6(kit::View& view, kit::Rect designRect) { view.setFrame(scaleFrame6(designRect)); }

double x(const kit::View& view) { return view.frame().x(); }
void setX(kit::View& view, double x) {
    kit::Rect f = view.frame();
    f.origin.x = x;
    view.setFrame(f);
}
double y(const kit::View& view) { return view.frame().y(); }
void setY(kit::View& view, double y) {
    kit::Rect f = view.frame();
    f.origin.y = y;
    view.setFrame(f);
}
double width(const kit::View& view) { return view.frame().width(); }
void setWidth(kit::View& view, double width) {
    kit::Rect f = view.frame();
    f.size.width = width;
    view.setFrame(f);
}
double height(const kit::View& view) { return view.frame().height(); }
void setHeight(kit::View& view, double height) {
    kit::Rect f = view.frame();
    f.size.height = height;
    view.setFrame(f);
}
kit::Size size(const kit::View& view) { return view.frame().size; }
void setSize(kit::View& view, kit::Size size) {
    kit::Rect f = view.frame();
    f.size = size;
    view.setFrame(f);
}
double centerX(const kit::View& view) { return view.center().x; }
// Keeps the other centre coordinate and the size, so only the frame's origin moves.
void setCenterX(kit::View& view, double centerX) { view.setCenter({centerX, view.center().y}); }
double centerY(const kit::View& view) { return view.center().y; }
void setCenterY(kit::View& view, double centerY) { view.setCenter({view.center().x, centerY}); }
// The right edge, and maxY the bottom edge, are taken from the frame's origin plus its size.
double maxX(const kit::View& view) { return view.frame().x() + view.frame().width(); }
double maxY(const kit::View& view) { return view.frame().y() + view.frame().height(); }
