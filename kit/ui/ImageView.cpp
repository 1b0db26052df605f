/*
 * Lays out and draws an image view's picture. rectForContentMode places an image size inside the
 * bounds for a content mode, and draw paints whatever currentImage picks. currentImage chooses an
 * animation frame from the time elapsed since startAnimating; otherwise it returns the highlighted
 * image when highlighted and one is set, and the plain image after that. Starting and stopping the
 * animation adjust Animator's continuous count. animating_ keeps those calls balanced, so a view
 * adds at most one to the count, and the destructor takes it back. Setters request a redraw
 * through setNeedsDisplay.
 */
#include "kit/ui/ImageView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "kit/ui/Animation.h"
#include "kit/ui/GraphicsContext.h"

namespace kit {

// For the aspect modes, the scale k is the smaller width or height ratio (fit, so the whole image
// shows) or the larger one (fill, so the bounds are covered). The scaled rect is then centred.
// Example: a 200×100 image in 100×100 bounds at the origin gives kx=0.5 and ky=1. Fit uses 0.5,
// giving 100×50 at (0,25). Fill uses 1, giving 200×100 at (-50,0). The other modes keep the
// image's own size and only pin it to the centre or an edge.
Rect rectForContentMode(ContentMode mode, Size s, Rect b) {
    switch (mode) {
        case ContentMode::ScaleToFill: return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // A zero or negative image dimension would divide by zero, so the bounds are used
            // whole.
            if (s.width <= 0 || s.height <= 0) return b;
            const double kx = b.width() / s.width, ky = b.height() / s.height;
            const double k = mode == ContentMode::ScaleAspectFit ? std::min(kx, ky) : std::max(kx, ky);
            const double w = s.width * k, h = s.height * k;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        case ContentMode::Center: return {b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height};
        case ContentMode::Top: return {b.midX() - s.width / 2, b.minY(), s.width, s.height};
        case ContentMode::Bottom: return {b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height};
        case ContentMode::Left: return {b.minX(), b.midY() - s.height / 2, s.width, s.height};
        case ContentMode::Right: return {b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height};
    }
    // Reached only for a value outside the listed enumerators.
    return b;
}

ImageView::ImageView() { setUserInteractionEnabled(false); }

ImageView::ImageView(std::shared_ptr<Image> image) : ImageView() {
    image_ = std::move(image);
    // The frame takes the image's size at the origin. A null image leaves the default frame.
    if (image_) setFrame({Point{}, image_->size()});
}

ImageView::ImageView(Rect frame) : ImageView() { setFrame(frame); }

ImageView::~ImageView() {
    // Gives back the count this view added in startAnimating, so a view destroyed mid-animation
    // does not keep the Animator running.
    if (animating_) Animator::addContinuous(-1);
}

void ImageView::setImage(std::shared_ptr<Image> image) {
    // Only pointer identity is compared: a different pointer to an equal image still redraws.
    if (image == image_) return;
    image_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(std::shared_ptr<Image> image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    setNeedsDisplay();
}

void ImageView::setContentMode(ContentMode m) {
    contentMode_ = m;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<std::shared_ptr<Image>> images) {
    animationImages_ = std::move(images);
    // Emptying the frames also stops the animation, which returns the continuous count.
    if (animationImages_.empty()) stopAnimating();
    setNeedsDisplay();
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    // A second start restarts the clock from frame 0 but adds to the count only once.
    animationStart_ = Animator::now();
    if (!animating_) Animator::addContinuous(1);
    animating_ = true;
    setNeedsDisplay();
}

void ImageView::stopAnimating() {
    if (animating_) Animator::addContinuous(-1);
    animating_ = false;
    setNeedsDisplay();
}

bool ImageView::isAnimating() const {
    if (!animating_) return false;
    if (repeatCount_ > 0) {
        // Without a set duration, each frame lasts a thirtieth of a second. Example: 6 frames take
        // 0.2 s, and with a repeat count of 3 this returns false after 0.6 s.
        const double d = animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
        return Animator::now() - animationStart_ < d * repeatCount_;
    }
    return true;
}

std::shared_ptr<Image> ImageView::currentImage() const {
    if (animating_ && !animationImages_.empty()) {
        const std::size_t n = animationImages_.size();
        // The platform's default is 30 frames a second.
        const double d = animationDuration_ > 0 ? animationDuration_ : n / 30.0;
        double t = Animator::now() - animationStart_;
        // Once the repeats are used up, the still image shows again, though animating_ stays set.
        if (repeatCount_ > 0 && t >= d * repeatCount_) return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
        // Example: 4 frames over 1 s at t=2.6 gives fmod 0.6, phase 0.6 and index 2. The max keeps
        // a clock earlier than the start at frame 0, and the min keeps a rounding phase from
        // passing the last frame.
        double phase = std::fmod(std::max(0.0, t), d) / d;
        std::size_t i = std::min(n - 1, std::size_t(phase * double(n)));
        return animationImages_[i];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

void ImageView::setDarkened(bool d) {
    if (d == darkened_) return;
    darkened_ = d;
    setNeedsDisplay();
}

void ImageView::setFaded(bool f) {
    if (f == faded_) return;
    faded_ = f;
    setNeedsDisplay();
}

// The proposed size is ignored. The result is the natural size of what is shown now, or zero when
// nothing is.
Size ImageView::sizeThatFits(Size) const {
    auto img = currentImage();
    return img ? img->size() : Size{0, 0};
}

void ImageView::draw(GraphicsContext& ctx, Rect) {
    auto img = currentImage();
    if (!img) return;
    const Rect b = bounds();
    // A placeholder fills the bounds whatever the content mode.
    const Rect r = img->isPlaceholder() ? b : rectForContentMode(contentMode_, img->size(), b);
    const double alpha = faded_ ? 0.5 : 1;
    // To darken, the image is drawn into a group. A 30% black rectangle is composited over it with
    // ATOP, so only pixels the image covers darken and transparent ones stay clear. The group is
    // then painted.
    if (!darkened_) {
        ctx.drawImage(*img, r, alpha);
        return;
    }
    cairo_t* cr = ctx.cairo();
    cairo_push_group(cr);
    ctx.drawImage(*img, r, alpha);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

std::string ImageView::debugState() const {
    auto img = currentImage();
    if (!img) return {};
    // An image with no name shows as "(bitmap)".
    std::string s = "image=" + (img->name().empty() ? std::string("(bitmap)") : img->name());
    if (img->isPlaceholder()) s += " placeholder";
    if (animating_) s += " animating";
    return s;
}

}  // namespace kit
