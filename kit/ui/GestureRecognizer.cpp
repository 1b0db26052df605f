/*
 * Runs a gesture state machine and calls registered actions on its transitions. The base records
 * where the touch started and last was, and setState asks shouldBegin before beginning and then
 * runs the actions. The tap and pan subclasses call the base touch handlers first, so locations
 * are current before they decide a transition. A pan measures translation from a movable base
 * point and velocity from its latest timed moves. The screen-edge pan limits where a pan may
 * start.
 */
#include "kit/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

GestureRecognizer::ActionKey GestureRecognizer::addTarget(const void* target, Action action) {
    ActionKey k = nextKey_++;
    actions_.push_back({k, target, std::make_shared<Action>(std::move(action))});
    return k;
}

void GestureRecognizer::removeAction(ActionKey key) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.key == key; }),
                   actions_.end());
}

void GestureRecognizer::removeTarget(const void* target) {
    // Unlike Control::removeTarget, the whole entry is erased; null erases every entry.
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [&](const Entry& e) { return !target || e.target == target; }),
                   actions_.end());
}

void GestureRecognizer::setEnabled(bool e) {
    enabled_ = e;
    // Disabling during Began or Changed first runs the actions with Cancelled, then resets to
    // Possible. Enabling leaves the state as it is.
    if (!e && (state_ == GestureState::Began || state_ == GestureState::Changed)) setState(GestureState::Cancelled);
    if (!e) reset();
}

Point GestureRecognizer::locationInView(const View* v) const {
    if (!v) return lastLocation_;
    return v->convertPointFrom(lastLocation_, nullptr);
}

void GestureRecognizer::setState(GestureState s) {
    // shouldBegin is asked on Began, and on Ended reached straight from Possible, which is how a
    // tap is recognised. A pan's Ended after Began is not asked again.
    if ((s == GestureState::Began || (s == GestureState::Ended && state_ == GestureState::Possible)) && shouldBegin &&
        !shouldBegin(*this)) {
        state_ = GestureState::Failed;
        return;
    }
    state_ = s;
    if (s == GestureState::Failed || s == GestureState::Possible) return;
    auto self = weak_from_this().lock();  // an action may drop the last owner
    // The copy holds its own shared_ptrs, so an action that removes entries cannot break this loop
    // or destroy a running callable.
    auto actions = actions_;
    for (auto& e : actions) (*e.action)(*this);
}

void GestureRecognizer::touchesBegan(const Touch& t) {
    startLocation_ = lastLocation_ = t.windowLocation;
}
void GestureRecognizer::touchesMoved(const Touch& t) { lastLocation_ = t.windowLocation; }
void GestureRecognizer::touchesEnded(const Touch& t) { lastLocation_ = t.windowLocation; }
void GestureRecognizer::touchesCancelled(const Touch&) {
    // From Possible the gesture fails silently; from Began or Changed the actions see Cancelled.
    if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible) state_ = GestureState::Failed;
}

void GestureRecognizer::reset() { state_ = GestureState::Possible; }

void GestureRecognizer::fail() {
    if (state_ == GestureState::Began || state_ == GestureState::Changed)
        setState(GestureState::Cancelled);
    else
        state_ = GestureState::Failed;
}

// --- tap ----------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const Touch& t) { GestureRecognizer::touchesBegan(t); }

void TapGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    if (state() != GestureState::Possible) return;
    double dx = t.windowLocation.x - startLocation_.x, dy = t.windowLocation.y - startLocation_.y;
    // With allowableMovement 10, a move from (0, 0) to (6, 9) is about 10.8 points away, so the
    // tap fails.
    if (std::hypot(dx, dy) > allowableMovement) fail();
}

void TapGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    if (state() != GestureState::Possible) return;
    // Too few taps leaves the state Possible, so a later touch-up with a higher tapCount can still
    // recognise.
    if (t.tapCount < numberOfTapsRequired) return;
    setState(kGestureRecognized);
}

void TapGestureRecognizer::touchesCancelled(const Touch& t) { GestureRecognizer::touchesCancelled(t); }

// --- pan ------------------------------------------------------------------------------

namespace {
Point deltaInView(const View* v, Point from, Point to) {
    if (!v) return {to.x - from.x, to.y - from.y};
    Point a = v->convertPointFrom(from, nullptr), b = v->convertPointFrom(to, nullptr);
    return {b.x - a.x, b.y - a.y};
}
}  // namespace

Point PanGestureRecognizer::translationInView(const View* v) const {
    return deltaInView(v, translationBase_, lastLocation_);
}

void PanGestureRecognizer::setTranslation(Point t, const View* v) {
    // Moves the base so that the translation now reads t (in v's units; the
    // kit's transforms in use are scales, so window units suffice for v == null).
    Point cur = translationInView(v);
    // Example: v scales window units by 2, giving unit (2, 2) and sx 0.5. If the current x reads
    // 40 and t.x is 0, the base moves 20 window points, and translationInView(v) then reads 0.
    Point unit = deltaInView(v, {0, 0}, {1, 1});
    double sx = unit.x != 0 ? 1 / unit.x : 1, sy = unit.y != 0 ? 1 / unit.y : 1;
    translationBase_ = {translationBase_.x + (cur.x - t.x) * sx, translationBase_.y + (cur.y - t.y) * sy};
}

Point PanGestureRecognizer::velocityInView(const View* v) const {
    return deltaInView(v, {0, 0}, velocity_);
}

void PanGestureRecognizer::touchesBegan(const Touch& t) {
    GestureRecognizer::touchesBegan(t);
    translationBase_ = t.windowLocation;
    velocity_ = {};
    prevLocation_ = t.windowLocation;
    prevTime_ = t.timestamp;
    // A rejected touch still updates velocity but never changes state; only reset clears the flag.
    rejected_ = !acceptsStart(t.windowLocation);
    if (rejected_) fail();
}

void PanGestureRecognizer::touchesMoved(const Touch& t) {
    GestureRecognizer::touchesMoved(t);
    double dt = t.timestamp - prevTime_;
    // Moves with no measurable time step keep the previous velocity and sample, avoiding a
    // division by a near-zero dt.
    if (dt > 1e-6) {
        velocity_ = {(t.windowLocation.x - prevLocation_.x) / dt, (t.windowLocation.y - prevLocation_.y) / dt};
        prevLocation_ = t.windowLocation;
        prevTime_ = t.timestamp;
    }
    if (rejected_) return;
    switch (state()) {
        case GestureState::Possible: {
            double dx = t.windowLocation.x - startLocation_.x, dy = t.windowLocation.y - startLocation_.y;
            // Start (0, 0) and a move to (6, 8) gives exactly 10, which begins the pan because the
            // test is >=, unlike the tap's >.
            if (std::hypot(dx, dy) >= minimumMovement) setState(GestureState::Began);
            break;
        }
        case GestureState::Began:
        case GestureState::Changed: setState(GestureState::Changed); break;
        default: break;
    }
}

void PanGestureRecognizer::touchesEnded(const Touch& t) {
    GestureRecognizer::touchesEnded(t);
    if (state() == GestureState::Began || state() == GestureState::Changed)
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        fail();
}

void PanGestureRecognizer::touchesCancelled(const Touch& t) { GestureRecognizer::touchesCancelled(t); }

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    rejected_ = false;
}

bool ScreenEdgePanGestureRecognizer::acceptsStart(Point p) const {
    Size s{0, 0};
    // The edge tests use the root view's size. With a root width of 375 and edgeWidth 20,
    // EdgeRight accepts x >= 355.
    if (View* v = view()) s = v->rootView()->bounds().size;
    // Each edge is tested on its own; any matching edge accepts the start.
    if ((edges & EdgeLeft) && p.x <= edgeWidth) return true;
    if ((edges & EdgeRight) && p.x >= s.width - edgeWidth) return true;
    if ((edges & EdgeTop) && p.y <= edgeWidth) return true;
    if ((edges & EdgeBottom) && p.y >= s.height - edgeWidth) return true;
    return false;
}

}  // namespace kit
