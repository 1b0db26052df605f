#include <gtest/gtest.h>

#include <cmath>

#include "kit/render/WindowFit.h"

namespace {

TEST(WindowFit, TheLargestScaleThatFitsTheDisplay) {
    struct Case {
        kit::Size display;  // pixels
        double density;     // pixels per window unit
        double windowScale;
        double pixelScale;
        kit::Size window;  // window units
    };
    const kit::Size phone{375, 667};
    const Case cases[] = {
        {{1280, 1024}, 1, 1.45, 1.45, {544, 967}},
        {{1920, 1080}, 1, 1.5, 1.5, {563, 1001}},
        {{3840, 2160}, 2, 1.5, 3.0, {563, 1001}},  // the desktop counts it 1920 x 1080
        {{1366, 768}, 1, 1.05, 1.05, {394, 700}},
        {{800, 600}, 1, 0.8, 0.8, {300, 534}},
        {{320, 200}, 1, kit::kMinWindowScale, kit::kMinWindowScale, {94, 167}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width << "x" << c.display.height << " @" << c.density);
        const kit::Size usable{c.display.width / c.density, c.display.height / c.density};
        const auto fit = kit::fitWindowToDisplay(phone, usable, c.density);
        EXPECT_DOUBLE_EQ(fit.windowScale, c.windowScale);
        EXPECT_DOUBLE_EQ(fit.pixelScale, c.pixelScale);
        EXPECT_EQ(fit.windowSize, c.window);
        if (fit.windowScale > kit::kMinWindowScale) {
            EXPECT_LE(fit.windowSize.height, usable.height);
        }
    }
}

// A scale asked for is kept when its window fits the screen; otherwise the
// window opens at the largest that fits instead of beyond the screen's top.
TEST(WindowFit, AnAskedScaleGivesWayToTheScreen) {
    struct Case {
        kit::Size usable;
        double asked;
        double windowScale;
        bool shrunk;
    };
    const kit::Size phone{375, 667};
    const Case cases[] = {
        {{1280, 1024}, 2, 1.45, true},  // 1334 high would not fit 1024
        {{1280, 1024}, 1, 1, false},
        {{1280, 1024}, 1.45, 1.45, false},
        {{1920, 1440}, 2, 2, false},
        {{1920, 1080}, 0, 1.5, false},  // none asked: the largest that fits
        {{320, 200}, 1, kit::kMinWindowScale, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.width << "x" << c.usable.height << " asked " << c.asked);
        const auto fit = kit::fitAskedScale(phone, c.usable, 1, c.asked);
        EXPECT_DOUBLE_EQ(fit.windowScale, c.windowScale);
        EXPECT_EQ(fit.shrunk, c.shrunk);
        EXPECT_EQ(fit.windowSize, (kit::Size{std::round(375 * c.windowScale), std::round(667 * c.windowScale)}));
        if (fit.windowScale > kit::kMinWindowScale) {
            EXPECT_LE(fit.windowSize.height, c.usable.height);
        }
    }
}

TEST(WindowFit, AResizedWindowKeepsThePhonesAspectCentred) {
    const kit::Size phone{375, 667};
    auto box = kit::letterbox(phone, {750, 1334});
    EXPECT_DOUBLE_EQ(box.scale, 2);
    EXPECT_EQ(box.origin, (kit::Point{0, 0}));
    box = kit::letterbox(phone, {1000, 1000});  // wider: bands left and right
    EXPECT_DOUBLE_EQ(box.scale, 1000.0 / 667);
    EXPECT_NEAR(box.origin.x, (1000 - 375 * 1000.0 / 667) / 2, 1e-9);
    EXPECT_EQ(box.origin.y, 0);
    box = kit::letterbox(phone, {375, 1000});  // taller: bands above and below
    EXPECT_DOUBLE_EQ(box.scale, 1);
    EXPECT_EQ(box.origin, (kit::Point{0, 166.5}));
}

}  // namespace
