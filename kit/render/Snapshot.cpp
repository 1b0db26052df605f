/*
 * Renders a view tree with cairo onto ARGB32 image surfaces and reads the results back: drawOn
 * fills a surface with a base colour and runs Painter::paint scaled from points to pixels,
 * renderInto wraps caller memory, renderToBuffer owns its memory in a PixelBuffer, and snapshotPng
 * turns cairo's premultiplied pixels into straight BGRA and writes them with libpng's simplified
 * API.
 */
#include "kit/render/Snapshot.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/render/Painter.h"
#include "kit/ui/GraphicsContext.h"

namespace kit {

Color PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const std::uint32_t px = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    const double a = ((px >> 24) & 0xff) / 255.0;
    if (a <= 0) return Color::clear();
    // Channels are stored premultiplied, so each is divided by alpha: 0x80400000 has alpha about
    // 0.5 and red 0x40 / 255 / 0.5, about 0.5.
    return {((px >> 16) & 0xff) / 255.0 / a, ((px >> 8) & 0xff) / 255.0 / a, (px & 0xff) / 255.0 / a, a};
}

namespace {

void drawOn(cairo_surface_t* surface, View& root, double scale, Color base) {
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces whatever the memory held, alpha included, with the base colour, so
    // renderInto's memory need not be cleared first; drawing then goes back to OVER.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, scale, scale);
    {
        // Kept in its own scope so the context is gone before cr is destroyed.
        GraphicsContext ctx(cr, scale);
        Painter::paint(root, ctx);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

std::pair<int, int> pixelSize(View& root, double scale) {
    const Rect b = root.bounds();
    // Rounded to whole pixels and never below 1: 375.4 points at scale 2 gives 751 pixels, and an
    // empty view still gets a 1×1 surface.
    return {std::max(1, int(std::lround(b.width() * scale))), std::max(1, int(std::lround(b.height() * scale)))};
}

// Written with speed before size: a snapshot is taken while someone waits
// (the tour, scripts) and read back far less often.
bool writePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    // Rows may be padded beyond w * 4 bytes, so each row is found by the stride.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || w <= 0 || h <= 0) return false;
    std::vector<unsigned char> straight(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    unsigned char* out = straight.data();
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < w; ++x, out += 4) {
            // Cairo keeps colour premultiplied by alpha; PNG wants it straight.
            const std::uint32_t p = row[x];
            const unsigned a = p >> 24;
            // Rounded division undoes the premultiplying: c = 64 with a = 128 gives (64 × 255 +
            // 64) / 128 = 128.
            auto channel = [a](unsigned c) { return a == 255 ? c : a == 0 ? 0u : (c * 255 + a / 2) / a; };
            // Bytes go out blue, green, red, alpha, the order PNG_FORMAT_BGRA names.
            out[0] = static_cast<unsigned char>(channel(p & 0xff));
            out[1] = static_cast<unsigned char>(channel((p >> 8) & 0xff));
            out[2] = static_cast<unsigned char>(channel((p >> 16) & 0xff));
            out[3] = static_cast<unsigned char>(a);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, straight.data(), w * 4, nullptr) != 0;
    // Frees what libpng allocated for the write, whether it succeeded or not.
    png_image_free(&image);
    return ok;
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
    // The stride is w * 4 because the vector holds rows of w packed pixels with no padding.
    renderInto(root, scale, buf.pixels.data(), w, h, w * 4, base);
    return buf;
}

bool snapshotPng(View& root, double scale, const std::string& path, Color base) {
    auto [w, h] = pixelSize(root, scale);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    drawOn(s, root, scale, base);
    const bool ok = writePng(s, path);
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace kit
