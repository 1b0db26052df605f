/*
 * Runs view animations on the main run loop's clock. animate pushes a Context and runs the
 * caller's changes, and each change reaches record. record ends any animation of that property on
 * the view and, inside a block with a duration, adds a PropertyAnimation tied to the block's
 * AnimationGroup and raises its live count. Each group posts a delayed end task that removes its
 * entries and runs the completion, while memberGone and cancelGroup end groups early with finished
 * = false. presentation interpolates the on-screen value through TimingFunction or
 * KeyframeAnimation, and a weak registry of groups feeds anyRunning.
 */
#include "kit/ui/Animation.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// One nesting level of animate or performWithoutAnimation; record reads only the innermost.
struct Context {
    double duration = 0;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    std::shared_ptr<AnimationGroup> group;  // null: changes apply without animation
};

std::vector<Context>& contexts() {
    static std::vector<Context> c;
    return c;
}

std::vector<std::weak_ptr<AnimationGroup>>& registry() {
    static std::vector<std::weak_ptr<AnimationGroup>> r;
    return r;
}

// Neither owner_before order holding means both pointers share an owner, so a group counts only
// while the run loop it started on is still the main one.
bool loopAlive(const AnimationGroup& g) {
    return RunLoop::hasMain() && !g.loop.expired() && !g.loop.owner_before(RunLoop::main().lifeToken()) &&
           !RunLoop::main().lifeToken().owner_before(g.loop);
}

}  // namespace

TimingFunction TimingFunction::forCurve(AnimationCurve c) {
    switch (c) {
        case AnimationCurve::EaseInOut: return {0.42, 0, 0.58, 1};
        case AnimationCurve::EaseIn: return {0.42, 0, 1, 1};
        case AnimationCurve::EaseOut: return {0, 0, 0.58, 1};
        case AnimationCurve::Linear: return {0, 0, 1, 1};
    }
    // Reached only for a value outside the listed curves, which then falls back to linear.
    return {0, 0, 1, 1};
}

double TimingFunction::value(double t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Control points on the diagonal make y(s) equal x(s), so the answer is t itself.
    if (x1 == y1 && x2 == y2) return t;
    // One coordinate of a cubic Bezier with end values 0 and 1 and control values p1, p2, at
    // parameter s.
    auto bez = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
    };
    auto dbez = [](double p1, double p2, double s) {
        double u = 1 - s;
        return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
    };
    // Solve x(s) = t: Newton first, bisection when the slope is flat.
    double s = t;
    // Up to 8 Newton steps from s = t, returning once x(s) is within 1e-7 of t; a near-zero slope
    // hands over to bisection.
    for (int i = 0; i < 8; ++i) {
        double err = bez(x1, x2, s) - t;
        if (std::fabs(err) < 1e-7) return bez(y1, y2, s);
        double d = dbez(x1, x2, s);
        if (std::fabs(d) < 1e-6) break;
        s -= err / d;
    }
    // Bisection keeps lo where x is below t and hi where it is above, given that x rises with s;
    // it restarts from s = t.
    double lo = 0, hi = 1;
    s = t;
    for (int i = 0; i < 60; ++i) {
        double x = bez(x1, x2, s);
        if (std::fabs(x - t) < 1e-9) break;
        if (x < t) lo = s; else hi = s;
        s = (lo + hi) / 2;
    }
    return bez(y1, y2, s);
}

double KeyframeAnimation::valueAt(double fraction) const {
    if (scales.empty()) return 1;
    const std::size_t n = scales.size();
    auto keyTime = [&](std::size_t i) {
        if (i < keyTimes.size()) return keyTimes[i];
        // Missing key times are spread evenly; e.g. three scales without key times get 0, 0.5 and
        // 1.
        return n == 1 ? 0.0 : double(i) / double(n - 1);
    };
    // Example with popIn: fraction 0.1 lies before key time 0.2, so the scale stays 0.01.
    if (fraction <= keyTime(0)) return scales.front();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double t0 = keyTime(i), t1 = keyTime(i + 1);
        if (fraction <= t1) {
            // Equal key times give a zero-width segment, and local = 1 jumps straight to its end
            // value.
            double local = t1 > t0 ? (fraction - t0) / (t1 - t0) : 1;
            AnimationCurve c = i < timingFunctions.size() ? timingFunctions[i] : AnimationCurve::Linear;
            double p = TimingFunction::forCurve(c).value(local);
            return scales[i] + (scales[i + 1] - scales[i]) * p;
        }
    }
    return scales.back();
}

KeyframeAnimation KeyframeAnimation::popIn() {
    KeyframeAnimation k;
    k.duration = 0.4;
    k.scales = {0.01, 1.1, 0.9, 1.0};
    k.keyTimes = {0.2, 0.5, 0.75, 1.0};
    k.timingFunctions = {AnimationCurve::EaseInOut, AnimationCurve::EaseInOut, AnimationCurve::EaseInOut};
    return k;
}

double PropertyAnimation::rawFraction(double now) const {
    // Example: with start 10, delay 0.5 and duration 2, now 10.3 gives -1, 11.5 gives 0.5 and 13
    // gives 1.
    double elapsed = now - start - delay;
    if (elapsed < 0) return -1;
    // A zero duration jumps to the end as soon as the delay has passed.
    if (duration <= 0 || elapsed >= duration) return 1;
    return elapsed / duration;
}

double PropertyAnimation::progress(double now) const {
    double f = rawFraction(now);
    if (f <= 0) return 0;
    return timing.value(f);
}

const PropertyAnimation* AnimationSet::find(AnimatedProperty p) const {
    for (const auto& a : items)
        if (a.property == p) return &a;
    return nullptr;
}

double Animator::now() { return RunLoop::hasMain() ? RunLoop::main().now() : 0; }

// True only inside a block that will animate; performWithoutAnimation and zero-duration blocks
// push a null group.
bool Animator::insideBlock() {
    auto& c = contexts();
    return !c.empty() && c.back().group && c.back().duration > 0;
}

namespace {
int g_continuous = 0;
}

// Clamped at zero so that extra removals cannot make the count negative.
void Animator::addContinuous(int delta) { g_continuous = std::max(0, g_continuous + delta); }

bool Animator::anyRunning() {
    if (g_continuous > 0) return true;
    auto& r = registry();
    double t = now();
    bool running = false;
    // Pruning happens during the scan: destroyed groups, finished groups and groups of a dead run
    // loop are dropped.
    r.erase(std::remove_if(r.begin(), r.end(),
                           [&](const std::weak_ptr<AnimationGroup>& w) {
                               auto g = w.lock();
                               if (!g || g->done || !loopAlive(*g)) return true;
                               // A group counts as running only while it has live members and its
                               // end time is still ahead.
                               if (g->live > 0 && g->endTime > t) running = true;
                               return false;
                           }),
            r.end());
    return running;
}

void Animator::finish(const std::shared_ptr<AnimationGroup>& g, bool finished, bool deferred) {
    // The done flag makes this run once per group; the pending end task is cancelled so it cannot
    // fire later.
    if (g->done) return;
    g->done = true;
    if (RunLoop::hasMain() && g->endTask) RunLoop::main().cancel(g->endTask);
    g->endTask = 0;
    // The completion is taken out before it is called, so a completion that starts new animations
    // finds this group already done.
    auto completion = std::move(g->completion);
    g->completion = nullptr;
    if (!completion) return;
    // Deferred completions run on a later loop turn, so ending a group inside record never runs
    // caller code in the middle of a change.
    if (deferred && RunLoop::hasMain())
        RunLoop::main().post([completion = std::move(completion), finished] { completion(finished); });
    else
        completion(finished);
}

void Animator::memberGone(const std::shared_ptr<AnimationGroup>& g) {
    // One member ended early marks the whole group, so its completion later receives false.
    g->cancelled = true;
    if (--g->live <= 0) finish(g, false, true);
}

std::shared_ptr<AnimationGroup> Animator::startGroup(double delay, double duration,
                                                     std::function<void(bool)> completion,
                                                     std::function<void(const AnimationGroup&)> onEnd) {
    auto g = std::make_shared<AnimationGroup>();
    g->completion = std::move(completion);
    g->live = 1;
    // Without a main loop, onEnd and then the completion run at once with finished = true.
    if (!RunLoop::hasMain()) {
        if (onEnd) onEnd(*g);
        finish(g, true, false);
        return g;
    }
    auto& loop = RunLoop::main();
    g->loop = loop.lifeToken();
    // A negative delay or duration counts as zero in both the end time and the task delay.
    g->endTime = loop.now() + std::max(0.0, delay) + std::max(0.0, duration);
    std::weak_ptr<AnimationGroup> weak = g;
    g->endTask = loop.postDelayed(std::max(0.0, delay) + std::max(0.0, duration), [weak, onEnd] {
        auto grp = weak.lock();
        if (!grp || grp->done) return;
        grp->endTask = 0;
        if (onEnd) onEnd(*grp);
        grp->live = 0;
        finish(grp, !grp->cancelled, false);
    });
    registry().push_back(g);
    return g;
}

void Animator::cancelGroup(const std::shared_ptr<AnimationGroup>& g) {
    if (!g || g->done) return;
    g->cancelled = true;
    g->live = 0;
    finish(g, false, true);
}

void Animator::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                       std::function<void(bool)> completion) {
    AnimationOptions options;
    options.curve = curve;
    animate(duration, delay, options, animations, std::move(completion));
}

void Animator::animate(double duration, double delay, AnimationOptions options,
                       const std::function<void()>& animations, std::function<void(bool)> completion) {
    const AnimationCurve curve = options.curve;
    if (!RunLoop::hasMain()) {
        performWithoutAnimation(animations);
        if (completion) completion(true);
        return;
    }
    auto& loop = RunLoop::main();
    auto g = std::make_shared<AnimationGroup>();
    g->completion = std::move(completion);
    g->loop = loop.lifeToken();
    g->allowUserInteraction = options.allowUserInteraction;
    // NaN is unequal to itself, so NaN and negative values both become 0.
    if (duration < 0 || duration != duration) duration = 0;
    if (delay < 0 || delay != delay) delay = 0;
    // A zero-duration block pushes a null group, so record only ends existing animations of the
    // properties it changes.
    contexts().push_back(Context{duration, delay, curve, duration > 0 ? g : nullptr});
    struct Pop {
        ~Pop() { contexts().pop_back(); }
    } pop;
    if (animations) animations();
    // live stays 0 when the block changed nothing or had zero duration.
    if (g->live == 0) {
        // Nothing to animate: the completion still runs, on the next turn.
        g->done = true;
        auto c = std::move(g->completion);
        // Posted to the loop rather than called, so the caller's animate returns before its
        // completion runs.
        if (c) loop.post([c = std::move(c)] { c(true); });
        return;
    }
    g->endTime = loop.now() + delay + duration;
    std::weak_ptr<AnimationGroup> weak = g;
    g->endTask = loop.postDelayed(delay + duration, [weak] {
        auto grp = weak.lock();
        if (!grp || grp->done) return;
        grp->endTask = 0;
        for (auto& m : grp->members) {
            auto v = m.view.lock();
            if (!v || !v->animations_) continue;
            auto& items = v->animations_->items;
            items.erase(std::remove_if(items.begin(), items.end(),
                                       [&](const PropertyAnimation& a) {
                                           // Only this group's entries go; a newer animation of
                                           // the same property from another group stays.
                                           return a.property == m.property && a.group == grp;
                                       }),
                        items.end());
            v->setNeedsDisplay();
        }
        grp->live = 0;
        finish(grp, !grp->cancelled, false);
    });
    registry().push_back(g);
}

void Animator::performWithoutAnimation(const std::function<void()>& changes) {
    contexts().push_back(Context{});
    struct Pop {
        ~Pop() { contexts().pop_back(); }
    } pop;
    if (changes) changes();
}

void Animator::record(View& view, AnimatedProperty p, const Values& from, const Values& to) {
    // Whatever ran for this property before stops here.
    if (view.animations_) {
        auto& items = view.animations_->items;
        // Only the first entry for the property is handled; erase invalidates it, hence the break.
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (it->property != p) continue;
            auto g = it->group;
            items.erase(it);
            auto& cs = contexts();
            // Set twice in the same innermost block, the group just loses the old entry and its
            // completion can still report true.
            if (g && !cs.empty() && cs.back().group == g)
                g->live--;  // changed twice in one block: the later change wins
            else if (g && !g->done)
                memberGone(g);
            break;
        }
    }
    auto& c = contexts();
    // Outside a block, or when nothing changed, nothing new is stored, though the old animation
    // has already been removed above.
    if (c.empty() || !c.back().group || from == to) return;
    const Context& ctx = c.back();
    if (!view.animations_) view.animations_ = std::make_unique<AnimationSet>();
    PropertyAnimation a;
    a.property = p;
    a.from = from;
    a.to = to;
    a.start = now();
    a.delay = ctx.delay;
    a.duration = ctx.duration;
    a.timing = TimingFunction::forCurve(ctx.curve);
    a.group = ctx.group;
    view.animations_->items.push_back(std::move(a));
    // Each recorded entry adds one to live; the end task, memberGone or cancelGroup bring it down.
    ctx.group->live++;
    ctx.group->members.push_back({view.weak_from_this(), &view, p});
}

bool Animator::presentation(const View& view, AnimatedProperty p, Values& out) {
    if (!view.animations_) return false;
    const PropertyAnimation* a = view.animations_->find(p);
    if (!a) return false;
    double t = now();
    // After the end time the model value shows, even before the end task removes the entry.
    if (t >= a->endTime()) return false;
    if (p == AnimatedProperty::Keyframe) {
        double f = a->rawFraction(t);
        if (f < 0 || !a->keyframe) return false;
        double s = a->keyframe->valueAt(f);
        // A key frame gives a uniform scale: s in the two scale slots of the six values, with the
        // other slots 0.
        out = {s, 0, 0, s, 0, 0};
        return true;
    }
    double k = a->progress(t);
    // Linear interpolation of each component by the curve's progress; e.g. from 0 to 10 at k =
    // 0.25 gives 2.5.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a->from[i] + (a->to[i] - a->from[i]) * k;
    return true;
}

bool Animator::hasRunning(const View& view) {
    if (!view.animations_) return false;
    double t = now();
    for (const auto& a : view.animations_->items)
        if (a.endTime() > t && a.group && !a.group->done) return true;
    return false;
}

bool Animator::blocksInteraction(const View& view) {
    if (!view.animations_) return false;
    const double t = now();
    // Key-frame entries and groups that allow interaction are skipped; the delay counts because
    // endTime includes it.
    for (const auto& a : view.animations_->items)
        if (a.property != AnimatedProperty::Keyframe && a.endTime() > t && a.group && !a.group->done &&
            !a.group->allowUserInteraction)
            return true;
    return false;
}

void Animator::removeAll(View& view) {
    if (!view.animations_) return;
    // The list is emptied before any group is told, so each entry is handled once, from the local
    // copy.
    auto items = std::move(view.animations_->items);
    view.animations_->items.clear();
    for (auto& a : items)
        if (a.group && !a.group->done) memberGone(a.group);
    view.setNeedsDisplay();
}

void Animator::addKeyframe(View& view, const KeyframeAnimation& kf, std::function<void(bool)> completion) {
    if (!view.animations_) view.animations_ = std::make_unique<AnimationSet>();
    auto& items = view.animations_->items;
    // A view has at most one key-frame animation; a running one is replaced and its group loses a
    // member.
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->property != AnimatedProperty::Keyframe) continue;
        auto g = it->group;
        items.erase(it);
        if (g && !g->done) memberGone(g);
        break;
    }
    std::weak_ptr<View> weakView = view.weak_from_this();
    const View* raw = &view;
    // onEnd removes entries by the group's address, so only this animation's entry leaves the
    // view.
    auto group = startGroup(kf.delay, kf.duration, std::move(completion), [weakView](const AnimationGroup& grp) {
        auto v = weakView.lock();
        if (!v || !v->animations_) return;
        auto& its = v->animations_->items;
        its.erase(std::remove_if(its.begin(), its.end(),
                                 [&](const PropertyAnimation& a) { return a.group.get() == &grp; }),
                  its.end());
        v->setNeedsDisplay();
    });
    // With no main loop the group has already finished inside startGroup, so nothing is stored.
    if (group->done) return;
    PropertyAnimation a;
    a.property = AnimatedProperty::Keyframe;
    a.start = now();
    a.delay = kf.delay;
    a.duration = kf.duration;
    a.group = group;
    a.keyframe = std::make_shared<KeyframeAnimation>(kf);
    items.push_back(std::move(a));
    // live is not raised here because startGroup already set it to 1 for this single member.
    group->members.push_back({weakView, raw, AnimatedProperty::Keyframe});
    view.setNeedsDisplay();
}

}  // namespace kit
