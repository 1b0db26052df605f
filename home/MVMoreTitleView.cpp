/*
 * Builds the header cell's icon, title and description once in the constructor and positions them
 * in layoutSubviews, which reads them back through weak references. The icon, title and text go
 * into the content view, while the divider goes onto the cell itself.
 */
#include "home/MVMoreTitleView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/ui/AttributedString.h"

namespace {
constexpr double kDescriptionLineSpacing = 6;
}

MVMoreTitleView::MVMoreTitleView() : kit::TableViewCell(kit::TableViewCellStyle::Default, "moreTitleView") {
    setBackgroundColor(Palette::screenGray());
    contentView()->setBackgroundColor(Palette::screenGray());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);

    auto icon = std::make_shared<kit::ImageView>(kit::Image::named("common_logo"));
    // The radius scales with screen width from 10 points at 320 wide: on a 375-point screen it is
    // about 11.7.
    icon->setCornerRadius(10 * scaleScreenWidth() / 320);
    icon->setClipsToBounds(true);
    auto title = std::make_shared<kit::Label>();
    title->setText(kTitle);
    title->setFont(Fonts::grid(32));
    title->setTextColor(Palette::rowText());
    title->setTextAlignment(kit::TextAlignment::Center);
    auto describe = std::make_shared<kit::Label>();
    describe->setNumberOfLines(0);
    describe->setTextAlignment(kit::TextAlignment::Center);
    kit::AttributedString text(kDescription, Fonts::grid(26), Palette::hint());
    text.setParagraphStyle({.lineSpacing = kDescriptionLineSpacing, .alignment = kit::TextAlignment::Center});
    describe->setAttributedText(text);
    auto line = std::make_shared<kit::View>();
    line->setBackgroundColor(Palette::rowDivider());
    for (const std::shared_ptr<kit::View>& v : std::initializer_list<std::shared_ptr<kit::View>>{icon, title, describe})
        contentView()->addSubview(v);
    addSubview(line);
    // Held only as weak pointers, so each accessor may return null, and layoutSubviews skips any
    // view that is gone.
    iconView_ = icon;
    titleLabel_ = title;
    describeLabel_ = describe;
    deviderLine_ = line;
}

std::shared_ptr<MVMoreTitleView> MVMoreTitleView::moreTitleView() { return std::make_shared<MVMoreTitleView>(); }

void MVMoreTitleView::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    const double W = scaleScreenWidth();
    if (auto icon = iconView()) {
        // Centred across, 77 units down.
        const kit::Rect r = scaleFrame6({0, 77, 120, 120});
        icon->setFrame({(W - r.width()) / 2, r.minY(), r.width(), r.height()});
    }
    if (auto title = titleLabel()) setScaleFrame(title, {0, 96, 320, 17});
    if (auto describe = describeLabel()) setScaleFrame(describe, {25, 125, 270, 98});
    // A half-point line along the bottom edge, spanning the full screen width rather than the
    // content view.
    if (auto line = deviderLine()) line->setFrame({0, bounds().height() - 0.5, W, 0.5});
}
