#include "app/PasswordBoxes.h"

#include "app/Palette.h"
#include "app/PasswordBoxField.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"

PasswordBoxes::PasswordBoxes() : field_(std::make_shared<PasswordBoxField>(kit::Rect(0, 0, 0, 0))) {
    field_->setKeyboardType(kit::KeyboardType::NumberPad);
    // The number pad leaves the blanks of a spaced paste out before the
    // length is counted; seven digits are refused whole, never taken as six.
    field_->setMaxLength(kLength);
    field_->setSecureTextEntry(true);
    field_->setHidden(true);
}

const std::shared_ptr<kit::Button>& PasswordBoxes::addBox(kit::View& parent, kit::Rect frame6) {
    auto box = kit::Button::make();
    box->setTitle("●", kit::ControlStateSelected);
    box->setTitleColor(Palette::text(), kit::ControlStateSelected);
    box->setTitleFont(Fonts::passwordDot());
    box->setUserInteractionEnabled(false);
    setScaleFrame6(box, frame6);
    parent.addSubview(box);
    boxes_.push_back(std::move(box));
    return boxes_.back();
}

std::string PasswordBoxes::fill() {
    // A word still being composed is no digit: the boxes count what is committed.
    const std::string committed = field_->committedText();
    std::string cleaned = kit::clearSpaceAndWrap(committed);
    std::size_t count = kit::utf8Length(cleaned);
    if (count > kLength) {
        cleaned = kit::utf8Prefix(cleaned, kLength);
        count = kLength;
    }
    // Pasted blanks and line breaks never reach the owner; a composition is left to end.
    if (cleaned != committed && !field_->hasMarkedText()) field_->setText(cleaned);
    selectedCount_ = static_cast<long>(count);
    for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setSelected(i < count);
    return cleaned;
}

void PasswordBoxes::clear() {
    field_->setText({});
    fill();
}

void PasswordBoxes::seal() { static_cast<PasswordBoxField&>(*field_).seal(); }
