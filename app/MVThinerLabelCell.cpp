#include "app/MVThinerLabelCell.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

MVThinerLabelCell::MVThinerLabelCell(kit::TableViewCellStyle style, std::string reuseIdentifier)
    : kit::TableViewCell(style, std::move(reuseIdentifier)) {
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    kit::Font font = kit::Font::named("HiraKakuProN-W3", 15);
    kit::Color color = ZTColor_hexValue::colorWithHexString("e7e7e7");
    leftLabel_ = std::make_shared<kit::Label>();
    setScaleFrame(*leftLabel_, {25, 0, 150, 32});
    rightLabel_ = std::make_shared<kit::Label>();
    setScaleFrame(*rightLabel_, {160, 0, 135, 32});
    rightLabel_->setTextAlignment(kit::TextAlignment::Right);
    for (auto* l : {leftLabel_.get(), rightLabel_.get()}) {
        l->setTextColor(color);
        l->setFont(font);
    }
    contentView()->addSubview(leftLabel_);
    contentView()->addSubview(rightLabel_);
}
