/*
 * Shows one message in full: the constructor builds an icon view and three labels and styles them,
 * and setMessageModel fills them, measures the content text and asks for layout. The measured
 * height is stored in grid units, so layoutSubviews can size the content label on the same
 * 1334-unit-tall design grid as the fixed frames.
 */
#include "home/MVMessageDetailView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/TextLayout.h"

namespace {
constexpr double kContentLineSpacing = 10;
constexpr double kContentWidthUnits = 630;
}  // namespace

MVMessageDetailView::MVMessageDetailView() {
    iconView_ = std::make_shared<kit::ImageView>(kit::Image::named(kDefaultIcon));
    titleLabel_ = std::make_shared<kit::Label>();
    timeLabel_ = std::make_shared<kit::Label>();
    contentLabel_ = std::make_shared<kit::Label>();
    for (const std::shared_ptr<kit::View>& v :
         std::initializer_list<std::shared_ptr<kit::View>>{iconView_, titleLabel_, timeLabel_, contentLabel_})
        addSubview(v);
    // Runs only after the subviews exist, because it dereferences each label; it sets fonts and
    // colours, not text.
    awakeFromNib();
}

std::shared_ptr<MVMessageDetailView> MVMessageDetailView::messageDetailView() {
    return std::make_shared<MVMessageDetailView>();
}

void MVMessageDetailView::awakeFromNib() {
    setBackgroundColor(kit::Color::clear());
    titleLabel_->setFont(Fonts::grid(36));
    titleLabel_->setTextColor(Palette::messageText());
    timeLabel_->setFont(Fonts::grid(26));
    timeLabel_->setTextColor(Palette::hint());
    contentLabel_->setFont(Fonts::grid(26));
    contentLabel_->setTextColor(Palette::messageText());
    // Zero lines lets the label wrap to as many lines as the text needs; the frame height comes
    // from contentHeight_.
    contentLabel_->setNumberOfLines(0);
}

// Types 1, 7 and 8 share one image; any value outside 1 to 9 gives an empty name.
std::string MVMessageDetailView::iconNameForType(long long type) {
    switch (type) {
        case 1:
        case 7:
        case 8: return "msg_b_1";
        case 2: return "msg_b_7";
        case 3: return "msg_b_6";
        case 4: return "msg_b_5";
        case 5: return "msg_b_3";
        case 6: return "msg_b_4";
        case 9: return "msg_b_2";
        default: return "";
    }
}

// An empty icon name leaves iconView_ and iconName_ as they were, so a model of unknown type shown
// after another keeps the earlier icon.
void MVMessageDetailView::setMessageModel(const MVMessageModel& model) {
    messageModel_ = model;
    titleLabel_->setText(model.title);
    timeLabel_->setText(Service::whetherAnEmptyString(model.sendDate) ? std::string()
                                                                       : Service::formatDateStamp(model.sendDate));
    // Must follow the assignment above, since settings reads messageModel_.content; setNeedsLayout
    // comes last so the next layout uses the new contentHeight_.
    settings();
    if (const std::string name = iconNameForType(kit::integerValue(model.type)); !name.empty()) {
        iconName_ = name;
        iconView_->setImage(kit::Image::named(name));
    }
    setNeedsLayout();
}

// The text with its line spacing, measured at the text's width; no text
// measures nothing.
void MVMessageDetailView::settings() {
    kit::AttributedString text(messageModel_.content);
    text.setFont(Fonts::grid(26));
    text.setColor(Palette::messageText());
    text.setParagraphStyle({.lineSpacing = kContentLineSpacing, .lineBreakMode = kit::LineBreakMode::WordWrap});
    contentLabel_->setAttributedText(text);
    if (messageModel_.content.empty()) {
        contentHeight_ = 0;
        return;
    }
    kit::TextStyle style{.font = Fonts::grid(26), .lineBreakMode = kit::LineBreakMode::WordWrap, .numberOfLines = 0};
    const double measured = kit::TextLayout::measure(text, style, {scaleWidth6(kContentWidthUnits), 0}).height;
    // Converts the measured points back to units of the 1334-unit-tall grid: on a 667-point screen
    // the factor is 0.5, so 100 points of text become 200 units.
    contentHeight_ = measured / (scaleScreenHeight() / 1334);
}

void MVMessageDetailView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame6(iconView_, {60, 50, 90, 90});
    setScaleFrame6(titleLabel_, {190, 50, 544, 42});
    setScaleFrame6(timeLabel_, {190, 108, 544, 30});
    // Only this height varies between messages; every other frame is a fixed grid value.
    setScaleFrame6(contentLabel_, {60, 180, kContentWidthUnits, contentHeight_});
}
