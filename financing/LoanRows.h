#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/MVIconCell.h"
#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/TableView.h"
#include "kit/ui/View.h"

// Pieces of the dark loan screens (renewal, repayment detail).
namespace LoanRows {

// The grouped dark table over the whole of `into`, clear of `bottomInset` at its foot.
std::shared_ptr<kit::TableView> table(kit::View& into, double bottomInset);

// A row of the dark loan tables: white title, gray detail, black ground;
// `tall` makes it an MVLeverCell (a row with a note under its title line).
struct Row {
    const char* title;
    const char* image;  // null: none
    int cellType;
    bool tall = false;
};
std::shared_ptr<MVIconCell> cell(const std::string& reuseIdentifier, const Row& row);

// A tall row's note under its title line: a black band with a hairline and an
// arrow above it, the text in gold.
void addNote(MVIconCell& cell, const std::string& text);

// A footer band of the given height (small grid) with a hairline along its foot.
std::shared_ptr<kit::View> band(double height, kit::Color ground, kit::Color line);

// The agreement line under a confirmation: the tick (selected while agreed)
// and the link to the agreement. The tick and the link run the given actions.
struct Agreement {
    std::shared_ptr<kit::View> view;
    std::shared_ptr<kit::Button> tick;
    std::shared_ptr<kit::Button> link;
};
Agreement agreement(std::function<void()> onTick, std::function<void()> onLink);

}  // namespace LoanRows
