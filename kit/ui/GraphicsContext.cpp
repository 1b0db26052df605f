/*
 * Draws shapes, paths, images and text onto a cairo context it does not own, with coordinates in
 * points. The shape helpers each start a fresh cairo path, set their own colour and width, and
 * fill or stroke at once. The path calls instead build a path over several calls and paint it with
 * the colour, width and cap stored by the setters. Transparency layers keep a stack of alphas
 * matched to cairo groups, so begin and end calls must nest. Resizable images are drawn as a
 * nine-slice grid, ShapeLayer turns its trimmed Path into a path fill and stroke, and ImageContext
 * owns an offscreen surface wrapped in a GraphicsContext.
 */
#include "kit/ui/GraphicsContext.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/TextLayout.h"

namespace kit {

namespace {

// Clamps the radius to half the shorter side, so a 40 x 10 rect asked for radius 8 uses 5; a zero
// or negative result falls back to a plain rectangle. The arcs run clockwise on a y-down screen
// from the top-right corner, each joined to the last by a straight edge.
void roundedRectPath(cairo_t* cr, Rect r, double radius) {
    radius = std::min({radius, r.width() / 2, r.height() / 2});
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - radius, y0 + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x1 - radius, y1 - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x0 + radius, y1 - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + radius, y0 + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Builds a unit circle under a translate and scale; cairo keeps path points in device space, so
// the restore drops the scale without distorting the path and a later stroke keeps an even width.
// An empty rect adds nothing, which also keeps the scale from being zero.
void ellipsePath(cairo_t* cr, Rect r) {
    if (r.width() <= 0 || r.height() <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, r.midX(), r.midY());
    cairo_scale(cr, r.width() / 2, r.height() / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    cairo_restore(cr);
}

cairo_line_cap_t capOf(LineCap c) {
    switch (c) {
        case LineCap::Round: return CAIRO_LINE_CAP_ROUND;
        case LineCap::Square: return CAIRO_LINE_CAP_SQUARE;
        default: return CAIRO_LINE_CAP_BUTT;
    }
}

}  // namespace

void GraphicsContext::setSource(Color c) { cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a); }

void GraphicsContext::save() { cairo_save(cr_); }
void GraphicsContext::restore() { cairo_restore(cr_); }
void GraphicsContext::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
// A zero factor is swapped for a tiny one so the matrix never becomes singular; the drawing
// collapses to almost nothing instead of failing.
void GraphicsContext::scale(double sx, double sy) {
    if (sx == 0) sx = 1e-6;
    if (sy == 0) sy = 1e-6;
    cairo_scale(cr_, sx, sy);
}

void GraphicsContext::concat(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    // A singular matrix (scale 0) would put cairo in an error state.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12) cairo_matrix_init(&m, 1e-6, 0, 0, 1e-6, t.tx, t.ty);
    // Any matrix whose determinant is below 1e-12 keeps only its translation, with everything else
    // shrunk to a 1e-6 scale.
    cairo_transform(cr_, &m);
}

void GraphicsContext::clipRect(Rect r) {
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_clip(cr_);
}

void GraphicsContext::clipRoundedRect(Rect r, double radius) {
    cairo_new_path(cr_);
    roundedRectPath(cr_, r, radius);
    cairo_clip(cr_);
}

void GraphicsContext::clipEllipse(Rect r) {
    cairo_new_path(cr_);
    ellipsePath(cr_, r);
    cairo_clip(cr_);
}

Rect GraphicsContext::clipBounds() const {
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The alpha is clamped to 0...1 (1.4 becomes 1) and pushed alongside a cairo group, so everything
// drawn until the matching end call lands in that group.
void GraphicsContext::beginTransparencyLayer(double alpha) {
    layerAlpha_.push_back(std::clamp(alpha, 0.0, 1.0));
    cairo_push_group(cr_);
}

void GraphicsContext::endTransparencyLayer() {
    // An end with no open layer does nothing and leaves cairo's groups untouched.
    if (layerAlpha_.empty()) return;
    const double a = layerAlpha_.back();
    layerAlpha_.pop_back();
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, a);
}

void GraphicsContext::fillRect(Rect r, Color c) {
    // A fully transparent colour skips the path work; fillRoundedRect does the same, while the
    // other shape calls always paint.
    if (c.a <= 0) return;
    // Each shape call discards any path built with beginPath and moveTo, so none may run between
    // building a path and fillPath or strokePath.
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    setSource(c);
    cairo_fill(cr_);
}

void GraphicsContext::strokeRect(Rect r, Color c, double w) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    setSource(c);
    cairo_set_line_width(cr_, w);
    cairo_stroke(cr_);
}

void GraphicsContext::fillRoundedRect(Rect r, double radius, Color c) {
    if (c.a <= 0) return;
    cairo_new_path(cr_);
    roundedRectPath(cr_, r, radius);
    setSource(c);
    cairo_fill(cr_);
}

void GraphicsContext::strokeRoundedRect(Rect r, double radius, Color c, double w) {
    cairo_new_path(cr_);
    roundedRectPath(cr_, r, radius);
    setSource(c);
    cairo_set_line_width(cr_, w);
    cairo_stroke(cr_);
}

void GraphicsContext::fillEllipse(Rect r, Color c) {
    cairo_new_path(cr_);
    ellipsePath(cr_, r);
    setSource(c);
    cairo_fill(cr_);
}

void GraphicsContext::strokeEllipse(Rect r, Color c, double w) {
    cairo_new_path(cr_);
    ellipsePath(cr_, r);
    setSource(c);
    cairo_set_line_width(cr_, w);
    cairo_stroke(cr_);
}

void GraphicsContext::drawLine(Point a, Point b, Color c, double w) { strokeLines({a, b}, c, w); }

void GraphicsContext::strokeLines(const std::vector<Point>& pts, Color c, double w) {
    if (pts.size() < 2) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    setSource(c);
    cairo_set_line_width(cr_, w);
    // The cap comes from setLineCap, state shared with strokePath, while the width is passed per
    // call.
    cairo_set_line_cap(cr_, capOf(cap_));
    cairo_stroke(cr_);
}

void GraphicsContext::strokeArc(Point center, double radius, double a0, double a1, bool clockwise, Color c,
                                double w) {
    cairo_new_path(cr_);
    // cairo_arc moves toward increasing angles, which with y pointing down turns clockwise on
    // screen.
    if (clockwise) cairo_arc(cr_, center.x, center.y, radius, a0, a1);
    else cairo_arc_negative(cr_, center.x, center.y, radius, a0, a1);
    setSource(c);
    cairo_set_line_width(cr_, w);
    cairo_set_line_cap(cr_, capOf(cap_));
    cairo_stroke(cr_);
}

void GraphicsContext::fillVerticalGradient(Rect r, Color top, Color bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, r.minY(), 0, r.maxY());
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height());
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The source set above holds its own reference to the pattern, so it can be destroyed here.
    cairo_pattern_destroy(p);
}

void GraphicsContext::beginPath() { cairo_new_path(cr_); }
void GraphicsContext::moveTo(Point p) { cairo_move_to(cr_, p.x, p.y); }
void GraphicsContext::lineTo(Point p) { cairo_line_to(cr_, p.x, p.y); }
void GraphicsContext::addArc(Point c, double r, double a0, double a1, bool clockwise) {
    if (clockwise) cairo_arc(cr_, c.x, c.y, r, a0, a1);
    else cairo_arc_negative(cr_, c.x, c.y, r, a0, a1);
}
void GraphicsContext::addRect(Rect r) { cairo_rectangle(cr_, r.x(), r.y(), r.width(), r.height()); }
void GraphicsContext::addRoundedRect(Rect r, double radius) { roundedRectPath(cr_, r, radius); }
void GraphicsContext::addEllipse(Rect r) { ellipsePath(cr_, r); }
void GraphicsContext::closePath() { cairo_close_path(cr_); }

// Uses the colour from setFillColor; cairo_fill consumes the path, so a shape that is also stroked
// must be built again, as ShapeLayer::draw does.
void GraphicsContext::fillPath() {
    setSource(fill_);
    cairo_fill(cr_);
}

// Colour, width and cap come from the setters; they are plain fields, so GraphicsContext::restore
// does not reset them.
void GraphicsContext::strokePath() {
    setSource(stroke_);
    cairo_set_line_width(cr_, lineWidth_);
    cairo_set_line_cap(cr_, capOf(cap_));
    cairo_stroke(cr_);
}

void GraphicsContext::clipPath() { cairo_clip(cr_); }

namespace {

// Draws the source pixels src (in pixels) into dst (in points).
void drawSlice(cairo_t* cr, cairo_surface_t* s, Rect src, Rect dst, double alpha) {
    // An empty source or destination draws nothing, which also keeps the scale below from dividing
    // by zero.
    if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) return;
    cairo_save(cr);
    cairo_rectangle(cr, dst.x(), dst.y(), dst.width(), dst.height());
    cairo_clip(cr);
    cairo_translate(cr, dst.x(), dst.y());
    // Maps source pixels onto the destination: a 10-pixel-wide slice drawn 30 points wide scales
    // by 3 across.
    cairo_scale(cr, dst.width() / src.width(), dst.height() / src.height());
    // A slice samples only its own pixels, so stretched centres do not bleed into the caps.
    const bool whole = src.x() == 0 && src.y() == 0 && src.width() == cairo_image_surface_get_width(s) &&
                       src.height() == cairo_image_surface_get_height(s);
    // The whole bitmap is referenced rather than wrapped, so the single destroy at the end
    // balances either branch.
    cairo_surface_t* part = whole ? cairo_surface_reference(s)
                                  : cairo_surface_create_for_rectangle(s, src.x(), src.y(), src.width(), src.height());
    cairo_set_source_surface(cr, part, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Pad repeats edge pixels past the slice, so filtering at its border does not fade to
    // transparent.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    if (alpha >= 1) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(part);
}

}  // namespace

void GraphicsContext::drawImage(const Image& image, Rect r, double alpha) {
    if (r.width() <= 0 || r.height() <= 0 || alpha <= 0) return;
    cairo_surface_t* s = image.surface();
    // No surface means a placeholder or a file that failed to decode; a grey box at the requested
    // alpha stands in.
    if (!s) {
        Color grey = Color::gray(0.82, alpha);
        fillRect(r, grey);
        return;
    }
    const double pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
    if (!image.isResizable()) {
        drawSlice(cr_, s, {0, 0, pw, ph}, r, alpha);
        return;
    }
    // Cap insets are in points; times the image scale they give pixel positions in the bitmap.
    const double k = image.scale();
    const EdgeInsets c = image.capInsets();
    // Caps keep their size (shrinking together when the target is smaller).
    double fx = 1, fy = 1;
    // With caps left 10 and right 10 and a target 15 wide, fx is 0.75: each cap shrinks to 7.5
    // points and the centre column is empty.
    if (c.left + c.right > r.width() && c.left + c.right > 0) fx = r.width() / (c.left + c.right);
    if (c.top + c.bottom > r.height() && c.top + c.bottom > 0) fy = r.height() / (c.top + c.bottom);
    // Column and row edges: pw 60, scale 2 and side caps of 10 give sx 0, 20, 40, 60, and a target
    // from x 0 to 100 gives dx 0, 10, 90, 100.
    const double sx[4] = {0, c.left * k, pw - c.right * k, pw};
    const double sy[4] = {0, c.top * k, ph - c.bottom * k, ph};
    const double dx[4] = {r.minX(), r.minX() + c.left * fx, r.maxX() - c.right * fx, r.maxX()};
    const double dy[4] = {r.minY(), r.minY() + c.top * fy, r.maxY() - c.bottom * fy, r.maxY()};
    // Draws the nine slices row by row; zero-size slices, such as an empty centre, are skipped by
    // drawSlice.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            drawSlice(cr_, s, {sx[j], sy[i], sx[j + 1] - sx[j], sy[i + 1] - sy[i]},
                      {dx[j], dy[i], dx[j + 1] - dx[j], dy[i + 1] - dy[i]}, alpha);
}

void GraphicsContext::drawText(const TextLayout& layout, Point origin, Color color) {
    if (!layout.pango()) return;
    cairo_save(cr_);
    // Clipping is needed only when the layout holds more lines than it shows and pango is not
    // ellipsizing; the 2e4-wide band leaves x effectively unclipped.
    if (layout.lineCount() < layout.fullLineCount() && !pango_layout_is_ellipsized(layout.pango())) {
        // Lines past the limit are clipped, not drawn.
        cairo_rectangle(cr_, origin.x - 1e4, origin.y, 2e4, layout.size().height);
        cairo_clip(cr_);
    }
    setSource(color);
    cairo_move_to(cr_, origin.x, origin.y);
    pango_cairo_show_layout(cr_, layout.pango());
    // The restore removes the clip and source so they do not reach later calls.
    cairo_restore(cr_);
}

void GraphicsContext::drawText(const std::string& text, Rect r, const Font& font, Color color, TextAlignment alignment,
                               int numberOfLines) {
    drawText(AttributedString(text), r, font, color, alignment, numberOfLines);
}

void GraphicsContext::drawText(const AttributedString& text, Rect r, const Font& font, Color color,
                               TextAlignment alignment, int numberOfLines) {
    TextStyle st;
    st.font = font;
    st.color = color;
    st.alignment = alignment;
    st.numberOfLines = numberOfLines;
    // The layout takes r's width and height as its limits and is drawn at r's origin, so the text
    // is top aligned.
    TextLayout layout(text, st, r.width(), r.height());
    drawText(layout, r.origin, color);
}

// --- shape layer drawing ---------------------------------------------------------------

void Path::addTo(GraphicsContext& ctx, double strokeStart, double strokeEnd) const {
    if (points_.size() < 2) return;
    const double total = length();
    // The stroke range is a fraction of length(), clamped to 0...1; an empty or reversed range
    // adds nothing.
    const double from = std::clamp(strokeStart, 0.0, 1.0) * total, to = std::clamp(strokeEnd, 0.0, 1.0) * total;
    if (to <= from) return;
    double run = 0;
    bool open = false;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        // An index in breaks_ starts a new subpath: the segment leading to it is skipped, its
        // length is not counted, and the next drawn segment begins with a moveTo.
        if (std::find(breaks_.begin(), breaks_.end(), i) != breaks_.end()) {
            open = false;
            continue;
        }
        const Point a = points_[i - 1], b = points_[i];
        const double seg = std::hypot(b.x - a.x, b.y - a.y);
        const double s0 = run, s1 = run + seg;
        run = s1;
        // Segments wholly outside the range or of zero length are passed over, which also keeps
        // the division in at() from dividing by zero.
        if (s1 <= from || s0 >= to || seg <= 0) continue;
        auto at = [&](double d) {
            double k = (d - s0) / seg;
            return Point{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k};
        };
        // Partly covered segments are cut at the range ends: with two 10-long segments, length()
        // 20 and range 0.25...0.75 (5 to 15), the first yields moveTo its midpoint and lineTo its
        // end, the second lineTo its midpoint.
        const Point p0 = s0 < from ? at(from) : a;
        const Point p1 = s1 > to ? at(to) : b;
        if (!open) {
            ctx.moveTo(p0);
            open = true;
        }
        ctx.lineTo(p1);
    }
}

void ShapeLayer::draw(GraphicsContext& ctx) const {
    if (hidden || path.isEmpty()) return;
    // Drawing is shifted to the animated position; the save and restore keep the translation from
    // leaking.
    const Point pos = presentationPosition();
    ctx.save();
    ctx.translate(pos.x, pos.y);
    if (!fillColor.isClear()) {
        ctx.beginPath();
        path.addTo(ctx, 0, 1);
        ctx.closePath();
        ctx.setFillColor(fillColor);
        ctx.fillPath();
    }
    const double end = presentationStrokeEnd();
    if (!strokeColor.isClear() && lineWidth > 0 && end > strokeStart_) {
        ctx.beginPath();
        path.addTo(ctx, strokeStart_, end);
        ctx.setStrokeColor(strokeColor);
        ctx.setLineWidth(lineWidth);
        // The cap is set on every draw because the setter's state outlives restore.
        ctx.setLineCap(roundCap ? LineCap::Round : LineCap::Butt);
        ctx.strokePath();
    }
    ctx.restore();
}

// --- offscreen ------------------------------------------------------------------------------

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : size_(size), scale_(scale > 0 ? scale : Screen::scale()) {
    // The bitmap is the point size times scale, rounded up and at least one pixel: 10.2 x 3 points
    // at scale 2 gives 21 x 6 pixels.
    const int w = std::max(1, int(std::ceil(size.width * scale_))), h = std::max(1, int(std::ceil(size.height * scale_)));
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    if (opaque) {
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_paint(cr_);
    }
    // Scaling after the white paint makes all later drawing use points.
    cairo_scale(cr_, scale_, scale_);
    ctx_ = std::make_unique<GraphicsContext>(cr_, scale_);
}

ImageContext::~ImageContext() {
    // The GraphicsContext goes first since it refers to cr_, then the cairo context, then the
    // surface it draws into.
    ctx_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::shared_ptr<Image> ImageContext::makeImage() const {
    cairo_surface_flush(surface_);
    const int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, surface_, 0, 0);
    // The source operator copies pixels and alpha as they are; the copy lets drawing continue
    // without changing the returned image.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(copy);
    auto img = Image::fromSurface(copy, scale_);
    return img;
}

}  // namespace kit
