/*
 * Draws a ring with an arc turning on it, and works out the arc's angle from the main run loop's
 * clock each time it draws instead of storing it per frame. The repeating timer only asks for
 * redraws. startAnimating back-dates startTime_ so a restarted spinner carries on from the angle
 * it stopped at, and stopAnimating saves that angle in stoppedAngle_. With no main run loop the
 * clock reads 0 and no timer is scheduled, so the arc never moves.
 */
#include "kit/services/ActivitySpinner.h"

#include <cmath>

#include "kit/ui/GraphicsContext.h"

namespace kit {

namespace {
// Answers 0 when there is no main run loop, so the angle maths still runs but time never advances.
double clockNow() { return RunLoop::hasMain() ? RunLoop::main().now() : 0.0; }
}  // namespace

// Touches pass through the spinner to whatever lies beneath it.
ActivitySpinner::ActivitySpinner() { setUserInteractionEnabled(false); }

ActivitySpinner::ActivitySpinner(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

ActivitySpinner::~ActivitySpinner() {
    // The timer's callback holds a raw pointer to this view, so the timer is invalidated before
    // the view goes away.
    if (timer_) timer_->invalidate();
}

void ActivitySpinner::setColor(Color c) {
    color_ = c;
    setNeedsDisplay();
}

void ActivitySpinner::setLineWidth(double w) {
    lineWidth_ = w;
    setNeedsDisplay();
}

void ActivitySpinner::startAnimating() {
    if (animating_) return;
    animating_ = true;
    // Back-dates the start so angle() begins at stoppedAngle_. With stoppedAngle_ = pi and
    // kTurnSeconds = 1, startTime_ = now - 0.5, so turns = 0.5 and the angle is pi.
    startTime_ = clockNow() - stoppedAngle_ / (2 * M_PI) * kTurnSeconds;
    if (!RunLoop::hasMain()) return;
    // Each tick only asks for a redraw: the angle is read from the clock.
    View* self = this;
    // The lambda captures a raw pointer, and both the destructor and stopAnimating invalidate this
    // timer.
    timer_ = Timer::scheduled(kFrameInterval, true, [self](Timer&) { self->setNeedsDisplay(); });
    setNeedsDisplay();
}

void ActivitySpinner::stopAnimating() {
    if (!animating_) return;
    // This is read before animating_ is cleared, because once stopped angle() only returns the
    // stored value.
    stoppedAngle_ = angle();
    animating_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    setNeedsDisplay();
}

double ActivitySpinner::angle() const {
    if (!animating_) return stoppedAngle_;
    const double turns = (clockNow() - startTime_) / kTurnSeconds;
    // Keeps only the fraction of a turn. For example, 2.25 turns gives 0.25 x 2pi = pi/2.
    return (turns - std::floor(turns)) * 2 * M_PI;
}

void ActivitySpinner::draw(GraphicsContext& ctx, Rect) {
    const Rect b = bounds();
    // The line width is taken off the radius so the stroke stays inside the bounds; a view too
    // small for any radius draws nothing.
    const double r = std::min(b.width(), b.height()) / 2 - lineWidth_;
    if (r <= 0) return;
    const Point c{b.midX(), b.midY()};
    const double a = angle();
    // A faint full ring with a bright three-quarter arc turning on it.
    ctx.strokeArc(c, r, 0, 2 * M_PI, true, color_.withAlpha(color_.a * 0.2), lineWidth_);
    // The bright arc spans three quarters of a turn, starting at the current angle.
    ctx.strokeArc(c, r, a, a + 1.5 * M_PI, true, color_, lineWidth_);
}

}  // namespace kit
