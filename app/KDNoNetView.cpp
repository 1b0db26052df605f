/*
 * Draws the no-network page: a centred message with two highlighted characters, a bordered reload
 * button that forwards presses to the delegate, and a crossed-out signal mark drawn directly in
 * draw(). The constructor builds the children but keeps only weak handles to them, so later uses
 * lock them first and skip them once gone. init() adds the full-screen frame and the colouring
 * that awakeFromNib applies.
 */
#include "app/KDNoNetView.h"

#include <algorithm>

#include "app/Palette.h"
#include "app/ZTColor_hexValue.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/GraphicsContext.h"
#include "kit/ui/Screen.h"

namespace {

kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }

constexpr double kIconSize = 64;
constexpr double kIconTop = 110;

}  // namespace

KDNoNetView::KDNoNetView() {
    setBackgroundColor(Palette::tableGray());
    auto label = std::make_shared<kit::Label>();
    label->setText(kMessage);
    label->setFont(kit::Font("HiraKakuProN-W3", 14));
    label->setTextColor(Palette::bodyText());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setNumberOfLines(0);
    addSubview(label);
    indexLabel_ = label;

    auto button = std::make_shared<kit::Button>();
    button->setTitle(kReloadTitle, kit::ControlStateNormal);
    button->setTitleFont(kit::Font("HiraKakuProN-W3", 15));
    button->setTitleColor(hex(kHighlightHex), kit::ControlStateNormal);
    button->setBorderColor(hex(kHighlightHex));
    button->setBorderWidth(1);
    button->setCornerRadius(4);
    button->setBackgroundColor(kit::Color::white());
    button->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { clickReloadDataBtn(); });
    addSubview(button);
    reloadButton_ = button;
}

std::shared_ptr<KDNoNetView> KDNoNetView::init() {
    auto view = std::make_shared<KDNoNetView>();
    view->awakeFromNib();
    return view;
}

void KDNoNetView::awakeFromNib() {
    setFrame(kit::Screen::bounds());
    auto label = indexLabel();
    if (!label) return;
    kit::AttributedString text(label->text());
    // A text of 14 units colours only position 13, and one of 13 or fewer colours nothing.
    const std::size_t length = text.length();
    // Only the part of 13-14 that the text holds.
    if (length > 13) text.setColor(hex(kHighlightHex), kit::TextRange{13, std::min<std::size_t>(2, length - 13)});
    label->setAttributedText(std::move(text));
}

void KDNoNetView::clickReloadDataBtn() {
    // With no delegate set, or one that is gone, a press does nothing.
    if (auto d = delegate()) d->reloadData(*this);
}

void KDNoNetView::layoutSubviews() {
    const double w = bounds().width();
    // The label starts at y 194, 20 in from each side and 40 high. The button, 120×36 and centred,
    // starts at y 250, leaving 16 between them.
    if (auto label = indexLabel()) label->setFrame(kit::Rect(20, kIconTop + kIconSize + 20, w - 40, 40));
    if (auto button = reloadButton()) button->setFrame(kit::Rect((w - 120) / 2, kIconTop + kIconSize + 76, 120, 36));
}

void KDNoNetView::draw(kit::GraphicsContext& ctx, kit::Rect) {
    // A plain signal mark with a stroke through it stands in for an icon.
    const double w = bounds().width();
    // The mark's centre is at y 142, the middle of the 64-high icon band that starts at 110.
    const kit::Point c{w / 2, kIconTop + kIconSize / 2};
    const kit::Color grey = Palette::noNetGlyph();
    const double pi = 3.14159265358979323846;
    // Three arcs of radius 10, 20 and 30 share a centre 14 below c and span −3π/4 to −π/4, the
    // quarter above that centre.
    for (int i = 1; i <= 3; ++i)
        ctx.strokeArc({c.x, c.y + 14}, 10.0 * i, -pi * 3 / 4, -pi / 4, true, grey, 3);
    // The 6×6 dot is centred on the arcs' shared centre, at c.y + 14.
    ctx.fillEllipse(kit::Rect(c.x - 3, c.y + 11, 6, 6), grey);
    // The stroke runs 48 across and 48 down through the mark, from (c.x−24, c.y−22) to (c.x+24,
    // c.y+26).
    ctx.drawLine({c.x - 24, c.y - 22}, {c.x + 24, c.y + 26}, Palette::noNetCross(), 3);
}
