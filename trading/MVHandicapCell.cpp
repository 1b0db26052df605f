#include "trading/MVHandicapCell.h"

#include <algorithm>

#include "app/Palette.h"
#include "app/UIButtonAmount.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Values.h"
#include "trading/OrderForm.h"

namespace {

std::shared_ptr<kit::Button> levelButton(double x) {
    auto b = std::make_shared<kit::Button>(scaleFrame({x, 0, 45.3, 23}));
    b->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    b->setTitleFont(Fonts::grid(28));
    b->setTitleColor(Palette::lightText());
    return b;
}

}  // namespace

MVHandicapCell::MVHandicapCell(kit::Rect frame) : kit::View(frame), textColor_(Palette::lightText()) {
    setBackgroundColor(kit::Color::clear());
    titleBtn_ = levelButton(0);
    priceBtn_ = levelButton(36);
    countBtn_ = levelButton(86);
    for (const auto& b : {titleBtn_, priceBtn_, countBtn_}) {
        // The cell's own buttons.
        b->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { selectContent(); });
        addSubview(b);
    }
}

void MVHandicapCell::setHandicap(const MVHandicapModel& handicap) {
    handicap_ = handicap;
    titleBtn_->setTitle(handicap.title);
    // A level without a price shows none rather than another level's.
    priceBtn_->setTitle(std::string());
    setAmount(*priceBtn_, handicap.price);
    fitPrice();
    countBtn_->setTitle(handicap.volume);
    const std::size_t length = kit::utf8Length(handicap.volume);
    if (length == 6) countBtn_->setTitleFont(Fonts::grid(24));
    else if (length == 7) countBtn_->setTitleFont(Fonts::grid(22));
    else countBtn_->setTitleFont(Fonts::grid(28));
}

// A price of four figures and more ("1,673.00") is wider than its column at
// the book's size: the figure shrinks until it fits, never cut.
void MVHandicapCell::fitPrice() {
    const kit::Font font = Fonts::grid(28);
    const std::string title = priceBtn_->titleLabel()->text();
    const double room = priceBtn_->bounds().width();
    kit::Font fitted = font;
    // Text does not narrow exactly in proportion to its size: step down until it fits.
    for (double width = fitted.widthOfText(title); width > room && fitted.size() > 1;
         width = fitted.widthOfText(title))
        fitted = fitted.withSize(std::max(1.0, std::min(fitted.size() - 0.25, fitted.size() * room / width)));
    priceBtn_->setTitleFont(fitted);
}

void MVHandicapCell::setTextColor(kit::Color color) {
    textColor_ = color;
    for (const auto& b : {titleBtn_, priceBtn_, countBtn_}) b->setTitleColor(color);
}

void MVHandicapCell::selectContent() {
    const std::string price = OrderForm::plainPrice(handicap_.price);
    if (price.empty()) return;
    kit::NotificationCenter::defaultCenter().post(kPriceSelectNotification, nullptr, {{"price", price}});
}
