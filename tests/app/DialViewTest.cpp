// The dial: rings, their radii, angles, colours and timing, one run per dial.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AlertFixture.h"
#include "app/MVDialView.h"
#include "app/ZTColor_hexValue.h"

namespace {

class DialTest : public AlertFixture {
protected:
    // Adds each dial to the fixture window, 300 by 300 by default, so its layers and animations
    // run on the fixture loop.
    std::shared_ptr<MVDialView> dial(kit::Rect frame = {0, 0, 300, 300}) {
        auto d = std::make_shared<MVDialView>(frame);
        window->addSubview(d);
        return d;
    }
    static kit::Point centre(const MVDialView& d) { return {d.bounds().width() / 2, d.bounds().height() / 2}; }
    // Distance from the bounds centre to a layer path's first point, which for a circular arc is
    // its radius.
    static double radius(const MVDialView& d, const kit::ShapeLayer& l) {
        const kit::Point p = l.path.polyline().front();
        return std::hypot(p.x - centre(d).x, p.y - centre(d).y);
    }
    // Every layer except the moving dot and the inner circles, which are told apart by their
    // stroke colour.
    static std::vector<std::shared_ptr<kit::ShapeLayer>> rings(const MVDialView& d) {
        std::vector<std::shared_ptr<kit::ShapeLayer>> out;
        for (const auto& l : d.shapeLayers())
            if (l != d.pointLayer() && l->strokeColor != ZTColor_hexValue::colorWithHexString("f1c600"))
                out.push_back(l);
        return out;
    }
    static int insideCircles(const MVDialView& d) {
        int n = 0;
        for (const auto& l : d.shapeLayers()) n += l->strokeColor == ZTColor_hexValue::colorWithHexString("f1c600");
        return n;
    }
    static void expectPoint(kit::Point a, kit::Point b) {
        EXPECT_NEAR(a.x, b.x, 0.05);
        EXPECT_NEAR(a.y, b.y, 0.05);
    }
};

TEST_F(DialTest, HalfAClockwiseRedRingInHalfASecond) {
    auto d = dial();
    d->setDirection(1);
    d->setValue(0.5f);
    // k scales the design radii on the fixture's default 375-wide screen.
    const double k = 375.0 / 320;
    const kit::Point c = centre(*d);
    ASSERT_EQ(insideCircles(*d), 1);
    EXPECT_NEAR(radius(*d, *d->shapeLayers().front()), 106 * k, 0.01);
    EXPECT_EQ(d->shapeLayers().front()->lineWidth, 2);
    auto r = rings(*d);
    ASSERT_EQ(r.size(), 1u);
    const double r1 = 114 * k;
    EXPECT_NEAR(radius(*d, *r[0]), r1, 0.01);
    EXPECT_EQ(r[0]->strokeColor, ZTColor_hexValue::colorWithHexString("ff6c70"));
    EXPECT_TRUE(r[0]->fillColor.isClear());
    EXPECT_EQ(r[0]->lineWidth, 2);
    // Direction 1 runs clockwise, so half a turn starting at the top ends at the bottom.
    expectPoint(r[0]->path.polyline().front(), {c.x, c.y - r1});  // from the top
    expectPoint(r[0]->path.endPoint(), {c.x, c.y + r1});          // to the bottom
    EXPECT_FLOAT_EQ(d->animationDuration(), 0.5f);
    ASSERT_TRUE(d->pointLayer());
    EXPECT_EQ(d->pointLayer()->fillColor, ZTColor_hexValue::colorWithHexString("ff6c70"));

    loop.advance(0.25);  // a quarter turn clockwise: the dot is at the right
    // Half the duration has passed, so half the stroke is drawn.
    EXPECT_NEAR(r[0]->presentationStrokeEnd(), 0.5, 1e-6);
    expectPoint(d->pointLayer()->presentationPosition(), {c.x + r1, c.y});
    loop.advance(0.25);
    // Advancing well past the end checks that no further ring starts and that the counter is back
    // to 0.
    loop.advance(2);
    EXPECT_EQ(rings(*d).size(), 1u);  // the run ended
    EXPECT_EQ(d->ringCounter(), 0);
    expectPoint(d->pointLayer()->presentationPosition(), {c.x, c.y + r1});
}

TEST_F(DialTest, RingsFollowOneAnotherOnTheShortScreen) {
    useScreen(320, 480);
    auto d = dial();
    // 3.75 gives three full rings and one three-quarter ring, one second per ring.
    d->setValue(3.75f);
    const kit::Point c = centre(*d);
    EXPECT_NEAR(radius(*d, *d->shapeLayers().front()), 90, 0.01);
    struct Step {
        double at;
        std::size_t rings;
    };
    double now = 0;
    // Each ring starts on a whole second: ring 2 is absent at 0.99 and present at 1.0. From 3.0
    // on, the fourth, partial ring is the last one.
    for (Step s : {Step{0, 1}, Step{0.99, 1}, Step{1.0, 2}, Step{2.0, 3}, Step{3.0, 4}, Step{3.7, 4}, Step{6, 4}}) {
        loop.advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(rings(*d).size(), s.rings);
    }
    auto r = rings(*d);
    // On this screen the rings step out by 8 from the inner circle's 90.
    const double radii[] = {98, 106, 114, 122};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(radius(*d, *r[i]), radii[i], 0.01);
    // Full rings close on themselves; the last covers three quarters counter-clockwise.
    expectPoint(r[0]->path.endPoint(), r[0]->path.polyline().front());
    expectPoint(r[3]->path.endPoint(), {c.x + 122, c.y});
    EXPECT_EQ(r[3]->strokeColor, ZTColor_hexValue::colorWithHexString("6ef59e"));
    EXPECT_NEAR(d->animationDuration(), 0.75, 1e-6);
    EXPECT_EQ(d->ringCounter(), 0);
    // Only the last ring's dot is left.
    EXPECT_EQ(d->shapeLayers().size(), 1u + 4u + 1u);
}

TEST_F(DialTest, AWholeNumberEndsWithAnEmptyRing) {
    auto d = dial();
    // A whole value still starts one last ring after the full ones, of zero length.
    d->setValue(2.0f);
    loop.advance(2.5);
    auto r = rings(*d);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_NEAR(r[2]->path.length(), 0, 1e-9);
    EXPECT_EQ(d->ringCounter(), 0);
}

TEST_F(DialTest, ZeroAndNegativeValuesDrawOnlyTheInnerCircle) {
    // No rings and no dot: only the inner circle layer exists.
    for (float v : {0.0f, -0.5f, -1.0f, -3.2f}) {
        SCOPED_TRACE(v);
        auto d = dial();
        d->setValue(v);
        loop.advance(2);
        EXPECT_EQ(d->shapeLayers().size(), 1u);
        EXPECT_FALSE(d->pointLayer());
        EXPECT_EQ(d->ringCounter(), 0);
    }
}

TEST_F(DialTest, EachDialKeepsItsOwnRun) {
    auto a = dial();
    auto b = dial({0, 300, 300, 300});
    // The runs overlap in time, but each dial keeps its own: 2.5 gives 3 rings and 1.5 gives 2.
    a->setValue(2.5f);
    b->setValue(1.5f);
    loop.advance(5);
    EXPECT_EQ(rings(*a).size(), 3u);
    EXPECT_EQ(rings(*b).size(), 2u);
}

TEST_F(DialTest, ANewValueStopsTheRunningOne) {
    auto d = dial();
    d->setValue(3.0f);
    loop.advance(1.5);  // ring 2 is being drawn
    // The new value adds a second inner circle and starts a new run at once instead of waiting for
    // the old one to finish.
    d->setValue(1.5f);
    loop.advance(6);
    EXPECT_EQ(insideCircles(*d), 2);
    // Two rings of the first run (one cut short) and two of the second; nothing wider.
    auto r = rings(*d);
    ASSERT_EQ(r.size(), 4u);
    const double k = 375.0 / 320;
    for (const auto& l : r) EXPECT_LT(radius(*d, *l), 123 * k);
    EXPECT_EQ(d->ringCounter(), 0);
}

}  // namespace
