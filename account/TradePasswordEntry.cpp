/*
 * Builds the trade-password entry into a screen's view: a centred tip label, a white button row
 * holding the PasswordBoxes boxes and hidden field, a background tap and a text-change
 * observation. Edits flow from the field's notification through boxes_.fill() to the changed
 * callback.
 */
#include "account/TradePasswordEntry.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

namespace {
constexpr double kBox = 110;
}

TradePasswordEntry::TradePasswordEntry(kit::View& view, const std::string& tip,
                                       std::function<void(const std::string&)> changed,
                                       std::function<void()> backgroundTapped) {
    tipLabel_ = std::make_shared<kit::Label>();
    tipLabel_->setText(tip);
    tipLabel_->setFont(Fonts::grid(28));
    tipLabel_->setTextColor(Palette::bodyText());
    tipLabel_->setTextAlignment(kit::TextAlignment::Center);
    setScaleFrame6(tipLabel_, {0, 60, 750, 40});
    view.addSubview(tipLabel_);

    boxRow_ = kit::Button::make();
    boxRow_->setBackgroundColor(kit::Color::white());
    boxRow_->setAccessibilityIdentifier("passwordBoxes");
    // The row is kLength boxes wide at kBox units each on the large grid, and box i sits at i·kBox
    // within it; e.g. box 2 starts at 220.
    setScaleFrame6(boxRow_, {45, 140, PasswordBoxes::kLength * kBox, kBox});
    for (std::size_t i = 0; i < PasswordBoxes::kLength; ++i) {
        const auto& box = boxes_.addBox(*boxRow_, {static_cast<double>(i) * kBox, 0, kBox, kBox});
        box->setBorderWidth(0.5);
        box->setBorderColor(Palette::boxSeparator());
    }
    // The row and the background are the screen's own views.
    boxRow_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { showKeyboard(); });
    boxRow_->addSubview(boxes_.field());
    view.addSubview(boxRow_);

    backgroundTap_ = std::make_shared<kit::TapGestureRecognizer>(
        [tapped = std::move(backgroundTapped)](kit::GestureRecognizer& g) {
            if (g.state() == kit::kGestureRecognized) tapped();
        });
    view.addGestureRecognizer(backgroundTap_);

    // The observation watches only the boxes' own field and captures this, so it is kept as a
    // member and ends with the entry.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   static_cast<const kit::View*>(boxes_.field().get()),
                                   [this, changed = std::move(changed)](const kit::Notification&) {
                                       changed(boxes_.fill());
                                   });
}

bool TradePasswordEntry::keepOnlyComplete() {
    boxes_.fill();
    // fill runs first so the count matches the current field text; e.g. four digits give 4, which
    // is not kLength, so the boxes are cleared and false is returned.
    if (static_cast<std::size_t>(boxes_.selectedCount()) == PasswordBoxes::kLength) return true;
    boxes_.clear();
    return false;
}
