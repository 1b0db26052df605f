/*
 * Gives each test a WindowFixture window on the default 375 x 667 screen, and compares rects field
 * by field within 0.001, since scaled frames carry fractions.
 */
#pragma once
#include <gtest/gtest.h>

#include "WindowFixture.h"

// The screen vocabulary on a window of the default screen.
class VocabFixture : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        useWindow(375, 667);
    }
};

inline void expectRectNear(const kit::Rect& actual, const kit::Rect& expected, double eps = 1e-3) {
    EXPECT_NEAR(actual.x(), expected.x(), eps) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), eps) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), eps) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), eps) << "height";
}
