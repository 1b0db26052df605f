#pragma once
#include <memory>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"
#include "kit/ui/Image.h"

// UIImage(Extension) as free functions named after each selector's first keyword.

// An image of `Size` points filled with the colour, at the screen's scale.
std::shared_ptr<kit::Image> imageViewColor(kit::Color color, kit::Size Size);
// A 1 x 1-point image of the colour; buttons stretch it over a state's background.
std::shared_ptr<kit::Image> initWithColor(kit::Color color);
// The named image, stretchable from its centre.
std::shared_ptr<kit::Image> resizedImage(const std::string& name);
// The largest centred cut of height-to-width ratio 0.76875, at scale 1.
std::shared_ptr<kit::Image> crop(const std::shared_ptr<kit::Image>& image);
// Our bitmaps are always stored upright, so this returns the very image.
std::shared_ptr<kit::Image> fixOrientation(const std::shared_ptr<kit::Image>& image);
// Clipped to the ellipse inset by 5 points, with a navy ring 7 * W / 320 wide.
std::shared_ptr<kit::Image> getEllipseImageWithImage(const std::shared_ptr<kit::Image>& image);
// Box-blurred in both directions, edges extended. A level that gives no
// positive box (0 to 0.02) returns the image unchanged.
std::shared_ptr<kit::Image> blurryImage(const std::shared_ptr<kit::Image>& image, double withBlurLevel);

// The cut crop() takes from an image of `size` (in its bitmap's numbers).
kit::Rect cropRect(kit::Size size);
// The box edge in pixels blurryImage uses for a level: 2 * (n / 2) - 1 with
// n = int(level * 100), n = 50 outside 0..1.
int blurBoxSize(double level);
