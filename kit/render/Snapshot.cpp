#include "kit/render/Snapshot.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/render/Painter.h"
#include "kit/ui/GraphicsContext.h"

namespace kit {

Color PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint32_t px = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    const double a = ((px >> 24) & 0xff) / 255.0;
    if (a <= 0) return Color::clear();
    return {((px >> 16) & 0xff) / 255.0 / a, ((px >> 8) & 0xff) / 255.0 / a, (px & 0xff) / 255.0 / a, a};
}

namespace {

void drawOn(cairo_surface_t* surface, View& root, double scale, Color base) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    {
        GraphicsContext ctx(cr, scale);
        Painter::paint(root, ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

std::pair<int, int> pixelSize(View& root, double scale) {
    const Rect b = root.bounds();
    return {std::max(1, int(std::lround(b.width() * scale))), std::max(1, int(std::lround(b.height() * scale)))};
}

}  // namespace

void renderInto(View& root, double scale, std::uint32_t* pixels, int width, int height, int strideBytes, Color base) {
    cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                             CAIRO_FORMAT_ARGB32, width, height, strideBytes);
    drawOn(s, root, scale, base);
    cairo_surface_destroy(s);
}

PixelBuffer renderToBuffer(View& root, double scale, Color base) {
    auto [w, h] = pixelSize(root, scale);
    PixelBuffer buf;
    buf.width = w;
    buf.height = h;
    buf.pixels.assign(std::size_t(w) * std::size_t(h), 0);
    renderInto(root, scale, buf.pixels.data(), w, h, w * 4, base);
    return buf;
}

bool snapshotPng(View& root, double scale, const std::string& path, Color base) {
    auto [w, h] = pixelSize(root, scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    drawOn(s, root, scale, base);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace kit
