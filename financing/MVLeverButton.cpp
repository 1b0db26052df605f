/*
 * Builds a button with two stacked text lines and a hidden corner mark, all laid out on a 6-scale
 * grid. Each setter stores its value and updates the matching view together, and selecting the
 * button recolours both lines.
 */
#include "financing/MVLeverButton.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVLeverButton::MVLeverButton(kit::Rect frame) : kit::Button(frame) {
    topLabel_ = std::make_shared<kit::Label>();
    topLabel_->setFont(Fonts::grid(30));
    topLabel_->setTextColor(Palette::lightText());
    bottomLabel_ = std::make_shared<kit::Label>();
    bottomLabel_->setFont(Fonts::grid(30));
    bottomLabel_->setTextColor(Palette::hint());
    markView_ = std::make_shared<kit::ImageView>(kit::Image::named("referential_arrow"));
    markView_->setHidden(true);
    // Touches belong to the button, not to its lines.
    topLabel_->setUserInteractionEnabled(false);
    bottomLabel_->setUserInteractionEnabled(false);
    markView_->setUserInteractionEnabled(false);
    addSubview(topLabel_);
    addSubview(bottomLabel_);
    addSubview(markView_);
}

void MVLeverButton::setShowMark(bool show) {
    showMark_ = show;
    markView_->setHidden(!show);
}

void MVLeverButton::setTopTitle(std::string title) {
    topTitle_ = std::move(title);
    topLabel_->setText(topTitle_);
}

void MVLeverButton::setBottomTitle(std::string title) {
    bottomTitle_ = std::move(title);
    bottomLabel_->setText(bottomTitle_);
}

// The override is empty and never calls the base, so a pressed look never appears.
void MVLeverButton::setHighlighted(bool) {}

void MVLeverButton::setSelected(bool selected) {
    kit::Button::setSelected(selected);
    // The base state is set first; when deselected, the lines return to the colours the
    // constructor gave them.
    topLabel_->setTextColor(selected ? kit::Color::white() : Palette::lightText());
    bottomLabel_->setTextColor(selected ? kit::Color::white() : Palette::hint());
}

void MVLeverButton::layoutSubviews() {
    kit::Button::layoutSubviews();
    setScaleFrame6(topLabel_, {20, 30, 154, 36});
    setScaleFrame6(bottomLabel_, {20, 80, 154, 36});
    // The mark's right edge, 137 + 37 = 174, matches the labels' right edge, 20 + 154, so it sits
    // in the top-right corner.
    setScaleFrame6(markView_, {137, 0, 37, 46});
}
