/*
 * Image helpers over cairo. crop and blurryImage copy the source bitmap into a fresh ARGB32
 * surface with copySurface, work on those pixels, and wrap the result at scale 1. The colour,
 * stretchable and ellipse images are drawn through kit's ImageContext instead. The caller owns the
 * surface copySurface returns and destroys it once the output is built.
 */
#include "app/UIImageExtension.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/GraphicsContext.h"

namespace {

constexpr double kCropRatio = 0.76875;

// Pixels as ARGB32 in a new surface (null on failure).
cairo_surface_t* copySurface(const kit::Image& image, int& w, int& h) {
    cairo_surface_t* src = image.surface();
    if (!src) return nullptr;
    // The flush puts any pending drawing on the source into its pixels before they are copied.
    cairo_surface_flush(src);
    w = cairo_image_surface_get_width(src);
    h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, src, 0, 0);
    // SOURCE replaces the destination pixels outright, alpha included, instead of blending them
    // over.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out);
    return out;
}

// One pass of a box blur along rows (horizontal) or columns, edges extended.
void boxPass(const std::uint8_t* in, std::uint8_t* out, int w, int h, int stride, int box, bool horizontal) {
    // blurBoxSize only yields odd sizes, so half = box / 2 gives a window centred on i: a box of
    // 49 gives half 24, covering i - 24 to i + 24.
    int half = box / 2;
    int lines = horizontal ? h : w;
    int length = horizontal ? w : h;
    auto at = [&](const std::uint8_t* base, int line, int i) {
        // Clamping repeats the edge pixel, so the window always holds box samples and sum / box
        // stays a plain average.
        i = std::clamp(i, 0, length - 1);
        return horizontal ? base + line * stride + i * 4 : base + i * stride + line * 4;
    };
    for (int line = 0; line < lines; ++line) {
        int sum[4] = {0, 0, 0, 0};
        // Primes the window for i = 0 with samples -half to half; the ones left of the edge all
        // read pixel 0.
        for (int i = -half; i <= half; ++i)
            for (int c = 0; c < 4; ++c) sum[c] += at(in, line, i)[c];
        for (int i = 0; i < length; ++i) {
            std::uint8_t* dst = horizontal ? out + line * stride + i * 4 : out + i * stride + line * 4;
            for (int c = 0; c < 4; ++c) dst[c] = static_cast<std::uint8_t>(sum[c] / box);
            // Slides the window by adding the sample entering at i + half + 1 and dropping the one
            // leaving at i - half. Each line therefore costs one pass whatever the box, and all
            // four bytes of a pixel, alpha included, are averaged alike.
            for (int c = 0; c < 4; ++c) sum[c] += at(in, line, i + half + 1)[c] - at(in, line, i - half)[c];
        }
    }
}

}  // namespace

std::shared_ptr<kit::Image> imageViewColor(kit::Color color, kit::Size Size) {
    kit::ImageContext ctx(Size, false, 0);
    ctx.context().fillRect({0, 0, Size.width, Size.height}, color);
    return ctx.makeImage();
}

std::shared_ptr<kit::Image> initWithColor(kit::Color color) { return imageViewColor(color, {1, 1}); }

std::shared_ptr<kit::Image> resizedImage(const std::string& name) {
    auto image = kit::Image::named(name);
    kit::Size s = image->size();
    // Each inset is half the matching dimension: an image 20 wide and 10 high gets insets of 5
    // vertically and 10 horizontally.
    return image->resizable({s.height / 2, s.width / 2, s.height / 2, s.width / 2});
}

kit::Rect cropRect(kit::Size size) {
    double w = size.width, h = size.height;
    // An empty or negative size gives an empty cut, and crop's minimum of 1 then yields a 1 x 1
    // surface.
    if (w <= 0 || h <= 0) return {};
    // For 100 x 100, h / w = 1 is at least the ratio, so the cut keeps the full width with y =
    // 11.5625 and height 76.875. For 200 x 100 it keeps the full height with width about 130.08
    // and x about 34.96.
    if (h / w >= kCropRatio) return {0, (h - kCropRatio * w) / 2, w, kCropRatio * w};
    return {(w - h / kCropRatio) / 2, 0, h / kCropRatio, h};
}

std::shared_ptr<kit::Image> crop(const std::shared_ptr<kit::Image>& image) {
    if (!image) return nullptr;
    auto upright = fixOrientation(image);
    int w = 0, h = 0;
    cairo_surface_t* src = copySurface(*upright, w, h);
    if (!src) return upright;
    // The cut is taken in the bitmap's own numbers, as the point size gives them.
    kit::Rect cut = cropRect(upright->size());
    // Rounding with a floor of 1 keeps cairo from being asked for a zero-sized surface.
    int cw = std::max(1, static_cast<int>(std::lround(cut.width())));
    int ch = std::max(1, static_cast<int>(std::lround(cut.height())));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
    cairo_t* cr = cairo_create(out);
    // The offset is floored: for the 100 x 100 case, rows from 11 on are drawn into a surface 77
    // rows high.
    cairo_set_source_surface(cr, src, -std::floor(cut.x()), -std::floor(cut.y()));
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    // src came from copySurface and is destroyed here; out is handed to kit::Image::fromSurface
    // and not destroyed here.
    cairo_surface_destroy(src);
    return kit::Image::fromSurface(out, 1);
}

std::shared_ptr<kit::Image> fixOrientation(const std::shared_ptr<kit::Image>& image) { return image; }

std::shared_ptr<kit::Image> getEllipseImageWithImage(const std::shared_ptr<kit::Image>& image) {
    if (!image) return nullptr;
    kit::Size s = image->size();
    kit::ImageContext ctx(s, false, 1);
    auto& g = ctx.context();
    // The inset of 5 on every side shrinks both width and height by 10.
    kit::Rect ellipse(5, 5, s.width - 10, s.height - 10);
    // save and restore bracket the clip, so the ring stroked afterwards lies over both sides of
    // the edge instead of being cut at it.
    g.save();
    g.clipEllipse(ellipse);
    g.drawImage(*image, {0, 0, s.width, s.height});
    g.restore();
    // The ring is 7 points wide on a 320-point screen and about 8.2 on a 375-point one.
    g.strokeEllipse(ellipse, Palette::screenBlue(), 7 * scaleScreenWidth() / 320);
    return ctx.makeImage();
}

int blurBoxSize(double level) {
    // Examples: level 0.5 gives n = 50 and box 49; 0.25 gives n = 25 and box 23; 0.01 gives n = 1
    // and box -1; any level below 0 or above 1 gives box 49.
    int n = (level > 1 || level < 0) ? 50 : static_cast<int>(level * 100);
    return 2 * (n / 2) - 1;
}

std::shared_ptr<kit::Image> blurryImage(const std::shared_ptr<kit::Image>& image, double withBlurLevel) {
    if (!image) return nullptr;
    int box = blurBoxSize(withBlurLevel);
    // A non-positive box returns the very shared_ptr that was passed in.
    if (box <= 0) return image;
    int w = 0, h = 0;
    cairo_surface_t* src = copySurface(*image, w, h);
    if (!src) return image;
    // out has the same format and width as src, so the same stride serves the source, tmp and out.
    int stride = cairo_image_surface_get_stride(src);
    std::vector<std::uint8_t> tmp(static_cast<std::size_t>(stride) * h);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Flushing before the raw writes and marking the surface dirty after them bracket the direct
    // pixel access, as cairo requires.
    cairo_surface_flush(out);
    // A horizontal pass into tmp and then a vertical pass into out average each pixel over a
    // box-by-box square.
    boxPass(cairo_image_surface_get_data(src), tmp.data(), w, h, stride, box, true);
    boxPass(tmp.data(), cairo_image_surface_get_data(out), w, h, stride, box, false);
    cairo_surface_mark_dirty(out);
    cairo_surface_destroy(src);
    return kit::Image::fromSurface(out, 1);
}
