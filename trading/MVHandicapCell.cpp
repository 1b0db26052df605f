#include "trading/MVHandicapCell.h"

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
    countBtn_->setTitle(handicap.volume);
    const std::size_t length = kit::utf8Length(handicap.volume);
    if (length == 6) countBtn_->setTitleFont(Fonts::grid(24));
    else if (length == 7) countBtn_->setTitleFont(Fonts::grid(22));
    else countBtn_->setTitleFont(Fonts::grid(28));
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
