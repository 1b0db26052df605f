#pragma once
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/View.h"

namespace kit {

// Draws view trees from their presentation values (what is on screen now):
// shadow, background (rounded by the corner radius), gradient, the view's own
// draw() clipped to its bounds, its shape layers, its subviews in z-order
// (clipped when clipsToBounds, rounded by the corner radius), then the border.
// Alpha below 1 composites the whole subtree as a group; hidden views and
// views at alpha 0 are skipped.
class Painter {
public:
    // Lays out `root` if needed and draws it with its bounds at the context's origin.
    static void paint(View& root, GraphicsContext& ctx);
    // Draws `v` where it sits in its superview's coordinates (the context's current space).
    static void paintView(View& v, GraphicsContext& ctx);
};

}  // namespace kit
