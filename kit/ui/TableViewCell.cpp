/*
 * Lays out and paints one table row: a content view that spans the cell minus the accessory's
 * width, text, detail and image views made on first use, and an accessory that is either a custom
 * view or a drawn chevron or checkmark. Setters record state and ask for layout or display.
 * layoutSubviews first sizes the content view from accessoryWidth, then places the image and
 * labels as the cell style says. draw paints the selection fill, the accessory mark and the
 * separator. Selected and highlighted share one "lit" rule, so either state alone lights the
 * labels and the fill.
 */
#include "kit/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

namespace kit {

namespace {
constexpr double kMargin = 15;
constexpr double kAccessoryGap = 10;
constexpr Size kChevron{8, 13};
constexpr Size kCheckmark{14, 11};
const Color kDetailGray = Color::rgb(142, 142, 147);
const Color kChevronGray = Color::rgb(199, 199, 204);
const Color kTint = Color::rgb(0, 122, 255);

// Lays the label out at its fitted height, centred on `midY`.
void place(Label& l, double x, double width, double y, double height) {
    // A crowded layout can pass a negative width; it is clamped to 0.
    l.setFrame({x, y, std::max(0.0, width), height});
}
}  // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style), reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {
    // The content view is a subview of the cell, but a custom accessory view is added to the cell
    // itself, beside it.
    setBackgroundColor(Color::white());
    addSubview(contentView_);
}

TableViewCell::~TableViewCell() = default;

std::shared_ptr<Label> TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        // Subtitle style uses 16 so that both stacked lines fit in a row; other styles use 17.
        textLabel_->setFont(Font::system(style_ == TableViewCellStyle::Subtitle ? 16 : 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

void TableViewCell::ensureDetailLabel() {
    // Default style has no detail label, so detailTextLabel() returns null there.
    if (detailTextLabel_ || style_ == TableViewCellStyle::Default) return;
    detailTextLabel_ = std::make_shared<Label>();
    switch (style_) {
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(Font::system(17));
            detailTextLabel_->setTextColor(kDetailGray);
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Value2: detailTextLabel_->setFont(Font::system(15)); break;
        case TableViewCellStyle::Subtitle: detailTextLabel_->setFont(Font::system(12)); break;
        case TableViewCellStyle::Default: break;
    }
    contentView_->addSubview(detailTextLabel_);
    setNeedsLayout();
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    ensureDetailLabel();
    return detailTextLabel_;
}

std::shared_ptr<ImageView> TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Index 0 puts the image first among the content view's subviews, behind the labels.
        contentView_->insertSubview(imageView_, 0);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType t) {
    accessoryType_ = t;
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_ == v) return;
    // The old view is removed only if it is still a subview of this cell.
    if (accessoryView_ && accessoryView_->superview().get() == this) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle s) {
    selectionStyle_ = s;
    setNeedsDisplay();
}

void TableViewCell::setSelectedBackgroundColor(Color c) {
    selectedBackgroundColor_ = c;
    setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    // Lit while selected or highlighted, so unhighlighting a selected cell keeps its labels lit.
    const bool lit = selectionStyle_ != TableViewCellSelectionStyle::None && (selected_ || highlighted_);
    if (textLabel_) textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    const bool lit = selectionStyle_ != TableViewCellSelectionStyle::None && (selected_ || highlighted_);
    if (textLabel_) textLabel_->setHighlighted(lit);
    if (detailTextLabel_) detailTextLabel_->setHighlighted(lit);
    setNeedsDisplay();
}

void TableViewCell::prepareForReuse() {
    // The setters are only called for a set state, which avoids a redraw when there is nothing to
    // clear.
    if (highlighted_) setHighlighted(false, false);
    if (selected_) setSelected(false, false);
}

void TableViewCell::setSeparator(bool shown, Color color, EdgeInsets inset) {
    // Unchanged values return early, so the table can call this on every tiling without causing
    // redraws.
    if (shown == showsSeparator_ && color == separatorColor_ && inset == separatorInset_) return;
    showsSeparator_ = shown;
    separatorColor_ = color;
    separatorInset_ = inset;
    setNeedsDisplay();
}

double TableViewCell::accessoryWidth() const {
    // Mark width plus margin and gap, e.g. a checkmark takes 14 + 15 + 10 = 39 points from the
    // content view.
    if (accessoryView_) return accessoryView_->frame().width() + kMargin + kAccessoryGap;
    switch (accessoryType_) {
        case TableViewCellAccessoryType::None: return 0;
        case TableViewCellAccessoryType::DisclosureIndicator: return kChevron.width + kMargin + kAccessoryGap;
        case TableViewCellAccessoryType::Checkmark: return kCheckmark.width + kMargin + kAccessoryGap;
    }
    // Reached only for a value outside the enum.
    return 0;
}

void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    const Rect b = bounds();
    const double aw = accessoryWidth();
    // For example, a 320-wide cell with a chevron (33) gets a 287-wide content view.
    const Rect content{0, 0, std::max(0.0, b.width() - aw), b.height()};
    if (contentView_->frame() != content) contentView_->setFrame(content);
    if (accessoryView_) {
        const Size s = accessoryView_->frame().size;
        // Right edge sits one margin in from the cell's edge, vertically centred.
        accessoryView_->setFrame({b.width() - kMargin - s.width, (b.height() - s.height) / 2, s.width, s.height});
    }

    const double cw = content.width(), h = content.height();
    double x = kMargin;
    if (imageView_) {
        Size s{};
        if (auto img = imageView_->image()) s = img->size();
        // Width and height are each capped at the row height: a 60×60 image in a 44-high row shows
        // at 44×44, and the labels start at 15 + 44 + 15 = 74.
        s.width = std::min(s.width, h);
        s.height = std::min(s.height, h);
        imageView_->setFrame({kMargin, (h - s.height) / 2, s.width, s.height});
        if (s.width > 0) x = kMargin + s.width + kMargin;
    }
    // accessoryWidth already holds the margin, so with an accessory the labels reach the content
    // view's edge. Without one they stop a margin short, e.g. 320 − 15 = 305.
    const double right = cw - (aw > 0 ? 0 : kMargin);  // labels run up to the accessory

    auto fitted = [](const std::shared_ptr<Label>& l) {
        // A missing or empty label gets zero size, so it takes no room in the layouts below.
        if (!l || l->text().empty()) return Size{0, 0};
        const Size s = l->sizeThatFits({0, 0});
        return Size{std::ceil(s.width), std::ceil(s.height)};
    };
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) place(*textLabel_, x, right - x, 0, h);
            break;
        case TableViewCellStyle::Value1: {
            const Size ts = fitted(textLabel_), ds = fitted(detailTextLabel_);
            double dw = std::min(ds.width, std::max(0.0, right - x));
            // The detail text keeps its full width and the title gets what is left minus an
            // 8-point gap. With x 15, right 305, a 60-wide detail and a 300-wide title, the detail
            // gets 60 and the title 305 − 15 − 68 = 222.
            double tw = std::min(ts.width, std::max(0.0, right - x - (dw > 0 ? dw + 8 : 0)));
            if (textLabel_) place(*textLabel_, x, tw, (h - ts.height) / 2, ts.height);
            if (detailTextLabel_) place(*detailTextLabel_, right - dw, dw, (h - ds.height) / 2, ds.height);
            break;
        }
        case TableViewCellStyle::Value2: {
            // A fixed 67-point column holds the right-aligned title; the detail starts 6 points
            // past it.
            const double split = x + 67;
            const Size ts = fitted(textLabel_), ds = fitted(detailTextLabel_);
            if (textLabel_) {
                textLabel_->setTextAlignment(TextAlignment::Right);
                place(*textLabel_, x, split - x, (h - ts.height) / 2, ts.height);
            }
            if (detailTextLabel_) place(*detailTextLabel_, split + 6, right - split - 6, (h - ds.height) / 2, ds.height);
            break;
        }
        case TableViewCellStyle::Subtitle: {
            const Size ts = fitted(textLabel_), ds = fitted(detailTextLabel_);
            const double total = ts.height + ds.height;
            // The two lines are centred as one block, e.g. 20 + 15 in a 44-high row start at y
            // 4.5.
            const double y = (h - total) / 2;
            if (textLabel_) place(*textLabel_, x, right - x, y, ts.height);
            if (detailTextLabel_) place(*detailTextLabel_, x, right - x, y + ts.height, ds.height);
            break;
        }
    }
}

void TableViewCell::draw(GraphicsContext& ctx, Rect rect) {
    View::draw(ctx, rect);
    const Rect b = bounds();
    // Painted after View::draw, so the fill covers the plain background.
    if (selectionStyle_ != TableViewCellSelectionStyle::None && (selected_ || highlighted_))
        ctx.fillRect(b, selectedBackgroundColor_);
    // A custom accessory view replaces the drawn mark.
    if (!accessoryView_) {
        const double midY = b.midY();
        if (accessoryType_ == TableViewCellAccessoryType::DisclosureIndicator) {
            const double x = b.maxX() - kMargin - kChevron.width;
            ctx.strokeLines({{x, midY - kChevron.height / 2}, {x + kChevron.width, midY},
                             {x, midY + kChevron.height / 2}},
                            kChevronGray, 2);
        } else if (accessoryType_ == TableViewCellAccessoryType::Checkmark) {
            const double x = b.maxX() - kMargin - kCheckmark.width;
            ctx.strokeLines({{x, midY}, {x + 5, midY + kCheckmark.height / 2},
                             {x + kCheckmark.width, midY - kCheckmark.height / 2}},
                            kTint, 2);
        }
    }
    if (showsSeparator_) {
        // One device pixel thick, e.g. 0.5 points at scale 2. Scales under 1 are treated as 1.
        const double line = 1 / std::max(1.0, ctx.pixelScale());
        // Drawing half a line up keeps the whole stroke inside the bounds.
        const double y = b.maxY() - line / 2;
        ctx.drawLine({b.minX() + separatorInset_.left, y}, {b.maxX() - separatorInset_.right, y}, separatorColor_,
                     line);
    }
}

std::string TableViewCell::visibleText() const { return textLabel_ ? textLabel_->text() : std::string(); }

View::ClickRole TableViewCell::clickRole() const {
    // table_ is null while the cell sits in the pool, so only a shown cell in a selectable table
    // reports that it acts.
    return table_ && table_->allowsSelection() ? ClickRole::Acts : View::clickRole();
}

std::string TableViewCell::debugState() const {
    std::string s;
    if (selected_) s += "selected";
    // Both states are joined with a space; neither gives an empty string.
    if (highlighted_) s += s.empty() ? "highlighted" : " highlighted";
    return s;
}

}  // namespace kit
