/*
 * Turns PNG and JPEG files into cairo image surfaces and wraps them in Images measured in points.
 * Named lookups try scale-suffixed files in the image directory, read only the PNG header to fix
 * the size, and defer decoding until surface() is first called. Found images and placeholders
 * alike go into a process-wide cache keyed by the name without .png, and names with no file are
 * recorded once. Other factories build an Image from a file, a colour or a surface, and resizable
 * copies share one surface through cairo's reference count.
 */
#include "kit/ui/Image.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <map>
#include <sys/stat.h>

#include "kit/foundation/Bundle.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// Function-local statics give the override, cache and missing list one instance each, created on
// first use.
std::string& directoryOverride() {
    static std::string d;
    return d;
}

std::map<std::string, std::shared_ptr<Image>>& cache() {
    static std::map<std::string, std::shared_ptr<Image>> c;
    return c;
}

std::vector<std::string>& missing() {
    static std::vector<std::string> m;
    return m;
}

bool fileExists(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// cairo returns an error surface rather than null when decoding fails, so its status is checked
// and it is destroyed.
cairo_surface_t* loadPng(const std::string& path) {
    if (!fileExists(path)) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// The pixel size a PNG file's header gives, without decoding it.
std::optional<Size> pngSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    unsigned char head[24];
    const bool whole = std::fread(head, 1, sizeof head, f) == sizeof head;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Needs all 24 bytes, the PNG signature and IHDR as the first chunk; width and height follow
    // as big-endian words at offsets 16 and 20.
    if (!whole || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return std::nullopt;
    auto be32 = [&](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Zero sizes and sides above 32768 pixels are rejected, so such a candidate is not chosen.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) return std::nullopt;
    return Size{double(w), double(h)};
}

// The libjpeg error manager comes first, so the err pointer libjpeg passes back can be cast to the
// whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default exit with a jump back into loadJpeg.
[[noreturn]] void jpegFail(j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

cairo_surface_t* loadJpeg(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    JpegError err;
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegQuiet;
    // Volatile so their values after a longjmp are the ones last assigned.
    cairo_surface_t* volatile surface = nullptr;
    unsigned char* volatile row = nullptr;
    // Any libjpeg error lands here and frees the decoder, file, row buffer and any surface made so
    // far.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(f);
        std::free(row);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    // Asking for RGB makes libjpeg convert other colour spaces, giving three bytes per pixel per
    // row.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    row = static_cast<unsigned char*>(std::malloc(std::size_t(w) * 3));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        // Each pixel becomes one 32-bit word with the top byte set and red, green and blue below
        // it, the RGB24 layout.
        for (int x = 0; x < w; ++x)
            out[x] = 0xFF000000u | (std::uint32_t(row[3 * x]) << 16) | (std::uint32_t(row[3 * x + 1]) << 8) |
                     std::uint32_t(row[3 * x + 2]);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    std::free(row);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// PNG or JPEG, by the file's first bytes (a ".jpg" name may hold either).
cairo_surface_t* loadAny(const std::string& path) {
    unsigned char head[4] = {0, 0, 0, 0};
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        const std::size_t n = std::fread(head, 1, sizeof head, f);
        std::fclose(f);
        // FF D8 opens a JPEG stream; anything else, including a short or unreadable file, goes to
        // the PNG loader.
        if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8) return loadJpeg(path);
    }
    return loadPng(path);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

Image::~Image() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::string Image::imageDirectory() {
    if (!directoryOverride().empty()) return directoryOverride();
    return Bundle::resourceDir() + "/images";
}

void Image::setImageDirectory(const std::string& dir) {
    directoryOverride() = dir;
    // Clearing the cache makes later lookups resolve in the new directory; the missing list stays
    // as it is.
    cache().clear();
}

std::vector<std::string> Image::missingNames() { return missing(); }

void Image::clearCache() { cache().clear(); }

std::shared_ptr<Image> Image::fromSurface(cairo_surface_t* surface, double scale) {
    std::shared_ptr<Image> img(new Image());
    img->surface_ = surface;
    img->scale_ = scale > 0 ? scale : 1;
    if (surface)
        img->size_ = {cairo_image_surface_get_width(surface) / img->scale_,
                      cairo_image_surface_get_height(surface) / img->scale_};
    return img;
}

std::shared_ptr<Image> Image::named(const std::string& rawName) {
    std::string name = rawName;
    // Only a trailing .png is stripped, so name and name.png share one cache entry.
    if (endsWith(name, ".png")) name.resize(name.size() - 4);
    auto it = cache().find(name);
    if (it != cache().end()) return it->second;

    const std::string dir = imageDirectory();
    std::vector<std::pair<std::string, double>> candidates;
    // On a scale-3 screen the order is @3x, @2x, plain; otherwise @2x, plain, then @3x; the first
    // with a valid header wins.
    if (Screen::scale() >= 3) candidates.push_back({dir + "/" + name + "@3x.png", 3});
    candidates.push_back({dir + "/" + name + "@2x.png", 2});
    candidates.push_back({dir + "/" + name + ".png", 1});
    if (Screen::scale() < 3) candidates.push_back({dir + "/" + name + "@3x.png", 3});
    std::shared_ptr<Image> img;
    for (const auto& [path, scale] : candidates) {
        if (const auto pixels = pngSize(path)) {
            img.reset(new Image());
            img->pendingPath_ = path;
            img->scale_ = scale;
            // A 120 x 80 @2x file gives a 60 x 40 point image; decoding waits for surface().
            img->size_ = {pixels->width / scale, pixels->height / scale};
            break;
        }
    }
    if (!img) {
        img.reset(new Image());
        img->placeholder_ = true;
        img->size_ = {kPlaceholderSize, kPlaceholderSize};
        // Empty names and repeats are kept out of the missing list.
        if (!name.empty() && std::find(missing().begin(), missing().end(), name) == missing().end())
            missing().push_back(name);
    }
    img->name_ = name;
    // Placeholders are cached too, so a file added later is seen only after clearCache or
    // setImageDirectory.
    cache()[name] = img;
    return img;
}

std::shared_ptr<Image> Image::fromFile(const std::string& path) {
    if (!fileExists(path)) return nullptr;
    cairo_surface_t* s = loadAny(path);
    if (!s) return nullptr;
    double scale = 1;
    if (path.find("@2x.") != std::string::npos) scale = 2;
    // Checked after @2x, so a path holding both markers gets 3.
    if (path.find("@3x.") != std::string::npos) scale = 3;
    return fromSurface(s, scale);
}

std::shared_ptr<Image> Image::solidColor(Color c, Size size) {
    if (size.width <= 0 || size.height <= 0) size = {1, 1};
    const double scale = Screen::scale();
    // Pixels round up, so the requested size is stored back afterwards: 1.5 points at scale 3 is 5
    // pixels, which would read as 1.67 points.
    const int w = std::max(1, int(std::ceil(size.width * scale))), h = std::max(1, int(std::ceil(size.height * scale)));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    auto img = fromSurface(s, scale);
    img->size_ = size;
    return img;
}

cairo_surface_t* Image::surface() const {
    // The pending path is cleared whatever the result, so decoding is tried only once.
    if (!pendingPath_.empty()) {
        surface_ = loadPng(pendingPath_);
        pendingPath_.clear();
        // A file that turned unreadable since its header was read draws as a placeholder.
        if (!surface_) placeholder_ = true;
    }
    return surface_;
}

Color Image::colorAt(Point p) const {
    cairo_surface_t* const pixels = surface();
    if (!pixels) return Color::gray(0.8);
    cairo_surface_flush(pixels);
    const int w = cairo_image_surface_get_width(pixels), h = cairo_image_surface_get_height(pixels);
    // The point is scaled to pixels and clamped, so points outside read the nearest edge pixel.
    int x = std::clamp(int(p.x * scale_), 0, w - 1), y = std::clamp(int(p.y * scale_), 0, h - 1);
    const unsigned char* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    if (!data) return Color::clear();
    std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
    double a = ((px >> 24) & 0xff) / 255.0;
    // RGB24 leaves the top byte unused, so alpha is taken as 1.
    if (cairo_image_surface_get_format(pixels) == CAIRO_FORMAT_RGB24) a = 1;
    if (a <= 0) return Color::clear();
    // cairo stores colour premultiplied, so each channel is divided by alpha: red byte 64 at alpha
    // byte 128 gives about 0.5.
    return {((px >> 16) & 0xff) / 255.0 / a, ((px >> 8) & 0xff) / 255.0 / a, (px & 0xff) / 255.0 / a, a};
}

std::shared_ptr<Image> Image::resizable(EdgeInsets caps) const {
    std::shared_ptr<Image> img(new Image());
    cairo_surface_t* const pixels = surface();
    // surface() decodes a pending named PNG first, and the copy takes its own reference, so each
    // image releases its own.
    img->surface_ = pixels ? cairo_surface_reference(pixels) : nullptr;
    img->size_ = size_;
    img->scale_ = scale_;
    img->placeholder_ = placeholder_;
    img->name_ = name_;
    img->resizable_ = true;
    img->caps_ = caps;
    return img;
}

std::shared_ptr<Image> Image::stretchable(double leftCap, double topCap) const {
    EdgeInsets caps;
    const double px = 1 / scale_;
    if (leftCap > 0) {
        caps.left = leftCap;
        // The right cap takes all but one pixel after the left cap: 30 points wide at scale 2 with
        // leftCap 10 gives right 19.5, leaving a one-pixel centre.
        caps.right = std::max(0.0, size_.width - leftCap - px);
    }
    if (topCap > 0) {
        caps.top = topCap;
        caps.bottom = std::max(0.0, size_.height - topCap - px);
    }
    return resizable(caps);
}

}  // namespace kit
