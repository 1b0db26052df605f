#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/View.h"

namespace kit {

// A rendered picture: premultiplied ARGB32, one uint32 per pixel (0xAARRGGBB), row after row.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    // Un-premultiplied colour at a pixel (clear outside).
    Color at(int x, int y) const;
    // The pixel under a point of the drawn view, for a picture drawn at `scale`.
    Color atPoint(Point p, double scale) const { return at(int(p.x * scale), int(p.y * scale)); }
};

// Draws `root` (its bounds at the origin) at `scale` pixels per point over `base`.
PixelBuffer renderToBuffer(View& root, double scale, Color base = Color::black());
// Draws into caller-owned ARGB32 memory of width x height pixels (the desktop host's texture).
void renderInto(View& root, double scale, std::uint32_t* pixels, int width, int height, int strideBytes,
                Color base = Color::black());
// Writes a PNG; false when the file cannot be written.
bool snapshotPng(View& root, double scale, const std::string& path, Color base = Color::black());

}  // namespace kit
