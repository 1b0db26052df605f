/*
 * Builds a clear, unselectable row of two labels that share one font and colour, a left label and
 * a right-aligned label, both placed once in the constructor with no layout override.
 */
#include "app/MVThinerLabelCell.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVThinerLabelCell::MVThinerLabelCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    // The font size is a plain 15, not scaled like the other rows.
    kit::Font font = kit::Font::named("HiraKakuProN-W3", 15);
    kit::Color color = Palette::lightText();
    leftLabel_ = std::make_shared<kit::Label>();
    setScaleFrame(*leftLabel_, {25, 0, 150, 32});
    rightLabel_ = std::make_shared<kit::Label>();
    // The right label spans 160 to 295 on the grid and aligns its text to that end.
    setScaleFrame(*rightLabel_, {160, 0, 135, 32});
    rightLabel_->setTextAlignment(kit::TextAlignment::Right);
    // Both labels get the same colour and font through raw pointers, while the members keep
    // ownership.
    for (auto* l : {leftLabel_.get(), rightLabel_.get()}) {
        l->setTextColor(color);
        l->setFont(font);
    }
    contentView()->addSubview(leftLabel_);
    contentView()->addSubview(rightLabel_);
}
