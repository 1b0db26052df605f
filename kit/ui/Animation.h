#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"

namespace kit {

// A cubic Bezier timing curve from (0,0) to (1,1), as the platform's media
// timing functions are.
struct TimingFunction {
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
    static TimingFunction forCurve(AnimationCurve c);
    // Progress (0-1) of the value at time fraction t (0-1).
    double value(double t) const;
};

// Key-frame animation of a uniform scale transform. Before the first key time
// the first value holds; segment i runs from keyTimes[i] to keyTimes[i+1]
// with timingFunctions[i]; after the last key time the last value holds.
struct KeyframeAnimation {
    double duration = 0;
    double delay = 0;
    std::vector<double> scales;
    std::vector<double> keyTimes;                // empty: evenly spaced from 0 to 1
    std::vector<AnimationCurve> timingFunctions;  // per segment; empty: linear
    double valueAt(double fraction) const;
    // The alert pop-in: 0.01, 1.1, 0.9, 1.0 at 0.2, 0.5, 0.75, 1.0 over 0.4 s, ease-in-out.
    static KeyframeAnimation popIn();
};

struct AnimationOptions {
    AnimationCurve curve = AnimationCurve::EaseInOut;
    // Touches reach the animated views; otherwise hit testing passes them by
    // (and everything inside them) until the animation ends.
    bool allowUserInteraction = false;
};

enum class AnimatedProperty { Center, BoundsSize, BoundsOrigin, Alpha, Transform, BackgroundColor, Keyframe, Custom };

// One animate() block: its completion runs once, when its last animation ends
// or is replaced.
struct AnimationGroup {
    std::function<void(bool)> completion;
    int live = 0;
    bool cancelled = false;
    bool done = false;
    bool allowUserInteraction = false;
    double endTime = 0;
    TaskId endTask = 0;
    std::weak_ptr<const void> loop;
    struct Member {
        std::weak_ptr<View> view;
        const View* raw = nullptr;
        AnimatedProperty property;
    };
    std::vector<Member> members;
};

struct PropertyAnimation {
    using Values = std::array<double, 6>;
    AnimatedProperty property = AnimatedProperty::Alpha;
    Values from{}, to{};
    double start = 0, delay = 0, duration = 0;
    TimingFunction timing;
    std::shared_ptr<AnimationGroup> group;
    std::shared_ptr<KeyframeAnimation> keyframe;
    // Fraction of the timing (0-1) at time `now`; negative while delayed.
    double rawFraction(double now) const;
    double progress(double now) const;  // curve applied, 0 during the delay
    double endTime() const { return start + delay + duration; }
};

class AnimationSet {
public:
    std::vector<PropertyAnimation> items;
    const PropertyAnimation* find(AnimatedProperty p) const;
};

// The machinery behind View::animate; everything runs on the main run loop's clock.
class Animator {
public:
    using Values = PropertyAnimation::Values;
    static double now();
    static bool anyRunning();
    // A model value of `view` changed from what was on screen (`from`) to `to`.
    // Inside an animate() block this starts an animation; outside it the
    // running animation of that property (if any) stops (finished = false).
    static void record(View& view, AnimatedProperty p, const Values& from, const Values& to);
    // Presentation value of p when an animation drives it.
    static bool presentation(const View& view, AnimatedProperty p, Values& out);
    static bool hasRunning(const View& view);
    // A property animation of an animate() block that does not allow user
    // interaction runs on `view` (its delay included). Key-frame animations,
    // like the platform's layer animations, never stop touches.
    static bool blocksInteraction(const View& view);
    static void removeAll(View& view);
    static void addKeyframe(View& view, const KeyframeAnimation& kf, std::function<void(bool)> completion);
    static bool insideBlock();
    // Endless animations that only need frames drawn (image-view flip books):
    // while any is registered, anyRunning() is true.
    static void addContinuous(int delta);

    // For other animated objects (shape layers): a group that ends at
    // now + delay + duration unless cancelled. onEnd runs first, then the completion.
    static std::shared_ptr<AnimationGroup> startGroup(double delay, double duration,
                                                      std::function<void(bool)> completion,
                                                      std::function<void(const AnimationGroup&)> onEnd = {});
    static void cancelGroup(const std::shared_ptr<AnimationGroup>& g);

    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                        std::function<void(bool)> completion);
    // View::animate with options (View::animate never allows user interaction).
    static void animate(double duration, double delay, AnimationOptions options,
                        const std::function<void()>& animations, std::function<void(bool)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);

private:
    static void memberGone(const std::shared_ptr<AnimationGroup>& g);
    static void finish(const std::shared_ptr<AnimationGroup>& g, bool finished, bool deferred);
};

}  // namespace kit
