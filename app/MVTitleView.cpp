/*
 * Builds a 160 by 30 switch of two half-width buttons, each with a hidden red dot at its top
 * right, and keeps their selection exclusive. Each setter stores its value and pushes it to the
 * buttons or dots. A tap goes through switchBtnClick, which selects the tapped button and then
 * tells the delegate. The buttons and dots are owned as subviews and reached through weak
 * pointers.
 */
#include "app/MVTitleView.h"

#include "app/Palette.h"

MVTitleView::MVTitleView() : kit::View(kit::Rect(0, 0, kWidth, kHeight)) {
    normalColor_ = Palette::hint();
    selecteColor_ = kit::Color::white();
    const double half = kWidth / 2;
    // The tags tell the two buttons apart in switchBtnClick and are the value the delegate
    // receives.
    const int tags[2] = {kLeftTag, kRightTag};
    for (int i = 0; i < 2; ++i) {
        // For i = 0 the button covers x 0 to 80, and for i = 1 it covers 80 to 160.
        auto button = std::make_shared<kit::Button>(kit::Rect(i * half, 0, half, kHeight));
        button->setTag(tags[i]);
        button->setTitleFont(kit::Font::boldSystem(16));
        button->setTitleColor(normalColor_, kit::ControlStateNormal);
        button->setTitleColor(selecteColor_, kit::ControlStateSelected);
        // setSelecteColor later updates this combined state together with the selected state.
        button->setTitleColor(selecteColor_, kit::ControlStateSelected | kit::ControlStateHighlighted);
        // The lambda captures this as a raw pointer, and the target is this view as well.
        button->addTarget(this, kit::ControlEventTouchUpInside,
                          [this](kit::Control& c) { switchBtnClick(static_cast<kit::Button&>(c)); });
        addSubview(button);
        auto mark = std::make_shared<kit::ImageView>(kit::Image::named("common_red_point"));
        // Each dot is 6 by 6 at y 2, flush with its half's right edge: x 74 for the left dot and
        // 154 for the right.
        mark->setFrame({i * half + half - 6, 2, 6, 6});
        mark->setHidden(true);
        addSubview(mark);
        (i == 0 ? leftBtn_ : rightBtn_) = button;
        (i == 0 ? leftMark_ : rightMark_) = mark;
    }
    // The constructor calls awakeFromNib itself, which is what selects the left button at the
    // start.
    awakeFromNib();
}

std::shared_ptr<MVTitleView> MVTitleView::titleView() { return std::make_shared<MVTitleView>(); }

void MVTitleView::awakeFromNib() {
    if (auto b = leftBtn()) b->setSelected(true);
    if (auto b = rightBtn()) b->setSelected(false);
    setBackgroundColor(kit::Color::clear());
}

void MVTitleView::setLeftTitle(const std::string& title) {
    leftTitle_ = title;
    // Only the normal-state title is set.
    if (auto b = leftBtn()) b->setTitle(title, kit::ControlStateNormal);
}

void MVTitleView::setRightTitle(const std::string& title) {
    rightTitle_ = title;
    if (auto b = rightBtn()) b->setTitle(title, kit::ControlStateNormal);
}

void MVTitleView::setNormalColor(kit::Color color) {
    normalColor_ = color;
    // Both buttons that still exist get the colour, and the stored value is kept in any case.
    for (auto b : {leftBtn(), rightBtn()})
        if (b) b->setTitleColor(color, kit::ControlStateNormal);
}

void MVTitleView::setSelecteColor(kit::Color color) {
    selecteColor_ = color;
    for (auto b : {leftBtn(), rightBtn()})
        if (b) {
            b->setTitleColor(color, kit::ControlStateSelected);
            b->setTitleColor(color, kit::ControlStateSelected | kit::ControlStateHighlighted);
        }
}

void MVTitleView::setShowLeftMark(bool show) {
    showLeftMark_ = show;
    if (auto m = leftMark()) m->setHidden(!show);
}

void MVTitleView::setShowRightMark(bool show) {
    showRightMark_ = show;
    if (auto m = rightMark()) m->setHidden(!show);
}

// Selection follows the tag. A button with any other tag changes no selection but still reaches
// the delegate.
void MVTitleView::switchBtnClick(kit::Button& button) {
    auto left = leftBtn(), right = rightBtn();
    if (button.tag() == kLeftTag) {
        if (left) left->setSelected(true);
        if (right) right->setSelected(false);
    } else if (button.tag() == kRightTag) {
        if (left) left->setSelected(false);
        if (right) right->setSelected(true);
    }
    // The delegate hears of every tap, including a tap on the button already selected, after the
    // selection has changed.
    if (auto d = delegate()) d->switchBtnDidClick(button.tag());
}
