/*
 * Builds kLevels level cells once in the constructor, placed in two columns with two divider
 * lines. setHandicapArray then hands entry i to cell i, and setTextColor passes one colour to
 * every cell.
 */
#include "trading/MVHandicapView.h"

#include "app/Palette.h"
#include "app/UIViewExtension.h"

MVHandicapView::MVHandicapView(kit::Rect frame) : kit::View(frame), textColor_(Palette::lightText()) {
    setBackgroundColor(kit::Color::clear());
    for (int i = 0; i < kLevels; ++i) {
        // The index splits into column i/5 and row i%5; i = 7 gives column 1, row 2, at 174, 61
        // before scaling.
        const int column = i / 5;
        const int row = i % 5;
        auto cell = std::make_shared<MVHandicapCell>(scaleFrame({24.0 + 150 * column, 15.0 + 23 * row, 136, 23}));
        cell->setTag(kFirstTag + i);
        cells_.push_back(cell);
        addSubview(cell);
    }
    auto vertical = std::make_shared<kit::View>(scaleFrame({160, 15, 0.5, 104}));
    auto horizontal = std::make_shared<kit::View>(scaleFrame({0, 134, 320, 0.5}));
    for (const auto& line : {vertical, horizontal}) {
        line->setBackgroundColor(Palette::bookLine());
        addSubview(line);
    }
}

void MVHandicapView::setHandicapArray(std::vector<MVHandicapModel> levels) {
    handicapArray_ = std::move(levels);
    // An empty array leaves the cells showing the previous levels.
    if (handicapArray_.empty()) return;
    for (int i = 0; i < kLevels; ++i) {
        const auto index = static_cast<std::size_t>(i);
        cells_[index]->setHandicap(index < handicapArray_.size() ? handicapArray_[index] : MVHandicapModel{});
    }
}

void MVHandicapView::setTextColor(kit::Color color) {
    textColor_ = color;
    for (const auto& c : cells_) c->setTextColor(color);
}

std::shared_ptr<MVHandicapCell> MVHandicapView::cell(int index) const {
    // An index outside 0 to 9 gives nullptr.
    return index >= 0 && index < kLevels ? cells_[static_cast<std::size_t>(index)] : nullptr;
}
