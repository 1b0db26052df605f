/*
 * Tests kit::Image loading and construction against images written to a temporary directory. Cairo
 * writes the PNGs and libjpeg writes the JPEGs. named() looks files up in the directory set per
 * test, prefers the @2x variant and reports its size in points, caches by name with or without the
 * extension, and returns placeholders for missing names, listing each one once. fromFile chooses
 * the decoder by file content and returns nullptr on unreadable or absent files. Other tests cover
 * solidColor at screen scale and stretchable cap insets.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <jpeglib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"

namespace {

using kit::Color;
using kit::Image;

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
        char tmpl[] = "/tmp/kit_images_XXXXXX";
        path = mkdtemp(tmpl);
    }
    // Removes the directory and everything written into it.
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Fills a w by h ARGB32 surface with one colour, components in 0..1, and saves it as PNG.
void writePng(const std::string& path, int w, int h, Color c) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
}

// Writes a solid RGB JPEG by repeating one scanline. Quality 95 keeps decoded colours within the
// 0.05 tolerance used below.
void writeJpeg(const std::string& path, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = unsigned(w);
    info.image_height = unsigned(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // Three bytes per pixel, e.g. w = 16 gives a 48-byte row.
    std::vector<unsigned char> row(std::size_t(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[std::size_t(3 * x)] = r;
        row[std::size_t(3 * x + 1)] = g;
        row[std::size_t(3 * x + 2)] = b;
    }
    // jpeg_write_scanlines advances next_scanline, so the same row is written until image_height
    // rows exist.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing before fclose flushes the trailing JPEG data into the file.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(f);
}

struct ImageFixture : ::testing::Test {
    TempDir dir;
    // The image directory is static; TearDown resets it so later tests do not look into this
    // removed directory.
    void SetUp() override { Image::setImageDirectory(dir.path); }
    void TearDown() override { Image::setImageDirectory(""); }
};

TEST_F(ImageFixture, NamedPrefersTheScaleVariantAndReportsPoints) {
    writePng(dir.path + "/icon.png", 10, 10, {1, 0, 0, 1});
    writePng(dir.path + "/icon@2x.png", 20, 20, {0, 0, 1, 1});
    writePng(dir.path + "/plain.png", 12, 8, {0, 1, 0, 1});
    // icon@2x is 20 by 20 pixels at scale 2, so the size is 20 / 2 = 10 points, and its blue
    // pixels win over the red 1x file.
    auto icon = Image::named("icon");
    EXPECT_EQ(icon->size(), (kit::Size{10, 10}));
    EXPECT_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->colorAt({5, 5}), (Color{0, 0, 1, 1}));
    // Same pointer for both spellings, so the cache key ignores the extension.
    EXPECT_EQ(Image::named("icon.png"), icon) << "cached, with or without the extension";
    auto plain = Image::named("plain");
    EXPECT_EQ(plain->size(), (kit::Size{12, 8}));
    EXPECT_FALSE(plain->isPlaceholder());
}

TEST_F(ImageFixture, MissingNamesArePlaceholdersAndListed) {
    auto img = Image::named("no_such_icon_here");
    EXPECT_TRUE(img->isPlaceholder());
    // A placeholder has no surface, only the fixed kPlaceholderSize square.
    EXPECT_EQ(img->surface(), nullptr);
    EXPECT_EQ(img->size(), (kit::Size{Image::kPlaceholderSize, Image::kPlaceholderSize}));
    auto names = Image::missingNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "no_such_icon_here"), 1);
    // A second lookup of the same missing name must not add a duplicate entry.
    Image::named("no_such_icon_here");
    names = Image::missingNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "no_such_icon_here"), 1) << "listed once";
}

TEST_F(ImageFixture, FromFileReadsPngAndJpegByContent) {
    writeJpeg(dir.path + "/activity.jpg", 16, 12, 200, 40, 40);
    // PNG bytes under a .jpg name prove the format is read from the content, not the extension.
    writePng(dir.path + "/really_png.jpg", 4, 4, {0, 1, 0, 1});
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // fromFile reads it.
        std::ofstream(dir.path + "/broken.jpg") << "\xff\xd8 not really a jpeg";
    }
    auto jpg = Image::fromFile(dir.path + "/activity.jpg");
    ASSERT_TRUE(jpg);
    EXPECT_EQ(jpg->size(), (kit::Size{16, 12}));
    Color c = jpg->colorAt({8, 6});
    // 200 / 255 is about 0.784; the tolerance absorbs JPEG loss.
    EXPECT_NEAR(c.r, 200 / 255.0, 0.05);
    EXPECT_NEAR(c.g, 40 / 255.0, 0.05);
    auto png = Image::fromFile(dir.path + "/really_png.jpg");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->colorAt({1, 1}), (Color{0, 1, 0, 1}));
    EXPECT_EQ(Image::fromFile(dir.path + "/broken.jpg"), nullptr);
    EXPECT_EQ(Image::fromFile(dir.path + "/absent.png"), nullptr);
}

TEST(ImageSolid, SolidColourAtScreenScale) {
    auto img = Image::solidColor({1, 0, 0, 0.5}, {3, 2});
    EXPECT_EQ(img->size(), (kit::Size{3, 2}));
    EXPECT_EQ(img->scale(), kit::Screen::scale());
    Color c = img->colorAt({1, 1});
    // Red reads as 1 at alpha 0.5, so colorAt is expected to return unpremultiplied components.
    EXPECT_NEAR(c.a, 0.5, 0.01);
    EXPECT_NEAR(c.r, 1, 0.01);
    // A zero size is expected to be raised to 1 by 1.
    EXPECT_EQ(Image::solidColor(Color::white(), {0, 0})->size(), (kit::Size{1, 1}));
    auto stretch = Image::solidColor(Color::white(), {10, 10})->stretchable(4, 3);
    EXPECT_TRUE(stretch->isResizable());
    EXPECT_EQ(stretch->capInsets().left, 4);
    EXPECT_EQ(stretch->capInsets().top, 3);
    // The expected right inset is 10 − 4 − 0.5 = 5.5, which leaves a half-point stretch column.
    EXPECT_NEAR(stretch->capInsets().right, 10 - 4 - 0.5, 1e-9);
}

}  // namespace
