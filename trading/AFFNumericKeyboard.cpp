/*
 * Builds a four-by-three keypad of buttons tagged 1 to 12 in row order, with divider lines between
 * them, and forwards each tap to the delegate as a digit, a backspace or a keyboard switch. Widths
 * are scaled from a 750-unit screen: side columns take 245 units, the middle 258, and 1-point
 * lines separate them. The tag drives everything else: which label or arrow a key shows, its
 * colours, what clickButton reports and how key finds it. Nothing is typed into a field here; the
 * delegate does all editing.
 */
#include "trading/AFFNumericKeyboard.h"

#include <optional>

#include "app/Palette.h"
#include "app/UIImageExtension.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/Screen.h"

namespace {

// One 750th of the screen width; on a 375-point screen it is 0.5, so side keys are 122.5 points
// wide and the middle key 129.
double unit() { return kit::Screen::size().width / 750.0; }
double sideWidth() { return 245 * unit(); }
double middleWidth() { return 258 * unit(); }

// A size of nullopt keeps the label's default font; only the switch key uses that.
std::shared_ptr<kit::Label> keyLabel(kit::Rect frame, std::string text, std::optional<double> size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setText(std::move(text));
    label->setTextColor(kit::Color::black());
    label->setTextAlignment(kit::TextAlignment::Center);
    if (size) label->setFont(kit::Font::system(*size));
    return label;
}

}  // namespace

AFFNumericKeyboard::AFFNumericKeyboard(kit::Rect frame) : kit::View(frame) {
    const double W = kit::Screen::size().width;
    // Bounds are forced to the screen width by kHeight whatever size the passed frame had.
    setBounds({0, 0, W, kHeight});
    // Letter hints for keys 2 to 9, read with tag minus 2; key 1 has none.
    arrLetter_ = {"ABC", "DEF", "GHI", "JKL", "MNO", "RST", "UVW", "XYZW"};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) addSubview(creatButtonWithX(row, column));
    const kit::Color line = Palette::keypadLine();
    // Vertical lines sit right after the first and second columns, in the 1-point gaps
    // creatButtonWithX leaves between keys.
    for (double x : {sideWidth(), sideWidth() + middleWidth() + 1}) {
        auto v = std::make_shared<kit::View>(kit::Rect(x, 0, 1, kHeight));
        v->setBackgroundColor(line);
        addSubview(v);
    }
    // Horizontal lines at each row boundary, one kKeyHeight apart.
    for (double y : {54.0, 108.0, 162.0}) {
        auto h = std::make_shared<kit::View>(kit::Rect(0, y, W, 1));
        h->setBackgroundColor(line);
        addSubview(h);
    }
}

std::shared_ptr<kit::Button> AFFNumericKeyboard::creatButtonWithX(int x, int y) {
    // Each column starts after the ones before it plus a 1-point gap each: column 2 starts at 245
    // plus 258 units plus 2 points.
    const double left = y == 0 ? 0 : y == 1 ? sideWidth() + 1 : sideWidth() + middleWidth() + 2;
    const double width = y == 1 ? middleWidth() : sideWidth();
    auto button = std::make_shared<kit::Button>(kit::Rect(left, kKeyHeight * x, width, kKeyHeight));
    // Row-major tag: row 3 gives 10 in column 0 (switch), 11 in column 1 (zero) and 12 in column 2
    // (backspace).
    const int tag = 3 * x + y + 1;
    button->setTag(tag);
    button->setAccessibilityIdentifier("key" + std::to_string(tag));
    // The keypad's own keys.
    button->addAction(kit::ControlEventTouchUpInside,
                      [this](kit::Control& c) { clickButton(static_cast<kit::Button&>(c)); });

    // Switch and backspace swap the light and grey colours, so they stand apart from the digit
    // keys and light up instead of darkening when pressed.
    const bool grey = tag == kSwitchTag || tag == kBackspaceTag;
    const kit::Color normal = grey ? Palette::keypadGrey() : Palette::keypadLight();
    const kit::Color pressed = grey ? Palette::keypadLight() : Palette::keypadGrey();
    button->setBackgroundImage(imageViewColor(normal, {width, kKeyHeight}), kit::ControlStateNormal);
    button->setBackgroundImage(imageViewColor(pressed, {width, kKeyHeight}), kit::ControlStateHighlighted);

    if (tag <= 9) {
        button->addSubview(keyLabel({0, 5, width, 28}, std::to_string(tag), 27));
        // Key 1 carries only its digit.
        if (tag >= 2) button->addSubview(keyLabel({0, 33, width, 16}, arrLetter_[tag - 2], 12));
    } else if (tag == kSwitchTag) {
        button->addSubview(keyLabel({0, 15, width, 28}, "ABC", std::nullopt));
    } else if (tag == kZeroTag) {
        button->addSubview(keyLabel({0, 15, width, 28}, "0", 27));
    } else {
        // Centred for a side-column width, which backspace always has.
        auto arrow = std::make_shared<kit::ImageView>(kit::Rect((sideWidth() - 22) / 2, 19, 22, 17));
        arrow->setImage(kit::Image::named("arrowInKeyboard"));
        button->addSubview(arrow);
    }
    // Labels and the arrow are kept from taking touches so a tap on them still reaches the button
    // and its action.
    for (const auto& sub : button->subviews())
        if (sub != button->titleLabel() && sub != button->imageView()) sub->setUserInteractionEnabled(false);
    return button;
}

void AFFNumericKeyboard::clickButton(const kit::Button& button) {
    // With no delegate set, or once it is gone, taps do nothing.
    auto d = delegate();
    if (!d) return;
    const int tag = button.tag();
    // Zero's key is tagged 11 and so is reported as 0; keys 1 to 9 report their tag.
    if (tag == kSwitchTag) d->changeKeyboardType();
    else if (tag == kBackspaceTag) d->numberKeyboardBackspace();
    else d->numberKeyboardInput(tag == kZeroTag ? 0 : tag);
}

std::shared_ptr<kit::Button> AFFNumericKeyboard::key(int tag) {
    // The first direct subview with the tag wins; null when none has it or it is not a button.
    for (const auto& sub : subviews())
        if (sub->tag() == tag) return std::dynamic_pointer_cast<kit::Button>(sub);
    return nullptr;
}
