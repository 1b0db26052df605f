#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ShapeLayer.h"
#include "kit/ui/View.h"

// A number drawn as rings around the centre: a fixed inner circle, then one
// full ring per whole unit and a partial ring for the fraction, one after
// another, each a little wider, while a dot runs with the ring being drawn.
// Every dial keeps its own run; setting the value starts a new run.
class MVDialView : public kit::View {
public:
    MVDialView();
    explicit MVDialView(kit::Rect frame);
    ~MVDialView() override;

    float value() const { return value_; }
    void setValue(float value);
    // 0: counter-clockwise in green; 1: clockwise in red; other: no colour.
    long direction() const { return direction_; }
    void setDirection(long direction) { direction_ = direction; }
    const std::shared_ptr<kit::ShapeLayer>& pointLayer() const { return pointLayer_; }
    void setPointLayer(std::shared_ptr<kit::ShapeLayer> layer) { pointLayer_ = std::move(layer); }
    float animationDuration() const { return animationDuration_; }
    void setAnimationDuration(float seconds) { animationDuration_ = seconds; }

    void setupCircleViewWithValue(float value);
    void setupInsideCircle();
    void circleAnimation();
    void drawLineAnimation(kit::ShapeLayer& layer);
    void pointAnimation(kit::ShapeLayer& layer, const kit::Path& path);
    void animationDidStop(bool finished);

    // Rings drawn in the current run (0 when idle).
    int ringCounter() const { return ringCounter_; }
    // Radii in points on this screen.
    static double insideRadius();
    static double ringRadius(int n);

    KIT_CLASS_NAME(MVDialView)

private:
    kit::Point centre() const;

    float value_ = 0;
    long direction_ = 0;
    std::shared_ptr<kit::ShapeLayer> pointLayer_;
    float animationDuration_ = 0;
    long wholePart_ = 0;
    int ringCounter_ = 0;
    // Bumped by every value setting; a finished stroke of an older run is ignored.
    unsigned run_ = 0;
};
