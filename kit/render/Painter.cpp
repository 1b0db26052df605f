/*
 * Paints a view tree through a GraphicsContext: paint draws the root at the context's origin,
 * paintView places each other view by its presentation center, transform and anchor point, and
 * paintContent draws one view's layers in a fixed order and recurses into subviews through
 * paintView. Alpha below 0.999 wraps the subtree in a transparency layer, so overlapping children
 * fade as one picture.
 */
#include "kit/render/Painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/ui/ShapeLayer.h"

namespace kit {

namespace {

void drawShadow(const View& v, GraphicsContext& ctx, Rect r) {
    const double opacity = v.shadowOpacity();
    const Color c = v.shadowColor();
    if (opacity <= 0 || c.a <= 0) return;
    const Size off = v.shadowOffset();
    const double radius = std::max(0.0, v.shadowRadius());
    const Rect base = r.offsetBy(off.width, off.height);
    // A blur approximated by a few widening, fading shapes.
    const int steps = radius > 0 ? 6 : 1;
    // Rings are drawn largest first, each at alpha c.a * opacity / steps: with radius 6 they grow
    // by 6, 5, 4, 3, 2 and 1 points, and where they overlap, near the shape, the shadow is
    // darkest; radius 0 gives one shape at full opacity.
    for (int i = steps; i >= 1; --i) {
        const double grow = radius * i / steps;
        const Rect g{base.x() - grow, base.y() - grow, base.width() + 2 * grow, base.height() + 2 * grow};
        ctx.fillRoundedRect(g, v.cornerRadius() + grow, c.withAlpha(c.a * opacity / steps));
    }
}

void paintContent(View& v, GraphicsContext& ctx, Rect b, double w, double h) {
    const Rect local{0, 0, w, h};
    const Color bg = v.presentationBackgroundColor();
    const double radius = v.cornerRadius();
    if (v.shadowOpacity() > 0) drawShadow(v, ctx, local);
    if (!bg.isClear()) {
        if (radius > 0) ctx.fillRoundedRect(local, radius, bg);
        else ctx.fillRect(local, bg);
    }
    if (v.hasGradient()) {
        ctx.save();
        if (radius > 0) ctx.clipRoundedRect(local, radius);
        ctx.fillVerticalGradient(local, v.gradientTopColor(), v.gradientBottomColor());
        ctx.restore();
    }
    const bool clips = v.clipsToBounds();
    ctx.save();
    if (clips) {
        if (radius > 0) ctx.clipRoundedRect(local, radius);
        else ctx.clipRect(local);
    }
    const Rect clip = ctx.clipBounds();
    // A view of zero width or height counts as visible, so its shape layers and subviews are still
    // drawn; a clipping view whose area lies outside the current clip skips its whole subtree.
    const bool visible = clip.intersects(local) || (w <= 0 || h <= 0);
    if (!clips || visible) {
        // Content is drawn in bounds coordinates: a bounds origin of (0, 50), as a scrolled view
        // has, moves everything 50 points up.
        ctx.translate(-b.x(), -b.y());
        if (visible && w > 0 && h > 0) {
            ctx.save();
            ctx.clipRect(b);
            v.draw(ctx, b);
            ctx.restore();
        }
        for (const auto& layer : v.shapeLayers()) layer->draw(ctx);
        const auto subs = v.subviews();
        for (const auto& s : subs) Painter::paintView(*s, ctx);
    }
    ctx.restore();
    if (v.borderWidth() > 0 && v.borderColor().a > 0) {
        const double bw = v.borderWidth();
        // The stroke is centred on a rect inset by half its width, so the border lies wholly
        // inside the view; the radius shrinks by the same half to stay concentric with the
        // background.
        const Rect in{bw / 2, bw / 2, w - bw, h - bw};
        ctx.strokeRoundedRect(in, std::max(0.0, radius - bw / 2), v.borderColor(), bw);
    }
}

}  // namespace

void Painter::paintView(View& v, GraphicsContext& ctx) {
    if (v.isHidden()) return;
    const double alpha = v.presentationAlpha();
    if (alpha <= 0.001) return;
    const Point c = v.presentationCenter();
    const Rect b = v.presentationBounds();
    const AffineTransform t = v.presentationTransform();
    const Point a = v.anchorPoint();
    ctx.save();
    ctx.translate(c.x, c.y);
    if (!t.isIdentity()) ctx.concat(t);
    // Moves to the view's top-left: with anchor (0.5, 0.5) and 100×40 bounds that is 50 left and
    // 20 up of the center, so the transform turns or scales about the anchor.
    ctx.translate(-a.x * b.width(), -a.y * b.height());
    const bool group = alpha < 0.999;
    if (group) ctx.beginTransparencyLayer(alpha);
    paintContent(v, ctx, b, b.width(), b.height());
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

void Painter::paint(View& root, GraphicsContext& ctx) {
    root.layoutIfNeeded();
    if (root.isHidden()) return;
    // The root is not placed by its center or transform; only its bounds at the origin and its
    // alpha apply.
    const Rect b = root.presentationBounds();
    const double alpha = root.presentationAlpha();
    ctx.save();
    const bool group = alpha < 0.999;
    if (group) ctx.beginTransparencyLayer(alpha);
    paintContent(root, ctx, b, b.width(), b.height());
    if (group) ctx.endTransparencyLayer();
    ctx.restore();
}

}  // namespace kit
