#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace kit {

// A bitmap with a size in points (pixels / scale). Named images come from
// <resources>/images/<name>.png, preferring <name>@2x.png (or @3x on a scale-3
// screen); a missing name gives a placeholder (drawn as a neutral grey box)
// and is recorded for `make check-resources`.
class Image {
public:
    static constexpr double kPlaceholderSize = 20;

    // Never null. Cached by name, as the platform caches named images.
    static std::shared_ptr<Image> named(const std::string& name);
    // A PNG or JPEG file (by content, whatever the extension); null when unreadable.
    static std::shared_ptr<Image> fromFile(const std::string& path);
    // A solid colour of `size` points (1 x 1 when empty) at the screen's scale.
    static std::shared_ptr<Image> solidColor(Color c, Size size = {1, 1});
    // Takes ownership of an image surface (ARGB32) holding `scale` pixels per point.
    static std::shared_ptr<Image> fromSurface(cairo_surface_t* surface, double scale);

    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isPlaceholder() const { return placeholder_; }
    const std::string& name() const { return name_; }
    // Null for a placeholder. A named PNG is decoded here, on first use: a
    // screen may make many pictures it never shows (the guide's pages).
    cairo_surface_t* surface() const;
    // The colour of a solid image, the pixel at a point otherwise (tests, probes).
    Color colorAt(Point p) const;

    // Same pixels, stretched at the centre between the caps when drawn larger.
    std::shared_ptr<Image> resizable(EdgeInsets capInsets) const;
    // The platform's older form: left and top caps; the middle pixel stretches.
    std::shared_ptr<Image> stretchable(double leftCapWidth, double topCapHeight) const;
    const EdgeInsets& capInsets() const { return caps_; }
    bool isResizable() const { return resizable_; }

    // Where named images are looked up (default: Bundle::resourceDir()/images).
    static std::string imageDirectory();
    static void setImageDirectory(const std::string& dir);  // "" returns to the default
    // Names asked for and not found, in order of first request.
    static std::vector<std::string> missingNames();
    static void clearCache();

private:
    Image() = default;
    mutable cairo_surface_t* surface_ = nullptr;
    mutable std::string pendingPath_;  // a named PNG not decoded yet
    Size size_;
    double scale_ = 1;
    mutable bool placeholder_ = false;
    bool resizable_ = false;
    EdgeInsets caps_;
    std::string name_;
};

}  // namespace kit
