/*
 * Builds the shared parts of the account-completion forms: rows whose icon is held to a fixed
 * size, text fields placed on a row's content, the next button and its footer, a background tap
 * that hides the keyboard, and a validator that stops at the first failure. Each builder returns a
 * shared pointer that the calling screen keeps or adds to its views.
 */
#include "account/StepForm.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

namespace {

// A Value1 icon row that, after the base layout, shrinks an oversized icon to a square of
// scaleWidth6(50), centred vertically and keeping its x position.
class FieldRow : public MVIconCell {
public:
    using MVIconCell::MVIconCell;
    void layoutSubviews() override {
        MVIconCell::layoutSubviews();
        const auto& icon = imageView();
        const double side = scaleWidth6(50);
        const kit::Rect f = icon->frame();
        // An icon already within the square in both directions keeps the base layout; e.g. a 40×40
        // icon is untouched, while a 60×40 one is fitted into the square and centred.
        if (f.width() <= side && f.height() <= side) return;
        icon->setContentMode(kit::ContentMode::ScaleAspectFit);
        icon->setFrame({f.minX(), (bounds().height() - side) / 2, side, side});
    }
};

}  // namespace

namespace StepForm {

void paintOnAppear(MVBaseTableViewController& screen) {
    // The options are copied, changed and set back, so the screen's other options stay as they
    // were.
    ScreenOptions options = screen.screenOptions();
    options.backgroundOnAppear = Palette::tableGray();
    screen.setScreenOptions(std::move(options));
}

std::shared_ptr<MVIconCell> iconRow(const RowLook& look) {
    auto row = std::make_shared<FieldRow>(kit::TableViewCellStyle::Value1);
    row->setBackgroundColor(look.ground);
    row->setDeviderLineColor(look.divider);
    row->textLabel()->setTextColor(look.text);
    row->detailTextLabel()->setTextColor(look.text);
    row->setCellType(look.cellType);
    row->imageView()->setImage(kit::Image::named(look.icon));
    row->textLabel()->setText(look.title);
    return row;
}

std::shared_ptr<MVTextField> addField(MVIconCell& row, const FieldLook& look) {
    // The frame is on the small grid, so scaleFrame converts it; the placeholder takes the same
    // colour as the text.
    auto field = std::make_shared<MVTextField>(scaleFrame(look.frame));
    field->setKeyboardType(look.keyboard);
    field->setFont(kit::Font::named("HiraKakuProN-W3", 15));
    if (look.rightAligned) field->setTextAlignment(kit::TextAlignment::Right);
    field->setTextColor(look.text);
    field->setPlaceholder(look.placeholder);
    field->setPlaceholderColor(look.text);
    field->setAccessibilityIdentifier(look.identifier);
    row.contentView()->addSubview(field);
    return field;
}

std::shared_ptr<MVYellowBtn> nextButton(const std::string& title, std::function<void()> action) {
    auto button = std::make_shared<MVYellowBtn>(scaleFrame6({30, 52, 690, 102}));
    button->setCornerRadius(scaleHeight6(10));
    button->setTitle(title);
    button->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    button->setAccessibilityIdentifier("nextStep");
    // The form owns its button.
    button->addAction(kit::ControlEventTouchUpInside, [action = std::move(action)](kit::Control&) { action(); });
    return button;
}

std::shared_ptr<kit::View> footerWith(kit::Rect frame, const std::shared_ptr<MVYellowBtn>& button) {
    auto footer = std::make_shared<kit::View>(frame);
    footer->addSubview(button);
    return footer;
}

void hideKeyboard(kit::View& view) {
    view.endEditing(true);
    Service::hideAlertView();
}

std::shared_ptr<kit::TapGestureRecognizer> onBackgroundTap(kit::TableView& table, std::function<void()> action) {
    auto tap = std::make_shared<kit::TapGestureRecognizer>([action = std::move(action)](kit::GestureRecognizer& g) {
        if (g.state() == kit::kGestureRecognized) action();
    });
    table.addGestureRecognizer(tap);
    return tap;
}

bool passes(std::initializer_list<std::pair<bool, const char*>> checks) {
    // Checks run in the order given and stop at the first failed one, so only one message shows;
    // e.g. {{false,"a"},{true,"b"},{true,"c"}} shows b and returns false.
    for (const auto& [failed, message] : checks) {
        if (failed) {
            Service::showErrorWithMsg(message);
            return false;
        }
    }
    return true;
}

}  // namespace StepForm
