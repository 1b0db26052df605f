#pragma once
#include <memory>
#include <string>

#include "kit/ui/Color.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

// What the wallet's rows and detail views are made of.
namespace WalletCells {

// A label with its first text and colour (its font is set where it is laid out).
std::shared_ptr<kit::Label> label(const std::string& text, kit::Color color,
                                  kit::TextAlignment alignment = kit::TextAlignment::Left);
// The same in the application's typeface at `points` on the small grid.
std::shared_ptr<kit::Label> label(const std::string& text, kit::Color color, kit::TextAlignment alignment,
                                  double points);

// A row the table has for reuse under `identifier`, or a new one.
template <class Cell>
std::shared_ptr<Cell> reusedOrNew(kit::TableView& table, const char* identifier) {
    if (auto cell = table.dequeueReusableCell<Cell>(identifier)) return cell;
    return std::make_shared<Cell>();
}

}  // namespace WalletCells
