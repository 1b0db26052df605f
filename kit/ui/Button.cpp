/*
 * Button keeps per-state content in maps and copies what the current state shows into its private
 * title label and image view. This happens on every content change, on every state change and
 * again at the start of layout. Layout places the image and the title side by side inside the
 * content rect. The background image is not a subview: draw paints it directly, and darkens it
 * while highlighted.
 */
#include "kit/ui/Button.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>

#include "kit/ui/GraphicsContext.h"

namespace kit {

Button::Button() {
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setFont(Font::system(15));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    // Hidden until applyContent finds a non-empty title.
    titleLabel_->setHidden(true);
    imageView_ = std::make_shared<ImageView>();
    imageView_->setHidden(true);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refreshContent();
}

Button::Button(Rect frame) : Button() { setFrame(frame); }

// refreshContent runs again because the delegated constructor applied content while type_ was
// still Custom, and the default title colour depends on the type.
Button::Button(ButtonType type) : Button() {
    type_ = type;
    refreshContent();
}

// Exact state first, then Normal. For example, highlighted|selected with no entry of its own falls
// back to Normal, not to highlighted.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& m, unsigned state) {
    auto it = m.find(state);
    if (it != m.end()) return it->second;
    it = m.find(ControlStateNormal);
    if (it != m.end()) return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    if (title) titles_[state] = std::move(*title);
    else titles_.erase(state);
    refreshContent();
}

// The plain getters return only an exact entry, with no fall-back to Normal.
std::optional<std::string> Button::title(unsigned state) const {
    auto it = titles_.find(state);
    if (it == titles_.end()) return std::nullopt;
    return it->second;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned state) {
    if (title) attributedTitles_[state] = std::move(*title);
    else attributedTitles_.erase(state);
    refreshContent();
}

std::optional<AttributedString> Button::attributedTitle(unsigned state) const {
    auto it = attributedTitles_.find(state);
    if (it == attributedTitles_.end()) return std::nullopt;
    return it->second;
}

void Button::setTitleColor(std::optional<Color> color, unsigned state) {
    if (color) titleColors_[state] = *color;
    else titleColors_.erase(state);
    refreshContent();
}

std::optional<Color> Button::titleColor(unsigned state) const {
    auto it = titleColors_.find(state);
    if (it == titleColors_.end()) return std::nullopt;
    return it->second;
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) images_[state] = std::move(image);
    else images_.erase(state);
    refreshContent();
}

std::shared_ptr<Image> Button::image(unsigned state) const {
    auto it = images_.find(state);
    return it == images_.end() ? nullptr : it->second;
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state) {
    if (image) backgrounds_[state] = std::move(image);
    else backgrounds_.erase(state);
    // The background is drawn, not laid out, so a redraw is enough here.
    setNeedsDisplay();
}

std::shared_ptr<Image> Button::backgroundImage(unsigned state) const {
    auto it = backgrounds_.find(state);
    return it == backgrounds_.end() ? nullptr : it->second;
}

std::string Button::currentTitle() const {
    // An attributed title takes precedence over a plain one for the same lookup.
    if (auto a = lookup(attributedTitles_, state())) return a->string();
    return lookup(titles_, state()).value_or(std::string());
}

std::optional<AttributedString> Button::currentAttributedTitle() const { return lookup(attributedTitles_, state()); }

Color Button::currentTitleColor() const {
    if (auto c = lookup(titleColors_, state())) return *c;
    // With no title colour set, System buttons use fixed enabled and disabled colours, and Custom
    // buttons use white.
    if (type_ == ButtonType::System) return isEnabled() ? Color::rgb(0, 122, 255) : Color::gray(0.55);
    return Color::white();
}

std::shared_ptr<Image> Button::currentImage() const { return lookup(images_, state()).value_or(nullptr); }

std::shared_ptr<Image> Button::currentBackgroundImage() const {
    return lookup(backgrounds_, state()).value_or(nullptr);
}

void Button::setTitleFont(const Font& f) {
    titleLabel_->setFont(f);
    setNeedsLayout();
}

void Button::stateDidChange() { refreshContent(); }

void Button::refreshContent() {
    applyContent();
    setNeedsLayout();
}

void Button::applyContent() {
    if (auto a = currentAttributedTitle()) titleLabel_->setAttributedText(*a);
    else titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setHidden(titleLabel_->text().empty());
    auto img = currentImage();
    imageView_->setImage(img);
    imageView_->setHidden(!img);
    const unsigned s = state();
    // Darkening and fading apply only when no image is stored for the exact current state; a
    // state-specific image is shown as it is.
    imageView_->setDarkened(isHighlighted() && adjustsWhenHighlighted_ && !images_.count(s));
    imageView_->setFaded(!isEnabled() && adjustsWhenDisabled_ && !images_.count(s));
    setNeedsDisplay();
}

Size Button::titleSize(double maxWidth) const {
    if (titleLabel_->text().empty()) return {0, 0};
    TextStyle st = titleLabel_->textStyle();
    st.numberOfLines = titleLabel_->numberOfLines();
    // A single-line title is measured with width 0; a multi-line title is measured against
    // maxWidth. Both results are rounded up to whole units.
    Size s = TextLayout::measure(titleLabel_->content(), st, {st.numberOfLines == 1 ? 0 : maxWidth, 0});
    return {std::ceil(s.width), std::ceil(s.height)};
}

Size Button::imageSize() const {
    auto img = currentImage();
    return img ? img->size() : Size{0, 0};
}

Rect Button::imageRectForContentRect(Rect c) const {
    const Size is = imageSize();
    // With no image the result is a zero-size rect at the content centre.
    if (is.width <= 0 && is.height <= 0) return {c.midX(), c.midY(), 0, 0};
    const EdgeInsets ii = imageInsets_, ti = titleInsets_;
    double iw = std::min(is.width, std::max(0.0, c.width() - ii.left - ii.right));
    double ih = std::min(is.height, std::max(0.0, c.height() - ii.top - ii.bottom));
    const Size ts = titleSize(std::max(0.0, c.width() - iw - ti.left - ti.right));
    const double tw = std::min(ts.width, std::max(0.0, c.width() - iw - ti.left - ti.right));
    double x = 0, y = 0;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Center:
            // Centres the image and title as one group. Example with no insets: content x 0 width
            // 100, iw 20, tw 40 gives x = 50 - 30 = 20.
            x = c.midX() - (iw + tw) / 2 + (ii.left - ii.right) / 2;
            break;
        case ContentHorizontalAlignment::Left: x = c.minX() + ii.left; break;
        case ContentHorizontalAlignment::Right: x = c.maxX() - tw - iw - ii.right; break;
        case ContentHorizontalAlignment::Fill:
            x = c.minX() + ii.left;
            // In Fill alignment the image stretches across the width only when there is no title.
            if (tw <= 0) iw = std::max(0.0, c.width() - ii.left - ii.right);
            break;
    }
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Center: y = c.midY() - ih / 2 + (ii.top - ii.bottom) / 2; break;
        case ContentVerticalAlignment::Top: y = c.minY() + ii.top; break;
        case ContentVerticalAlignment::Bottom: y = c.maxY() - ih - ii.bottom; break;
        case ContentVerticalAlignment::Fill:
            y = c.minY() + ii.top;
            // Vertical Fill always stretches the image height.
            ih = std::max(0.0, c.height() - ii.top - ii.bottom);
            break;
    }
    return {x, y, iw, ih};
}

Rect Button::titleRectForContentRect(Rect c) const {
    const EdgeInsets ii = imageInsets_, ti = titleInsets_;
    const Size is = imageSize();
    // The image width is recomputed here so the title starts where imageRectForContentRect ends
    // the image.
    const double iw = std::min(is.width, std::max(0.0, c.width() - ii.left - ii.right));
    const double avail = std::max(0.0, c.width() - iw - ti.left - ti.right);
    const Size ts = titleSize(avail);
    if (ts.width <= 0 && ts.height <= 0) return {c.midX(), c.midY(), 0, 0};
    double tw = std::min(ts.width, avail);
    double th = std::min(ts.height, std::max(0.0, c.height() - ti.top - ti.bottom));
    double x = 0, y = 0;
    switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Center:
            // Same group centring as for the image, shifted past it. With the example above, x =
            // 50 - 30 + 20 = 40.
            x = c.midX() - (iw + tw) / 2 + iw + (ti.left - ti.right) / 2;
            break;
        case ContentHorizontalAlignment::Left: x = c.minX() + iw + ti.left; break;
        case ContentHorizontalAlignment::Right: x = c.maxX() - tw - ti.right; break;
        case ContentHorizontalAlignment::Fill:
            x = c.minX() + iw + ti.left;
            // In Fill alignment the title takes all the width left beside the image.
            tw = avail;
            break;
    }
    switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Center: y = c.midY() - th / 2 + (ti.top - ti.bottom) / 2; break;
        case ContentVerticalAlignment::Top: y = c.minY() + ti.top; break;
        case ContentVerticalAlignment::Bottom: y = c.maxY() - th - ti.bottom; break;
        case ContentVerticalAlignment::Fill:
            y = c.minY() + ti.top;
            th = std::max(0.0, c.height() - ti.top - ti.bottom);
            break;
    }
    return {x, y, tw, th};
}

// The size argument is ignored. Title and image edge insets are not added, only the content
// insets.
Size Button::sizeThatFits(Size) const {
    const Size is = imageSize();
    const Size ts = titleSize(0);
    return {is.width + ts.width + contentInsets_.left + contentInsets_.right,
            std::max(is.height, ts.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews() {
    // Content is applied first so the label text and image are current before they are measured.
    applyContent();
    const Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

void Button::draw(GraphicsContext& ctx, Rect) {
    auto bg = currentBackgroundImage();
    if (!bg) return;
    const Rect r = backgroundRectForBounds(bounds());
    const unsigned s = state();
    // Darkening applies only when no background is stored for the exact current state.
    const bool darken = isHighlighted() && adjustsWhenHighlighted_ && !backgrounds_.count(s);
    if (!darken) {
        ctx.drawImage(*bg, r);
        return;
    }
    cairo_t* cr = ctx.cairo();
    // Drawing into a group and filling with ATOP limits the dark overlay to the image's own
    // pixels. Without the group it would also darken whatever was painted earlier under the rect.
    cairo_push_group(cr);
    ctx.drawImage(*bg, r);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

}  // namespace kit
