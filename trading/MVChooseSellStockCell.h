/*
 * Declares the holdings-list row: a copy of one holding and the labels it is shown in, with an
 * accessor for each label. setHoldingModel is the one way to fill the row; the constructor only
 * builds and styles the empty labels.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "trading/MVFryPageStocksModel.h"

// One holding to sell: name over code, cost over current price, holding over
// available shares, profit over its percentage, the last two coloured by the
// profit.
class MVChooseSellStockCell : public kit::TableViewCell {
public:
    // The same identifier names the cell when it is built and when it is dequeued.
    static constexpr const char* kReuseIdentifier = "chooseSellStockCell";

    MVChooseSellStockCell();
    // Returns a reused cell from the table when one is queued, otherwise a new one; either way the
    // caller must still set the holding.
    static std::shared_ptr<MVChooseSellStockCell> cellWithTableView(kit::TableView& tableView);

    const MVFryPageStocksModel& holdingModel() const { return holdingModel_; }
    // Keeps a copy of the holding and rewrites all eight labels from it.
    void setHoldingModel(const MVFryPageStocksModel& model);

    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }
    const std::shared_ptr<kit::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<kit::Label>& codeLabel() const { return codeLabel_; }
    const std::shared_ptr<kit::Label>& basePriceLabel() const { return basePriceLabel_; }
    const std::shared_ptr<kit::Label>& nowProceLabel() const { return nowProceLabel_; }
    const std::shared_ptr<kit::Label>& holdingLabel() const { return holdingLabel_; }
    const std::shared_ptr<kit::Label>& useLabel() const { return useLabel_; }
    const std::shared_ptr<kit::Label>& changeLabel() const { return changeLabel_; }
    const std::shared_ptr<kit::Label>& changePercentLabel() const { return changePercentLabel_; }

    // Calls the base version first, then recolours the content view.
    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVChooseSellStockCell)

private:
    // The holding last shown, kept as a copy.
    MVFryPageStocksModel holdingModel_;
    std::shared_ptr<kit::View> deviderLine_;
    std::shared_ptr<kit::Label> nameLabel_;
    std::shared_ptr<kit::Label> codeLabel_;
    std::shared_ptr<kit::Label> basePriceLabel_;
    std::shared_ptr<kit::Label> nowProceLabel_;
    std::shared_ptr<kit::Label> holdingLabel_;
    std::shared_ptr<kit::Label> useLabel_;
    std::shared_ptr<kit::Label> changeLabel_;
    std::shared_ptr<kit::Label> changePercentLabel_;
};
