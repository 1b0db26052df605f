/*
 * Checks View animation against a manual clock: setters inside animate() change the model value at
 * once, while presentation values follow the curve as the RunLoop advances. Each completion runs
 * once, posted to the loop: true when its animation ends, false when it is replaced, partly taken
 * over or removed. The rest covers delays, keyframes, touches passing by views while they animate,
 * the timing-curve solver, and shape-layer stroke-end and path-position animations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/View.h"

namespace {

using kit::AnimationCurve;
using kit::Point;
using kit::Rect;
using kit::View;

class AnimTest : public ::testing::Test {
protected:
    // Time moves only through loop.advance, so presentation values at each step are exact.
    std::shared_ptr<kit::ManualClock> clock = std::make_shared<kit::ManualClock>();
    kit::RunLoop loop{clock};
    std::shared_ptr<View> v = View::make(Rect(0, 0, 10, 10));
    std::vector<bool> done;
    // A completion that appends its finished flag to done; the tests count how many times it runs.
    std::function<void(bool)> record() {
        return [this](bool f) { done.push_back(f); };
    }
};

TEST_F(AnimTest, PresentationFollowsTheCurveWhileTheModelIsFinal) {
    struct Case {
        AnimationCurve curve;
        double at;
        double x;
    };
    // x of the centre goes 5 -> 105 over 1 s.
    const Case cases[] = {
        {AnimationCurve::Linear, 0.5, 55},
        {AnimationCurve::Linear, 0.25, 30},
        {AnimationCurve::EaseInOut, 0.5, 55},
        {AnimationCurve::EaseInOut, 0.25, 5 + 100 * 0.1291},  // cubic-bezier(0.42, 0, 0.58, 1)
        {AnimationCurve::EaseIn, 0.5, 5 + 100 * 0.3153},      // cubic-bezier(0.42, 0, 1, 1)
    };
    for (const auto& c : cases) {
        auto view = View::make(Rect(0, 0, 10, 10));
        // The clock carries over from earlier cases, so times are measured from this case's start.
        const double start = clock->now();
        View::animate(1.0, 0, c.curve, [&] { view->setFrame(Rect(100, 0, 10, 10)); });
        EXPECT_EQ(view->frame(), Rect(100, 0, 10, 10)) << "the model changes at once";
        loop.advance(c.at);
        EXPECT_NEAR(view->presentationCenter().x, c.x, 0.05) << int(c.curve) << " at " << c.at;
        EXPECT_TRUE(view->hasRunningAnimations());
        EXPECT_TRUE(View::anyAnimationRunning());
        // Moves to just past this case's 1 s end whatever c.at was; e.g. after 0.25 it advances
        // 0.76.
        loop.advance(1.0 - (clock->now() - start) + 0.01);
        // After the end the presentation equals the model exactly.
        EXPECT_EQ(view->presentationCenter().x, 105);
        EXPECT_FALSE(view->hasRunningAnimations());
    }
    // No view in the process is left with a running animation.
    EXPECT_FALSE(View::anyAnimationRunning());
}

TEST_F(AnimTest, CompletionRunsOnceAtTheEnd) {
    View::animate(0.5, [&] { v->setAlpha(0); }, record());
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->presentationAlpha(), 1);
    // At 0.49 s the 0.5 s animation is still running; the added 0.01 lands exactly on its end, and
    // that is enough for the completion.
    loop.advance(0.49);
    EXPECT_TRUE(done.empty());
    loop.advance(0.01);
    EXPECT_EQ(done, std::vector<bool>{true});
    // More time does not run the completion again.
    loop.advance(5);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(AnimTest, ReplacedAnimationCompletesWithFalseAndNewStartsFromScreen) {
    View::animate(1.0, 0, AnimationCurve::Linear, [&] { v->setAlpha(0); }, record());
    loop.advance(0.5);
    std::vector<bool> second;
    // Replacing an animation of the same property starts the new one from the on-screen 0.5, not
    // from the model's 0.
    View::animate(1.0, 0, AnimationCurve::Linear, [&] { v->setAlpha(1); }, [&](bool f) { second.push_back(f); });
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    loop.advance(0);  // the replaced completion runs on the loop, not inside the setter
    EXPECT_EQ(done, std::vector<bool>{false});
    loop.advance(0.5);
    // Half of the second 1 s linear run: 0.5 + (1 − 0.5) × 0.5 = 0.75.
    EXPECT_NEAR(v->presentationAlpha(), 0.75, 1e-9);
    loop.advance(0.5);
    EXPECT_EQ(second, std::vector<bool>{true});
    // The replaced completion ran once, with false, and never again.
    EXPECT_EQ(done, std::vector<bool>{false});
}

TEST_F(AnimTest, PartlyReplacedGroupStillEndsButUnfinished) {
    View::animate(1.0, [&] {
        v->setAlpha(0.5);
        v->setCenter({50, 50});
    }, record());
    loop.advance(0.2);
    // Setting alpha without animation takes that property out of the group, and its presentation
    // jumps to 0.2. The centre keeps animating until 0.2 + 0.5 + 0.3 = 1.0 s, when the group
    // completes with false.
    View::performWithoutAnimation([&] { v->setAlpha(0.2); });  // takes alpha away from the group
    EXPECT_EQ(v->presentationAlpha(), 0.2);
    loop.advance(0.5);
    EXPECT_TRUE(done.empty()) << "the centre still moves";
    loop.advance(0.3);
    EXPECT_EQ(done, std::vector<bool>{false});
}

TEST_F(AnimTest, ZeroDurationAndNoChangesCompleteOnTheNextTurn) {
    // With zero duration the presentation jumps at once, but the completion still waits for the
    // next loop turn.
    View::animate(0, [&] { v->setAlpha(0.3); }, record());
    EXPECT_EQ(v->presentationAlpha(), 0.3);
    EXPECT_TRUE(done.empty());
    loop.advance(0);
    EXPECT_EQ(done, std::vector<bool>{true});
    // Setting a value the view already has creates no animation, yet the completion still runs
    // with true on the next turn.
    View::animate(1.0, [&] { v->setAlpha(0.3); }, record());  // nothing changes
    loop.advance(0);
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
}

TEST_F(AnimTest, DelayHoldsTheOldValue) {
    // A 0.5 s delay, then 1 s linear from clear to white. At 0.4 s the old colour holds; at 1.0 s
    // (0.5 into the run) alpha is 0.5; at 1.5 s it completes.
    View::animate(1.0, 0.5, AnimationCurve::Linear, [&] { v->setBackgroundColor(kit::Color::white()); }, record());
    loop.advance(0.4);
    EXPECT_EQ(v->presentationBackgroundColor(), kit::Color::clear());
    loop.advance(0.6);  // 0.5 into the animation
    EXPECT_NEAR(v->presentationBackgroundColor().a, 0.5, 1e-9);
    loop.advance(0.5);
    EXPECT_EQ(done, std::vector<bool>{true});
}

TEST_F(AnimTest, BoundsOriginAndTransformAnimate) {
    View::animate(1.0, 0, AnimationCurve::Linear, [&] {
        v->setBounds(Rect(0, 100, 10, 10));
        v->setTransform(kit::AffineTransform::scale(3, 3));
    });
    // Halfway: the bounds origin y 0 → 100 is at 50 and the scale 1 → 3 is at a = 2, while the
    // model bounds already hold 100.
    loop.advance(0.5);
    EXPECT_NEAR(v->presentationBounds().origin.y, 50, 1e-9);
    EXPECT_NEAR(v->presentationTransform().a, 2, 1e-9);
    EXPECT_EQ(v->bounds().origin.y, 100);
}

TEST_F(AnimTest, RemoveAllAnimationsJumpsToModel) {
    View::animate(1.0, [&] { v->setAlpha(0); }, record());
    loop.advance(0.3);
    // Removing the animations jumps the presentation to the model's 0; the completion runs once
    // with false on the next turn.
    v->removeAllAnimations();
    EXPECT_EQ(v->presentationAlpha(), 0);
    loop.advance(0);
    EXPECT_EQ(done, std::vector<bool>{false});
    loop.advance(2);
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(AnimTest, CompletionMayStartTheNextAnimation) {
    // The first completion starts a second animation. Only the second uses record, so done gets a
    // single true when it ends at 0.5 s.
    View::animate(0.25, [&] { v->setAlpha(0); }, [&](bool) {
        View::animate(0.25, [&] { v->setAlpha(1); }, record());
    });
    loop.advance(0.25);
    EXPECT_TRUE(v->hasRunningAnimations());
    loop.advance(0.25);
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_EQ(v->presentationAlpha(), 1);
}

TEST_F(AnimTest, KeyframePopInAtItsKeyTimes) {
    // popIn runs 0.4 s. The scale holds 0.01 until key time 0.2 (0.08 s), reaches 1.1 at 0.5 (0.2
    // s) and 0.9 at 0.75 (0.3 s), and ends at identity.
    v->addKeyframeAnimation(kit::KeyframeAnimation::popIn(), record());
    struct Probe {
        double at;  // seconds from the start
        double scale;
    };
    const Probe probes[] = {
        {0.0, 0.01}, {0.06, 0.01},  // held until key time 0.2
        {0.08, 0.01},               // 0.2 x 0.4
        {0.14, (0.01 + 1.1) / 2},   // half way through the first segment (ease-in-out is symmetric)
        {0.20, 1.1},                // 0.5 x 0.4
        {0.30, 0.9},                // 0.75 x 0.4
    };
    const double start = clock->now();
    for (const auto& p : probes) {
        // advance takes a step, not a time, so each probe steps to its offset from start.
        loop.advance(start + p.at - clock->now());
        EXPECT_NEAR(v->presentationTransform().a, p.scale, 1e-6) << "at " << p.at;
        EXPECT_NEAR(v->presentationTransform().d, p.scale, 1e-6) << "at " << p.at;
    }
    // Keyframes change only the presentation transform; the model transform stays identity.
    EXPECT_TRUE(v->transform().isIdentity()) << "only the presentation changes";
    loop.advance(start + 0.4 - clock->now());
    EXPECT_EQ(done, std::vector<bool>{true});
    EXPECT_TRUE(v->presentationTransform().isIdentity());
}

TEST_F(AnimTest, TouchesPassByAViewWhileItAnimatesUnlessTheAnimationAllowsThem) {
    enum Who { Root, Card, Button };
    struct Case {
        const char* name;
        std::function<void(View& card, View& button)> start;
        Who during;
    };
    // Hit testing at (20, 20) normally finds the button inside the card. While a view animates,
    // that view and its subviews take no touch and the hit falls to its parent: card fading gives
    // root, button fading gives card. Interaction allowed in AnimationOptions, or a keyframe
    // pop-in, leaves the button hit. A pending delay counts as animating.
    const Case cases[] = {
        {"card fades", [](View& c, View&) { View::animate(0.2, [&] { c.setAlpha(0.5); }); }, Root},
        {"card moves, interaction allowed",
         [](View& c, View&) {
             kit::Animator::animate(0.2, 0, kit::AnimationOptions{AnimationCurve::Linear, true},
                                    [&] { c.setFrame(Rect(0, 0, 60, 60)); });
         },
         Button},
        {"button fades", [](View&, View& b) { View::animate(0.2, [&] { b.setAlpha(0.5); }); }, Card},
        {"card waits out its delay",
         [](View& c, View&) { View::animate(0.1, 0.1, AnimationCurve::Linear, [&] { c.setAlpha(0.5); }); }, Root},
        {"card pops in (key frames)",
         [](View& c, View&) { c.addKeyframeAnimation(kit::KeyframeAnimation::popIn()); }, Button},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = View::make(Rect(0, 0, 100, 100));
        auto card = View::make(Rect(0, 0, 50, 50));
        auto button = View::make(Rect(10, 10, 20, 20));
        root->addSubview(card);
        card->addSubview(button);
        // Indexed by Who, so case.during picks the expected view.
        const std::shared_ptr<View> who[] = {root, card, button};
        ASSERT_EQ(root->hitTest({20, 20}), button);
        c.start(*card, *button);
        // At 0.05 s every case is still in its delay or its run: the 0.2 s runs, the delayed case
        // in its 0.1 s delay, the 0.4 s pop-in.
        loop.advance(0.05);
        EXPECT_EQ(root->hitTest({20, 20}), who[c.during]);
        loop.advance(0.5);
        EXPECT_EQ(root->hitTest({20, 20}), button) << "once the animation is over";
    }
}

TEST_F(AnimTest, CurveSolverMatchesKnownPoints) {
    // Ease-in-out is symmetric, so its value at 0.75 is 1 minus its value at 0.25, and ease-out at
    // 0.5 mirrors ease-in at 0.5. The endpoints are exact.
    auto ease = kit::TimingFunction::forCurve(AnimationCurve::EaseInOut);
    EXPECT_NEAR(ease.value(0.5), 0.5, 1e-6);
    EXPECT_NEAR(ease.value(0.75), 1 - 0.1291, 2e-4);
    EXPECT_EQ(ease.value(0), 0);
    EXPECT_EQ(ease.value(1), 1);
    auto out = kit::TimingFunction::forCurve(AnimationCurve::EaseOut);
    EXPECT_NEAR(out.value(0.5), 1 - 0.3153, 2e-4);
}

TEST_F(AnimTest, ShapeLayerStrokeEndAndPositionAlongPath) {
    auto ring = std::make_shared<kit::ShapeLayer>();
    // A half circle of radius 40 around (50, 50), from angle 0 to π.
    ring->path.addArc({50, 50}, 40, 0, 3.14159265358979, true);
    std::vector<bool> stops;
    // The animation is started before the layer joins v; once added, the view reports the layer's
    // animation as running.
    ring->animateStrokeEnd(0, 1, 1.0, [&](bool f) { stops.push_back(f); });
    v->addShapeLayer(ring);
    loop.advance(0.5);
    EXPECT_NEAR(ring->presentationStrokeEnd(), 0.5, 1e-9);
    EXPECT_TRUE(v->hasRunningAnimations());
    loop.advance(0.5);
    EXPECT_EQ(stops, std::vector<bool>{true});
    EXPECT_EQ(ring->presentationStrokeEnd(), 1);

    ring->animateStrokeEnd(0, 1, 1.0, [&](bool f) { stops.push_back(f); });
    // The second call replaces the first, whose completion gets false; the new one ends with true
    // after 1 s.
    ring->animateStrokeEnd(0, 0.3, 1.0, [&](bool f) { stops.push_back(f); });
    loop.advance(1.0);
    EXPECT_EQ(stops, (std::vector<bool>{true, false, true}));

    auto dot = std::make_shared<kit::ShapeLayer>();
    // A 2 s move along the half circle, on a layer not added to any view. After 1 s it is halfway,
    // at the bottom (50, 90) with y growing downward. After 2.5 s it stays at the end (10, 50).
    dot->animatePosition(ring->path, 2.0);
    loop.advance(1.0);
    Point mid = dot->presentationPosition();
    EXPECT_NEAR(mid.x, 50, 0.1);  // half of a half circle from (90,50) clockwise: the bottom
    EXPECT_NEAR(mid.y, 90, 0.1);
    loop.advance(1.5);
    EXPECT_NEAR(dot->presentationPosition().x, 10, 0.01) << "kept at its end";
}

}  // namespace
