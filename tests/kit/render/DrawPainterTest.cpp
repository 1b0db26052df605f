/*
 * Renders view trees into pixel buffers at scale 2 and checks the colour under chosen points. The
 * cases cover z-order, alpha groups, hiding, clipping, corner radius, border, transform,
 * mid-animation frames, CJK text, image views, resizable images, custom drawing, button states and
 * PNG snapshots. colorIs maps a point to its pixel and prints both colours on mismatch. inkIn
 * counts dark pixels to probe text. The fixture gives every test a white 200 by 200 root and a
 * ManualClock loop, so animations move only through loop.advance.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kit/foundation/RunLoop.h"
#include "kit/render/Painter.h"
#include "kit/render/Snapshot.h"
#include "kit/ui/Button.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

namespace {

using kit::Color;
using kit::PixelBuffer;
using kit::Point;
using kit::Rect;
using kit::View;

// A 200-point root renders to 400 by 400 pixels; every point probe goes through this factor.
constexpr double kScale = 2;

// Per-channel tolerance so antialiased edges and rounding still match.
bool near(Color a, Color b, double tol = 0.03) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol &&
           std::fabs(a.a - b.a) <= tol;
}

::testing::AssertionResult colorIs(const PixelBuffer& buf, Point p, Color want, double tol = 0.03) {
    Color got = buf.atPoint(p, kScale);
    if (near(got, want, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << p.x << "," << p.y << ") got rgba(" << got.r << "," << got.g
                                         << "," << got.b << "," << got.a << ") want rgba(" << want.r << ","
                                         << want.g << "," << want.b << "," << want.a << ")";
}

// Dark pixels inside r (points), for text probes.
int inkIn(const PixelBuffer& buf, Rect r) {
    // Point edges are scaled by kScale and truncated to pixel ranges; e.g. Rect(0, 0, 200, 18)
    // covers pixel rows 0..35 and columns 0..399. A pixel counts as ink when its red channel is
    // below 0.5, which the white background never is.
    int n = 0;
    for (int y = int(r.minY() * kScale); y < int(r.maxY() * kScale); ++y)
        for (int x = int(r.minX() * kScale); x < int(r.maxX() * kScale); ++x)
            if (buf.at(x, y).r < 0.5) ++n;
    return n;
}

struct PaintFixture : ::testing::Test {
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<View> root = View::make(Rect(0, 0, 200, 200));
    // Untouched areas read white, so any other colour came from a subview.
    void SetUp() override { root->setBackgroundColor(Color::white()); }
    PixelBuffer render() { return kit::renderToBuffer(*root, kScale); }
    std::shared_ptr<View> box(Rect r, Color c) {
        auto v = View::make(r);
        v->setBackgroundColor(c);
        return v;
    }
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite = Color::white();

TEST_F(PaintFixture, BackgroundsAtTheirFramesInZOrder) {
    root->addSubview(box(Rect(20, 30, 10, 10), kRed));
    root->addSubview(box(Rect(25, 35, 10, 10), kBlue));
    auto buf = render();
    EXPECT_EQ(buf.width, 400);
    EXPECT_TRUE(colorIs(buf, {21, 31}, kRed));
    // Blue spans 25..35 by 35..45 and overlaps red at (27, 37); the later subview must win.
    EXPECT_TRUE(colorIs(buf, {27, 37}, kBlue)) << "the later sibling is on top";
    EXPECT_TRUE(colorIs(buf, {19, 31}, kWhite));
    // (21, 41) is below red (y 30..40) and left of blue (x from 25).
    EXPECT_TRUE(colorIs(buf, {21, 41}, kWhite));
}

TEST_F(PaintFixture, AlphaHiddenAndGroups) {
    auto half = box(Rect(0, 0, 50, 50), kRed);
    half->setAlpha(0.5);
    // A child under a half-transparent parent is composited with it as one group.
    half->addSubview(box(Rect(0, 0, 50, 50), kBlue));
    root->addSubview(half);
    auto hidden = box(Rect(100, 0, 50, 50), kRed);
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto buf = render();
    // Grouped, the opaque blue child hides the red, and that blue at 0.5 over white gives (0.5,
    // 0.5, 1).
    EXPECT_TRUE(colorIs(buf, {10, 10}, Color{0.5, 0.5, 1, 1}));
    EXPECT_TRUE(colorIs(buf, {110, 10}, kWhite));
}

TEST_F(PaintFixture, ClippingKeepsChildrenInside) {
    auto parent = box(Rect(50, 50, 50, 50), kBlue);
    // In root points the child spans 90..130, past the parent's 50..100, so (110, 110) is outside
    // the parent.
    parent->addSubview(box(Rect(40, 40, 40, 40), kRed));  // sticks out by 30 points
    root->addSubview(parent);
    EXPECT_TRUE(colorIs(render(), {95, 95}, kRed));
    EXPECT_TRUE(colorIs(render(), {110, 110}, kRed)) << "without clipping the child draws outside";
    parent->setClipsToBounds(true);
    auto buf = render();
    EXPECT_TRUE(colorIs(buf, {95, 95}, kRed));
    EXPECT_TRUE(colorIs(buf, {110, 110}, kWhite));
}

TEST_F(PaintFixture, CornerRadiusBorderAndTransform) {
    auto round = box(Rect(10, 10, 60, 60), kRed);
    round->setCornerRadius(20);
    round->setBorderWidth(2);
    round->setBorderColor(kBlue);
    root->addSubview(round);
    auto scaled = box(Rect(120, 120, 20, 20), kRed);
    scaled->setTransform(kit::AffineTransform::scale(2, 2));  // covers 110..150
    root->addSubview(scaled);
    auto buf = render();
    // One point inside the frame corner lies well outside the 20-point arc.
    EXPECT_TRUE(colorIs(buf, {11, 11}, kWhite)) << "the rounded corner is cut";
    EXPECT_TRUE(colorIs(buf, {40, 40}, kRed));
    // y = 10.5 falls inside the 2-point border that starts at the top edge y = 10.
    EXPECT_TRUE(colorIs(buf, {40, 10.5}, kBlue)) << "border on the top edge";
    EXPECT_TRUE(colorIs(buf, {112, 112}, kRed));
    EXPECT_TRUE(colorIs(buf, {148, 148}, kRed));
    EXPECT_TRUE(colorIs(buf, {152, 130}, kWhite));
}

TEST_F(PaintFixture, DrawsPresentationValuesDuringAnAnimation) {
    auto v = box(Rect(0, 0, 50, 50), kRed);
    root->addSubview(v);
    View::animate(1.0, 0, kit::AnimationCurve::Linear, [&] { v->setFrame(Rect(100, 0, 50, 50)); });
    loop.advance(0.5);
    auto buf = render();
    // Halfway through a 1-second linear move from x 0 to x 100, the presented frame is 50..100. So
    // 75 is red, while the start point 10 and the end point 140 are white.
    EXPECT_TRUE(colorIs(buf, {75, 25}, kRed));
    EXPECT_TRUE(colorIs(buf, {10, 25}, kWhite));
    EXPECT_TRUE(colorIs(buf, {140, 25}, kWhite));
}

TEST_F(PaintFixture, ChineseTextLeavesInkInsideTheLabel) {
    auto label = std::make_shared<kit::Label>(Rect(20, 20, 150, 30));
    label->setText("融资融券交易");
    label->setFont(kit::Font("HiraKakuProN-W3", 18));
    root->addSubview(label);
    auto buf = render();
    // The label frame is x 20..170, y 20..50; the empty strips above y 18 and below y 52 leave a
    // 2-point margin.
    const int inside = inkIn(buf, label->frame());
    EXPECT_GT(inside, 200) << "glyphs were drawn";
    EXPECT_EQ(inkIn(buf, Rect(0, 0, 200, 18)), 0);
    EXPECT_EQ(inkIn(buf, Rect(0, 52, 200, 148)), 0);
    // Centred vertically: ink both above and below the middle line.
    EXPECT_GT(inkIn(buf, Rect(20, 20, 150, 15)), 20);
    EXPECT_GT(inkIn(buf, Rect(20, 35, 150, 15)), 20);
}

TEST_F(PaintFixture, ImagesAndPlaceholders) {
    auto solid = std::make_shared<kit::ImageView>(Rect(0, 0, 40, 40));
    solid->setImage(kit::Image::solidColor(kRed, {4, 4}));
    root->addSubview(solid);
    auto missing = std::make_shared<kit::ImageView>(Rect(100, 0, 40, 40));
    missing->setImage(kit::Image::named("surely_not_an_image_name"));
    root->addSubview(missing);
    EXPECT_TRUE(missing->image()->isPlaceholder());
    auto names = kit::Image::missingNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "surely_not_an_image_name"), names.end());
    auto fit = std::make_shared<kit::ImageView>(Rect(0, 100, 80, 40));
    fit->setImage(kit::Image::solidColor(kBlue, {10, 10}));
    fit->setContentMode(kit::ContentMode::ScaleAspectFit);  // a 40 x 40 square in the middle
    root->addSubview(fit);
    auto buf = render();
    // Expects the 4-point image to cover the whole 40-point view under the default content mode.
    EXPECT_TRUE(colorIs(buf, {38, 38}, kRed));
    const Color grey = buf.atPoint({138, 38}, kScale);
    // The placeholder is expected as a neutral grey, equal red and blue, neither white nor black.
    EXPECT_TRUE(grey.r > 0.6 && grey.r < 0.95 && std::fabs(grey.r - grey.b) < 0.02) << "neutral grey of the view's size";
    EXPECT_TRUE(colorIs(buf, {10, 120}, kWhite));
    // Aspect fit puts the 40-point square at x (80 − 40) / 2 = 20 to 60, so x 10 stays white and x
    // 40 is blue.
    EXPECT_TRUE(colorIs(buf, {40, 120}, kBlue));
}

TEST_F(PaintFixture, ImageContextStretchableAndCustomDraw) {
    // A 10 x 10 image: blue 2-point frame around a red middle.
    kit::ImageContext ic({10, 10});
    ic.context().fillRect(Rect(0, 0, 10, 10), kBlue);
    ic.context().fillRect(Rect(2, 2, 6, 6), kRed);
    auto img = ic.makeImage();
    EXPECT_EQ(img->size(), (kit::Size{10, 10}));
    EXPECT_TRUE(near(img->colorAt({5, 5}), kRed));
    auto iv = std::make_shared<kit::ImageView>(Rect(0, 0, 100, 40));
    // 2-point insets on every side keep the caps fixed while the middle stretches. In the
    // 100-point view that gives blue at 0..2, red at 2..98, and blue at 98..100.
    iv->setImage(img->resizable({2, 2, 2, 2}));
    root->addSubview(iv);
    struct Ring : View {
        using View::View;
        void draw(kit::GraphicsContext& ctx, Rect) override {
            // Coordinates are local: the ellipse lands at 105..135 in the root, centred on (120,
            // 120), with a 4-point stroke.
            ctx.strokeEllipse(Rect(5, 5, 30, 30), Color::black(), 4);
        }
    };
    root->addSubview(View::make<Ring>(Rect(100, 100, 40, 40)));
    auto buf = render();
    EXPECT_TRUE(colorIs(buf, {1, 20}, kBlue)) << "caps keep their width";
    EXPECT_TRUE(colorIs(buf, {3, 20}, kRed));
    EXPECT_TRUE(colorIs(buf, {97, 20}, kRed));
    EXPECT_TRUE(colorIs(buf, {99, 20}, kBlue));
    EXPECT_TRUE(colorIs(buf, {120, 105}, Color::black()));  // top of the ring
    EXPECT_TRUE(colorIs(buf, {120, 120}, kWhite));          // its hole
}

TEST_F(PaintFixture, ButtonDrawsItsStateBackground) {
    auto b = std::make_shared<kit::Button>(Rect(0, 0, 100, 40));
    b->setBackgroundImage(kit::Image::solidColor(kRed));
    b->setBackgroundImage(kit::Image::solidColor(kBlue), kit::ControlStateDisabled);
    root->addSubview(b);
    EXPECT_TRUE(colorIs(render(), {50, 20}, kRed));
    b->setEnabled(false);
    EXPECT_TRUE(colorIs(render(), {50, 20}, kBlue));
    b->setEnabled(true);
    b->setHighlighted(true);  // no image of its own: the normal one, darkened
    // The highlighted state has no image, so the normal red image is drawn darkened to 0.7.
    EXPECT_TRUE(colorIs(render(), {50, 20}, Color{0.7, 0, 0, 1}));
}

TEST_F(PaintFixture, SnapshotPngWritesTheWindow) {
    root->addSubview(box(Rect(20, 30, 10, 10), kRed));
    char tmpl[] = "/tmp/kit_snapshot_XXXXXX";
    // mkstemp only reserves a unique path; the descriptor is closed and snapshotPng writes by
    // name.
    int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = std::string(tmpl);
    ASSERT_TRUE(kit::snapshotPng(*root, kScale, path));
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(s), 400);
    EXPECT_EQ(cairo_image_surface_get_height(s), 400);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    // Row 70 and column 50 are point (25, 35), inside the red box. Cairo ARGB32 pixels are
    // native-endian 32-bit words, so opaque red reads 0xFFFF0000 on any byte order.
    const std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + 70 * stride + 50 * 4);
    EXPECT_EQ(px, 0xFFFF0000u);
    cairo_surface_destroy(s);
    std::remove(path.c_str());
    // A path in a directory that does not exist must make snapshotPng report false.
    EXPECT_FALSE(kit::snapshotPng(*root, kScale, "/nonexistent-dir/x.png"));
}

}  // namespace
