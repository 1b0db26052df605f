/*
 * Builds the header's line and four labels once in the constructor, fills the labels from
 * setTitles and puts the line back at the bottom edge on each layout.
 */
#include "app/MVHeaderView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVHeaderView::MVHeaderView() : MVHeaderView(kit::Rect{}) {}

MVHeaderView::MVHeaderView(kit::Rect frame) : kit::View(frame) {
    setBackgroundColor(Palette::headerGround());
    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(Palette::headerLine());
    addSubview(line);
    deviderLine_ = line;
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_shared<kit::Label>();
        label->setTextAlignment(kit::TextAlignment::Center);
        label->setTextColor(Palette::headerText());
        label->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(30)));
        // Columns at x 0, 80, 160 and 240, each 80 wide, on the grid setScaleFrame uses.
        setScaleFrame(*label, {80.0 * i, 0, 80, 42.5});
        addSubview(label);
        // Kept only as weak pointers, so the label accessors return null once a label no longer
        // exists.
        labels_[i] = label;
    }
}

std::shared_ptr<MVHeaderView> MVHeaderView::headerView() { return std::make_shared<MVHeaderView>(); }

void MVHeaderView::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    // Titles past the fourth are stored but not shown.
    for (std::size_t i = 0; i < 4 && i < titles_.size(); ++i)
        if (auto l = labels_[i].lock()) l->setText(titles_[i]);
}

void MVHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    // Recomputed on every layout so the half-point line follows the header's current size.
    if (auto line = deviderLine()) line->setFrame({0, bounds().height() - 0.5, bounds().width(), 0.5});
}
