#pragma once
#include <memory>

#include "financing/MVSafeMoneySupplementAssetModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// A suspended stock whose value must be covered: its name over its code, the
// shares held and the price. The label named for the price carries the share
// count and the one named for the count carries the price.
class MVStockStatusCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "stockStatusCell";

    MVStockStatusCell();
    // A recycled row of the table, or a new one.
    static std::shared_ptr<MVStockStatusCell> cellWithTableView(kit::TableView& tableView);

    // YES: the hairline at the foot runs the full width (the last stock row).
    bool showCompleteLine() const { return showCompleteLine_; }
    void setShowCompleteLine(bool show);
    const MVSafeMoneySupplementAssetModel& safeMoneySupplementAssetModel() const { return model_; }
    // A recycled row shows nothing of the stock it showed before.
    void setSafeMoneySupplementAssetModel(const MVSafeMoneySupplementAssetModel& model);

    const std::shared_ptr<kit::Label>& stockNameLabel() const { return stockNameLabel_; }
    const std::shared_ptr<kit::Label>& stockNameTitle() const { return stockNameTitle_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<kit::Label>& priceTitle() const { return priceTitle_; }
    const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<kit::Label>& countTitle() const { return countTitle_; }
    const std::shared_ptr<kit::Button>& withdrawalsBtn() const { return withdrawalsBtn_; }
    const std::shared_ptr<kit::View>& bottomLine() const { return bottomLine_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVStockStatusCell)

private:
    bool showCompleteLine_ = false;
    MVSafeMoneySupplementAssetModel model_;
    std::shared_ptr<kit::Label> stockNameLabel_, stockNameTitle_, priceLabel_, priceTitle_, countLabel_, countTitle_;
    std::shared_ptr<kit::Button> withdrawalsBtn_;
    std::shared_ptr<kit::View> bottomLine_;
};
