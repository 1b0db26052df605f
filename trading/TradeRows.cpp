/*
 * Builds the small pieces the trading rows share: labels, the figures font and the row content
 * colour.
 */
#include "trading/TradeRows.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

namespace TradeRows {

std::shared_ptr<kit::Label> addLabel(kit::View& parent, kit::Font font, kit::Color color, const char* text) {
    auto l = std::make_shared<kit::Label>();
    l->setFont(font);
    l->setTextColor(color);
    l->setText(text);
    parent.addSubview(l);
    return l;
}

// Sized by the width scale, so 30 units follows the screen's width on the 750-point grid.
kit::Font figures(double units) { return kit::Font::named("Helvetica", scaleWidth6(units)); }

kit::Color contentGround(bool highlighted) { return highlighted ? Palette::tradeGround() : Palette::tradeBlack(); }

}  // namespace TradeRows
