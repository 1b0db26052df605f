#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

namespace kit {

class GraphicsContext;
struct AnimationGroup;

// A path of lines and circular arcs (angles in radians, 0 = +x, y down).
class Path {
public:
    void moveTo(Point p);
    void lineTo(Point p);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void close();
    bool isEmpty() const { return points_.empty(); }
    // Flattened polyline (sub-paths joined), its length, and the point at a
    // distance along it (paced).
    const std::vector<Point>& polyline() const { return points_; }
    double length() const;
    Point pointAtFraction(double f) const;
    Point endPoint() const { return points_.empty() ? Point{} : points_.back(); }
    // Replays the path into a context (arcs flattened finely).
    void addTo(GraphicsContext& ctx, double strokeStart = 0, double strokeEnd = 1) const;

private:
    std::vector<Point> points_;
    std::vector<std::size_t> breaks_;  // indices where a new sub-path starts
    std::vector<bool> closed_;
};

// A layer drawn on a view (above its content, below its subviews): a stroked
// and/or filled path, with stroke end and position animatable over the clock.
class ShapeLayer {
public:
    ShapeLayer() = default;
    ~ShapeLayer();
    ShapeLayer(const ShapeLayer&) = delete;
    ShapeLayer& operator=(const ShapeLayer&) = delete;

    Path path;
    double lineWidth = 1;
    Color strokeColor = Color::black();
    Color fillColor = Color::clear();
    bool roundCap = false;
    bool hidden = false;

    double strokeStart() const { return strokeStart_; }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double e);
    // Offset of the whole layer in its view's coordinates.
    Point position() const { return position_; }
    void setPosition(Point p);

    // Stroke end from `from` to `to` over `duration` (linear); the model value
    // becomes `to`. didStop(finished) runs once; false when replaced or removed.
    void animateStrokeEnd(double from, double to, double duration, std::function<void(bool)> didStop = {});
    // Moves the layer's position along `along` (paced) and keeps it at the
    // path's end afterwards.
    void animatePosition(const Path& along, double duration, std::function<void(bool)> didStop = {});

    double presentationStrokeEnd() const;
    Point presentationPosition() const;
    bool isAnimating() const;
    void removeAllAnimations();

    // Draws with presentation values in the view's coordinates.
    void draw(GraphicsContext& ctx) const;

private:
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
    Point position_;
    struct StrokeAnim {
        double from = 0, to = 1, start = 0, duration = 0;
        std::shared_ptr<AnimationGroup> group;
    };
    struct PositionAnim {
        Path along;
        double start = 0, duration = 0;
        std::shared_ptr<AnimationGroup> group;
    };
    std::shared_ptr<StrokeAnim> stroke_;
    std::shared_ptr<PositionAnim> move_;
};

}  // namespace kit
