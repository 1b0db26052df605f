/*
 * Draws the dial as a chain of animations. setValue starts a run, which draws the inner circle and
 * then calls circleAnimation for the first ring. Each ring's stroke animation, on finishing,
 * reaches animationDidStop, which draws the next ring, until the ring count passes the whole part
 * of the value. The run counter ties each callback to the run that started it.
 */
#include "app/MVDialView.h"

#include "app/Palette.h"
#include "kit/foundation/WeakBind.h"

#include <cmath>

#include "app/UIViewExtension.h"
#include "kit/ui/Screen.h"

namespace {

constexpr double kLineWidth = 2;
constexpr double kDotRadius = 3;

// A height of 480 picks the smaller radii.
bool shortScreen() { return kit::Screen::size().height == 480; }

}  // namespace

MVDialView::MVDialView() = default;

MVDialView::MVDialView(kit::Rect frame) : kit::View(frame) {}

MVDialView::~MVDialView() = default;

double MVDialView::insideRadius() { return scaleWidth(shortScreen() ? 90 : 106); }

// Each ring sits 8 units further out than the one before: on a taller screen ring 1 is at 114 and
// ring 3 at 130, before scaleWidth.
double MVDialView::ringRadius(int n) { return scaleWidth((shortScreen() ? 98 : 114) + 8.0 * (n - 1)); }

kit::Point MVDialView::centre() const { return {bounds().width() / 2, bounds().height() / 2}; }

void MVDialView::setValue(float value) {
    value_ = value;
    setupCircleViewWithValue(value);
}

void MVDialView::setupCircleViewWithValue(float value) {
    // A new run number stops strokes still in flight from the previous value from chaining on.
    ++run_;
    ringCounter_ = 0;
    setupInsideCircle();
    // Truncates toward zero: 2.7 gives 2 whole rings and a 0.7 fraction.
    wholePart_ = static_cast<long>(std::trunc(value_));
    // Negative values have no rings to draw.
    if (value > 0) circleAnimation();
}

void MVDialView::setupInsideCircle() {
    auto circle = std::make_shared<kit::ShapeLayer>();
    circle->path.addArc(centre(), insideRadius(), 0, 2 * M_PI, true);
    circle->lineWidth = kLineWidth;
    circle->strokeColor = Palette::gold();
    circle->fillColor = kit::Color::clear();
    addShapeLayer(circle);
}

void MVDialView::circleAnimation() {
    const long k = wholePart_;
    const double f = static_cast<double>(value_) - static_cast<double>(k);
    // Past the last ring the run ends and the counter goes back to 0.
    if (k < ringCounter_) {
        ringCounter_ = 0;
        return;
    }
    if (pointLayer_) {
        removeShapeLayer(pointLayer_.get());
        pointLayer_.reset();
    }
    const int n = ++ringCounter_;
    // For 2.5, rings 1 and 2 are full and take 1 second each; ring 3 is the last and takes 0.5
    // seconds; the next call sees 2 < 3 and stops.
    const bool last = n == k + 1;
    animationDuration_ = last ? static_cast<float>(f) : 1.0f;

    const double start = -M_PI / 2;
    double end = 0;
    bool clockwise = false;
    kit::Color colour = kit::Color::clear();
    if (direction_ == 0) {
        // Both directions start at the top (-π/2); a full ring spans 2π and the last spans 2πf, so
        // f = 0.5 ends here at -1.5π, half a ring.
        end = last ? -(2 * f + 0.5) * M_PI : -2.5 * M_PI;
        colour = Palette::rise();
    } else if (direction_ == 1) {
        end = last ? (2 * f - 0.5) * M_PI : 1.5 * M_PI;
        clockwise = true;
        colour = Palette::fall();
    }

    kit::Path path;
    path.addArc(centre(), ringRadius(n), start, end, clockwise);
    auto ring = std::make_shared<kit::ShapeLayer>();
    ring->path = path;
    ring->fillColor = kit::Color::clear();
    ring->strokeColor = colour;
    ring->lineWidth = kLineWidth;
    addShapeLayer(ring);
    drawLineAnimation(*ring);

    auto dot = std::make_shared<kit::ShapeLayer>();
    // The dot is drawn around the origin because its position is then animated along the ring's
    // path.
    dot->path.addArc({0, 0}, scaleWidth(kDotRadius), 0, 2 * M_PI, clockwise);
    dot->fillColor = colour;
    dot->strokeColor = kit::Color::clear();
    dot->lineWidth = 0;
    pointLayer_ = dot;
    addShapeLayer(dot);
    pointAnimation(*dot, path);
}

void MVDialView::drawLineAnimation(kit::ShapeLayer& layer) {
    layer.animateStrokeEnd(0, 1, animationDuration_, kit::weakBind(this, [run = run_](MVDialView& self, bool finished) {
                               if (self.run_ == run) self.animationDidStop(finished);
                           }));
}

void MVDialView::pointAnimation(kit::ShapeLayer& layer, const kit::Path& path) {
    layer.animatePosition(path, animationDuration_);
}

void MVDialView::animationDidStop(bool finished) {
    if (finished) circleAnimation();
}
