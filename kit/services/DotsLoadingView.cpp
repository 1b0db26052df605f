/*
 * Draws kDots dots whose size and opacity follow the run loop's clock, each one lagging the one
 * before by kStagger of a cycle. The repeating timer only asks for redraws. dotRect fixes each
 * dot's full-size square, dotScale gives its current factor, and draw shrinks the square about its
 * centre by that factor. A restart begins the cycle again from zero rather than resuming.
 */
#include "kit/services/DotsLoadingView.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/GraphicsContext.h"

namespace kit {

namespace {
// Answers 0 when there is no main run loop, so time never advances and the dots stay at their
// starting sizes.
double clockNow() { return RunLoop::hasMain() ? RunLoop::main().now() : 0.0; }
// Each dot starts its swell this far (in cycles) after the one before.
constexpr double kStagger = 0.2;
}  // namespace

DotsLoadingView::DotsLoadingView() { setUserInteractionEnabled(false); }

DotsLoadingView::DotsLoadingView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

DotsLoadingView::~DotsLoadingView() {
    if (timer_) timer_->invalidate();
}

void DotsLoadingView::setDotColor(Color c) {
    dotColor_ = c;
    setNeedsDisplay();
}

void DotsLoadingView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    // Each start restarts the cycle; no phase is kept across a stop.
    startTime_ = clockNow();
    if (RunLoop::hasMain()) {
        View* self = this;
        // The lambda captures a raw pointer, and this timer is invalidated in stopAnimating and in
        // the destructor.
        timer_ = Timer::scheduled(kFrameInterval, true, [self](Timer&) { self->setNeedsDisplay(); });
    }
    setNeedsDisplay();
}

void DotsLoadingView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    if (timer_) timer_->invalidate();
    timer_.reset();
    setNeedsDisplay();
}

double DotsLoadingView::dotScale(int i) const {
    if (!animating_) return 1;
    // The phase is counted in cycles. At 0.3 s, dot 1 has 0.3/1.2 - 0.2 = 0.05; a negative phase
    // such as -0.2 wraps to 0.8 on the next line.
    double phase = (clockNow() - startTime_) / kCycleSeconds - i * kStagger;
    phase -= std::floor(phase);
    // Swells over the first half of its cycle, rests small for the second.
    const double bump = phase < 0.5 ? std::sin(phase * 2 * M_PI) : 0;
    // The scale runs from 0.4 at rest up to 1.0 at phase 0.25, where the sine is 1.
    return 0.4 + 0.6 * bump;
}

Rect DotsLoadingView::dotRect(int i) const {
    const Rect b = bounds();
    const double slot = b.width() / kDots;
    // The diameter is 60% of the smaller of the slot width and the height. For example, a 90x20
    // view gives slot = 30 and d = min(18, 12) = 12.
    const double d = std::min(slot * 0.6, b.height() * 0.6);
    return {b.x() + slot * i + (slot - d) / 2, b.midY() - d / 2, d, d};
}

void DotsLoadingView::draw(GraphicsContext& ctx, Rect) {
    for (int i = 0; i < kDots; ++i) {
        const Rect r = dotRect(i);
        const double s = dotScale(i);
        const double d = r.width() * s;
        // Alpha runs from 0.7 to 1 times the colour's own alpha as s goes from 0.4 to 1, so the
        // smaller dots are also fainter.
        ctx.fillEllipse({r.midX() - d / 2, r.midY() - d / 2, d, d}, dotColor_.withAlpha(dotColor_.a * (0.5 + 0.5 * s)));
    }
}

}  // namespace kit
