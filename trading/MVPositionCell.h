/*
 * Declares the table row for one held stock on the trading screen. The screen gets each row
 * through cellWithTableView and then hands it that row's stock through setFryPageStocksModel. The
 * labels are exposed through accessors so their contents can be read from outside the cell. The
 * row's own titles and the suspension text are kept as class constants.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "trading/MVFryPageStocksModel.h"

// One position on the trading screen: the stock, the shares held, the
// profit ratio (or the suspension mark) and the accumulated profit, coloured
// by profit or loss.
class MVPositionCell : public kit::TableViewCell {
public:
    // The reuse key for position rows. MVRealTradingController never constructs a row itself; it
    // always goes through cellWithTableView.
    static constexpr const char* kReuseIdentifier = "positionCell";
    // Texts of the row's own.
    static constexpr const char* kHoldTitle = "持仓(股)";
    static constexpr const char* kProfitTitle = "盈亏比例";
    static constexpr const char* kEarningsTitle = "盈亏金额";
    static constexpr const char* kStopText = "停牌";

    MVPositionCell();

    // Called by the trading screen once for every row it shows. The returned cell is then given
    // that row's stock.
    static std::shared_ptr<MVPositionCell> cellWithTableView(kit::TableView& tableView);

    const MVFryPageStocksModel& fryPageStocksModel() const { return fryPageStocksModel_; }
    // The trading screen calls this on every cellForRowAtIndexPath, so a reused cell is
    // overwritten with the current row's stock each time.
    void setFryPageStocksModel(const MVFryPageStocksModel& model);

    const std::shared_ptr<kit::Label>& stockNameLabel() const { return stockNameLabel_; }
    const std::shared_ptr<kit::Label>& stockCodeLabel() const { return stockCodeLabel_; }
    const std::shared_ptr<kit::Label>& holdLabel() const { return holdLabel_; }
    const std::shared_ptr<kit::Label>& holdTitle() const { return holdTitle_; }
    const std::shared_ptr<kit::Label>& profitLabel() const { return profitLabel_; }
    const std::shared_ptr<kit::Label>& profitTitle() const { return profitTitle_; }
    const std::shared_ptr<kit::Label>& earningsLabel() const { return earningsLabel_; }
    const std::shared_ptr<kit::Label>& earningsTitle() const { return earningsTitle_; }
    const std::shared_ptr<kit::Label>& stopLabel() const { return stopLabel_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVPositionCell)

private:
    // Held by value, so the cell keeps its own copy of the stock even after the screen replaces
    // its position list on the next page load.
    MVFryPageStocksModel fryPageStocksModel_;
    std::shared_ptr<kit::Label> stockNameLabel_;
    std::shared_ptr<kit::Label> stockCodeLabel_;
    std::shared_ptr<kit::Label> holdLabel_;
    std::shared_ptr<kit::Label> holdTitle_;
    std::shared_ptr<kit::Label> profitLabel_;
    std::shared_ptr<kit::Label> profitTitle_;
    std::shared_ptr<kit::Label> earningsLabel_;
    std::shared_ptr<kit::Label> earningsTitle_;
    std::shared_ptr<kit::Label> stopLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
