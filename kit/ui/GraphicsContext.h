#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/AttributedString.h"
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"
#include "kit/ui/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace kit {

class Image;
class TextLayout;

enum class LineCap { Butt, Round, Square };

// Drawing in points over a cairo context; the painter and the views' draw()
// hooks use the same calls. Does not own the cairo context.
class GraphicsContext {
public:
    // pixelScale = device pixels per point (for hairlines and image choice).
    explicit GraphicsContext(cairo_t* cr, double pixelScale = 1) : cr_(cr), pixelScale_(pixelScale) {}
    cairo_t* cairo() const { return cr_; }
    double pixelScale() const { return pixelScale_; }

    // --- state ------------------------------------------------------------------
    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void concat(const AffineTransform& t);
    void clipRect(Rect r);
    void clipRoundedRect(Rect r, double radius);
    void clipEllipse(Rect r);
    // The clip in current user coordinates.
    Rect clipBounds() const;
    // Everything until endTransparencyLayer is composited at `alpha`.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();

    // --- shapes ------------------------------------------------------------------
    void fillRect(Rect r, Color c);
    void strokeRect(Rect r, Color c, double lineWidth);
    void fillRoundedRect(Rect r, double radius, Color c);
    void strokeRoundedRect(Rect r, double radius, Color c, double lineWidth);
    void fillEllipse(Rect r, Color c);
    void strokeEllipse(Rect r, Color c, double lineWidth);
    void drawLine(Point a, Point b, Color c, double lineWidth);
    void strokeLines(const std::vector<Point>& points, Color c, double lineWidth);
    // Angles in radians from +x; clockwise on screen (y down) when `clockwise`.
    void strokeArc(Point center, double radius, double startAngle, double endAngle, bool clockwise, Color c,
                   double lineWidth);
    // A vertical gradient filling r.
    void fillVerticalGradient(Rect r, Color top, Color bottom);

    // --- paths ---------------------------------------------------------------------
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(Rect r);
    void addRoundedRect(Rect r, double radius);
    void addEllipse(Rect r);
    void closePath();
    void setFillColor(Color c) { fill_ = c; }
    void setStrokeColor(Color c) { stroke_ = c; }
    void setLineWidth(double w) { lineWidth_ = w; }
    void setLineCap(LineCap c) { cap_ = c; }
    void fillPath();
    void strokePath();
    void clipPath();

    // --- images and text ---------------------------------------------------------------
    // Scales the image into r (resizable images stretch between their caps);
    // a placeholder draws a neutral grey box.
    void drawImage(const Image& image, Rect r, double alpha = 1);
    // Draws a laid-out text with its top-left at origin; `color` is the default colour.
    void drawText(const TextLayout& layout, Point origin, Color color);
    // One-off text in r: laid out at r's width, top aligned.
    void drawText(const std::string& text, Rect r, const Font& font, Color color,
                  TextAlignment alignment = TextAlignment::Left, int numberOfLines = 1);
    void drawText(const AttributedString& text, Rect r, const Font& font, Color color,
                  TextAlignment alignment = TextAlignment::Left, int numberOfLines = 0);

private:
    void setSource(Color c);
    cairo_t* cr_;
    double pixelScale_;
    Color fill_ = Color::black();
    Color stroke_ = Color::black();
    double lineWidth_ = 1;
    LineCap cap_ = LineCap::Butt;
    std::vector<double> layerAlpha_;
};

// An offscreen bitmap to draw into, then turn into an Image.
class ImageContext {
public:
    // scale 0 = the screen's scale; opaque starts white instead of clear.
    explicit ImageContext(Size size, bool opaque = false, double scale = 0);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    GraphicsContext& context() { return *ctx_; }
    Size size() const { return size_; }
    // A copy of what was drawn so far.
    std::shared_ptr<Image> makeImage() const;

private:
    Size size_;
    double scale_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<GraphicsContext> ctx_;
};

}  // namespace kit
