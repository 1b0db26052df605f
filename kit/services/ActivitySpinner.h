/*
 * Declares a view that shows a faint ring with a bright arc turning on it. It takes no touches and
 * has settable colour and line width, plus start and stop controls for the animation.
 */
#pragma once
#include <memory>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/View.h"

namespace kit {

// A rotating arc, turning over the run loop's clock while animating.
class ActivitySpinner : public View {
public:
    // One full turn per second; angle() divides the elapsed time by this.
    static constexpr double kTurnSeconds = 1.0;
    // How often a redraw is asked for while animating, about 30 times a second.
    static constexpr double kFrameInterval = 1.0 / 30.0;

    ActivitySpinner();
    explicit ActivitySpinner(Rect frame);
    ~ActivitySpinner() override;

    Color color() const { return color_; }
    void setColor(Color c);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The arc's start angle now, radians in [0, 2 pi).
    double angle() const;

    void draw(GraphicsContext& ctx, Rect rect) override;
    std::string className() const override { return "ActivitySpinner"; }
    std::string debugState() const override { return animating_ ? "animating" : ""; }

private:
    // The ring is drawn at 0.2 of this colour's alpha and the arc at its full alpha.
    Color color_ = Color::white();
    double lineWidth_ = 2;
    bool animating_ = false;
    // The clock time at which the angle was zero, back-dated on each restart.
    double startTime_ = 0;
    // The angle kept from the last stop, and the one shown while stopped.
    double stoppedAngle_ = 0;
    // Set only while animating with a main run loop present.
    std::shared_ptr<Timer> timer_;
};

}  // namespace kit
