#pragma once
#include <memory>

#include "kit/ui/Geometry.h"
#include "kit/ui/View.h"

// The view helpers of UIView(Extension): each selector is a free function
// named after its first keyword (setScaleFrame: -> setScaleFrame(view, rect),
// the x property -> x(view) / setX(view, value)).
//
// Two design grids: the small one is 320 x 568 points, the large one
// 750 x 1334 units. W is the screen width, H its height, except that a
// 480-point-high screen counts as 568 high (its lower part lies off screen).
// Nothing is rounded; the screen is read at every call.

// The W and H above.
double scaleScreenWidth();
double scaleScreenHeight();

// A rectangle of a grid in points on this screen.
kit::Rect scaleFrame(kit::Rect designRect);   // small grid
kit::Rect scaleFrame6(kit::Rect designRect);  // large grid

// Single values: horizontal sizes (x, widths, fonts, radii) with the width
// factor, vertical ones with the height factor.
double scaleWidth(double points);     // small grid: points * W / 320
double scaleHeight(double points);    // small grid: points * H / 568
double scaleWidth6(double units);     // large grid: units * W / 750
double scaleHeight6(double units);    // large grid: units * H / 1334

void setScaleFrame(kit::View& view, kit::Rect designRect);
void setScaleFrame6(kit::View& view, kit::Rect designRect);
template <class T>
void setScaleFrame(const std::shared_ptr<T>& view, kit::Rect designRect) {
    setScaleFrame(static_cast<kit::View&>(*view), designRect);
}
template <class T>
void setScaleFrame6(const std::shared_ptr<T>& view, kit::Rect designRect) {
    setScaleFrame6(static_cast<kit::View&>(*view), designRect);
}

// Frame accessors; a setter keeps the other frame values.
double x(const kit::View& view);
void setX(kit::View& view, double x);
double y(const kit::View& view);
void setY(kit::View& view, double y);
double width(const kit::View& view);
void setWidth(kit::View& view, double width);
double height(const kit::View& view);
void setHeight(kit::View& view, double height);
kit::Size size(const kit::View& view);
void setSize(kit::View& view, kit::Size size);
double centerX(const kit::View& view);
void setCenterX(kit::View& view, double centerX);
double centerY(const kit::View& view);
void setCenterY(kit::View& view, double centerY);
double maxX(const kit::View& view);
double maxY(const kit::View& view);
