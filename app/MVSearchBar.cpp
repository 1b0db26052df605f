/*
 * Sets up a white text field with a magnifier as its left view and a clear button, both always
 * visible, plus a thin divider subview that is placed at its bottom edge on every layout.
 */
#include "app/MVSearchBar.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/ImageView.h"

// The default constructor starts from an empty frame.
MVSearchBar::MVSearchBar() : MVSearchBar(kit::Rect{}) {}

MVSearchBar::MVSearchBar(kit::Rect frame) : kit::TextField(frame) {
    setContentVerticalAlignment(kit::ContentVerticalAlignment::Center);
    setBackgroundColor(kit::Color::white());
    auto image = kit::Image::named("searchbar_textfield_search_icon");
    auto icon = std::make_shared<kit::ImageView>(image);
    // The icon view is 10 wider than its image and centres it, leaving 5 on each side; for
    // example, a 16-wide image gets a 26-wide view.
    icon->setFrame({0, 0, image->size().width + 10, image->size().height});
    icon->setContentMode(kit::ContentMode::Center);
    setLeftView(icon);
    setLeftViewMode(kit::TextFieldViewMode::Always);
    setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(32)));
    setClearButtonMode(kit::TextFieldViewMode::Always);
    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(Palette::searchLine());
    addSubview(line);
    // Only a weak pointer is kept, because the field's subviews own the line.
    deviderLine_ = line;
}

std::shared_ptr<MVSearchBar> MVSearchBar::searchBar() { return std::make_shared<MVSearchBar>(); }

void MVSearchBar::layoutSubviews() {
    kit::TextField::layoutSubviews();
    // The line is placed again on each layout so it follows the current height. It is 0.5 high on
    // the last half point and takes the width of scaleScreenWidth(), not the field's width.
    if (auto line = deviderLine()) line->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}
