/*
 * Shows a label's text at the top, middle or bottom of its bounds. textRect takes the base label's
 * text rectangle and moves only its vertical origin. drawText draws into that band at the full
 * width it was given. setVerticalAlignment stores the choice and asks for a redraw so the new
 * position shows.
 */
#include "app/ZTVerticalAlignmentLabel.h"

ZTVerticalAlignmentLabel::ZTVerticalAlignmentLabel() : ZTVerticalAlignmentLabel(kit::Rect{}) {}

ZTVerticalAlignmentLabel::ZTVerticalAlignmentLabel(kit::Rect frame) : kit::Label(frame) {}

void ZTVerticalAlignmentLabel::setVerticalAlignment(int alignment) {
    verticalAlignment_ = alignment;
    setNeedsDisplay();
}

kit::Rect ZTVerticalAlignmentLabel::textRect(kit::Rect bounds, int numberOfLines) const {
    kit::Rect r = kit::Label::textRect(bounds, numberOfLines);
    switch (verticalAlignment_) {
        case VerticalAlignmentTop: r.origin.y = bounds.y(); break;
        case VerticalAlignmentBottom: r.origin.y = bounds.y() + bounds.height() - r.height(); break;
        // With bounds at y 0 and height 100, and text 20 high, the text lands at y 40.
        default: r.origin.y = bounds.y() + (bounds.height() - r.height()) / 2; break;
    }
    return r;
}

void ZTVerticalAlignmentLabel::drawText(kit::GraphicsContext& ctx, kit::Rect rect) {
    kit::Rect r = textRect(rect, numberOfLines());
    // Keep the full width so the horizontal alignment still has room to act.
    kit::Label::drawText(ctx, {rect.x(), r.y(), rect.width(), r.height()});
}
