/*
 * Builds the left menu's row: the subviews are created in the constructor and framed on the large
 * grid on each layout. cellWithTableView prefers a dequeued row, and setHighlighted swaps the
 * content view's background while a finger presses.
 */
#include "app/MVLeftMenuCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

// Passes kReuseIdentifier, so rows made here are the same ones cellWithTableView can later
// dequeue.
MVLeftMenuCell::MVLeftMenuCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    iconView_ = std::make_shared<kit::ImageView>();
    iconView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    topLabel_ = std::make_shared<kit::Label>();
    topLabel_->setTextColor(kit::Color::white());
    bottomLabel_ = std::make_shared<kit::Label>();
    bottomLabel_->setTextColor(Palette::menuSubtitle());
    contentView()->addSubview(iconView_);
    contentView()->addSubview(topLabel_);
    contentView()->addSubview(bottomLabel_);
    contentView()->setBackgroundColor(Palette::barTint());
}

std::shared_ptr<MVLeftMenuCell> MVLeftMenuCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVLeftMenuCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVLeftMenuCell>();
}

// Rows never show a selection, but the finger's press shows.
void MVLeftMenuCell::setHighlighted(bool highlighted, bool animated) {
    kit::TableViewCell::setHighlighted(highlighted, animated);
    // Reads isHighlighted after the base call, so the state the base class settled on decides the
    // color.
    contentView()->setBackgroundColor(isHighlighted() ? Palette::menuHighlight() : Palette::barTint());
}

void MVLeftMenuCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    // The 125-unit icon fits within the 192-unit row height that the menu controller sets, and the
    // two labels stack at y 39 and 85.
    setScaleFrame6(iconView_, {56, 7, 125, 125});
    setScaleFrame6(topLabel_, {209, 39, 302, 42});
    setScaleFrame6(bottomLabel_, {209, 85, 302, 32});
}
