/*
 * Flattens lines and arcs into one polyline with sub-path start indices, then measures it and
 * finds points by distance along it. Both layer animations work the same way. The model value
 * jumps to the end at once, and a record keeps the start time and duration for the presentation
 * getters to interpolate by the clock. Setting the value, starting another animation, removing
 * animations or destroying the layer cancels the running Animator group. A group's completion
 * clears the record only if it is still current.
 */
#include "kit/ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/Animation.h"
#include "kit/ui/View.h"

namespace kit {

void Path::moveTo(Point p) {
    // The new sub-path starts at the index this point takes; length and pointAtFraction skip the
    // segment ending there, so the jump between sub-paths counts for nothing.
    breaks_.push_back(points_.size());
    closed_.push_back(false);
    points_.push_back(p);
}

void Path::lineTo(Point p) {
    if (points_.empty()) {
        moveTo(p);
        return;
    }
    points_.push_back(p);
}

void Path::addArc(Point c, double r, double a0, double a1, bool clockwise) {
    // y grows downwards: "clockwise" on screen is increasing angle.
    if (clockwise) {
        while (a1 < a0) a1 += 2 * M_PI;
    } else {
        while (a1 > a0) a1 -= 2 * M_PI;
    }
    // After the loops the sweep has the requested sign; equal angles give a zero sweep, not a full
    // turn.
    const double sweep = a1 - a0;
    // About one step per 2 degrees, at least two: a quarter turn (pi/2) gives 45 steps and 46
    // points.
    const int steps = std::max(2, int(std::ceil(std::fabs(sweep) / (M_PI / 90))));
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + sweep * i / steps;
        Point p{c.x + r * std::cos(a), c.y + r * std::sin(a)};
        // On a non-empty path the arc's first point is reached by a straight line from the current
        // point.
        if (i == 0 && points_.empty()) moveTo(p);
        else lineTo(p);
    }
}

void Path::close() {
    if (points_.empty() || breaks_.empty()) return;
    closed_.back() = true;
    // Repeating the sub-path's first point makes the closing edge count in length and pacing.
    points_.push_back(points_[breaks_.back()]);
}

double Path::length() const {
    double len = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (std::find(breaks_.begin(), breaks_.end(), i) != breaks_.end()) continue;
        len += std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
    }
    return len;
}

Point Path::pointAtFraction(double f) const {
    if (points_.empty()) return {};
    f = std::clamp(f, 0.0, 1.0);
    // Example: (0,0),(10,0),(10,10) has length 20; f = 0.75 gives target 15, reached in the second
    // segment at k = 0.5, so (10,5).
    double target = length() * f, run = 0;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (std::find(breaks_.begin(), breaks_.end(), i) != breaks_.end()) continue;
        double seg = std::hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
        // Zero-length segments are passed over, so f = 0 yields the start of the first segment
        // with length.
        if (run + seg >= target && seg > 0) {
            double k = (target - run) / seg;
            return {points_[i - 1].x + (points_[i].x - points_[i - 1].x) * k,
                    points_[i - 1].y + (points_[i].y - points_[i - 1].y) * k};
        }
        run += seg;
    }
    return points_.back();
}

void ShapeLayer::setStrokeEnd(double e) {
    e = std::clamp(e, 0.0, 1.0);
    if (stroke_) {
        // The record is cleared before its group is cancelled, so by then the layer no longer
        // reports the old animation.
        auto g = stroke_->group;
        stroke_.reset();
        Animator::cancelGroup(g);
    }
    strokeEnd_ = e;
}

ShapeLayer::~ShapeLayer() { removeAllAnimations(); }

void ShapeLayer::setPosition(Point p) {
    if (move_) {
        auto g = move_->group;
        move_.reset();
        Animator::cancelGroup(g);
    }
    position_ = p;
}

void ShapeLayer::animateStrokeEnd(double from, double to, double duration, std::function<void(bool)> didStop) {
    if (stroke_) {
        auto g = stroke_->group;
        stroke_.reset();
        Animator::cancelGroup(g);
    }
    strokeEnd_ = std::clamp(to, 0.0, 1.0);
    auto anim = std::make_shared<StrokeAnim>();
    anim->from = std::clamp(from, 0.0, 1.0);
    anim->to = strokeEnd_;
    anim->start = Animator::now();
    anim->duration = duration;
    std::weak_ptr<StrokeAnim> weak = anim;
    stroke_ = anim;
    // Clears stroke_ only while it still holds this animation, so a newer one started meanwhile
    // keeps its record.
    anim->group = Animator::startGroup(0, duration, std::move(didStop), [this, weak](const AnimationGroup&) {
        if (weak.lock() == stroke_) stroke_.reset();
    });
}

void ShapeLayer::animatePosition(const Path& along, double duration, std::function<void(bool)> didStop) {
    if (move_) {
        auto g = move_->group;
        move_.reset();
        Animator::cancelGroup(g);
    }
    position_ = along.endPoint();
    auto anim = std::make_shared<PositionAnim>();
    anim->along = along;
    anim->start = Animator::now();
    anim->duration = duration;
    std::weak_ptr<PositionAnim> weak = anim;
    move_ = anim;
    anim->group = Animator::startGroup(0, duration, std::move(didStop), [this, weak](const AnimationGroup&) {
        if (weak.lock() == move_) move_.reset();
    });
}

double ShapeLayer::presentationStrokeEnd() const {
    if (!stroke_ || stroke_->duration <= 0) return strokeEnd_;
    // Example: from 0 to 1 over 2 s, 0.5 s in gives f = 0.25 and stroke end 0.25.
    double f = (Animator::now() - stroke_->start) / stroke_->duration;
    if (f >= 1) return strokeEnd_;
    f = std::max(0.0, f);
    return stroke_->from + (stroke_->to - stroke_->from) * f;
}

Point ShapeLayer::presentationPosition() const {
    if (!move_ || move_->duration <= 0) return position_;
    double f = (Animator::now() - move_->start) / move_->duration;
    if (f >= 1) return position_;
    return move_->along.pointAtFraction(std::max(0.0, f));
}

bool ShapeLayer::isAnimating() const {
    double t = Animator::now();
    // Judged by the clock: an animation whose time has run out reads as finished even while its
    // record remains.
    return (stroke_ && stroke_->start + stroke_->duration > t) || (move_ && move_->start + move_->duration > t);
}

void ShapeLayer::removeAllAnimations() {
    auto s = std::move(stroke_);
    auto m = std::move(move_);
    if (s) Animator::cancelGroup(s->group);
    if (m) Animator::cancelGroup(m->group);
}

}  // namespace kit
