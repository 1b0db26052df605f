#pragma once
#include <memory>

#include "kit/ui/Font.h"
#include "kit/ui/Label.h"

// What the trading screens' rows are made of.
namespace TradeRows {

// A label in that font and colour, added to `parent`.
std::shared_ptr<kit::Label> addLabel(kit::View& parent, kit::Font font, kit::Color color, const char* text = "");
// The face of figures, at a size on the 750-point grid.
kit::Font figures(double units);
// A row's content ground: black, dark grey while touched.
kit::Color contentGround(bool highlighted);

}  // namespace TradeRows
