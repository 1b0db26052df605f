#pragma once
#include <memory>
#include <string>

#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// A row of today's orders or deals: four columns, each a value over its
// title, on black that turns dark grey under the finger, and a divider.
class TodayRowCell : public kit::TableViewCell {
public:
    // The row's height on the tall design grid.
    static double rowHeight();

    const std::shared_ptr<kit::Label>& stockNameLabel() const { return stockNameLabel_; }
    const std::shared_ptr<kit::Label>& stockNameTitle() const { return stockNameTitle_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<kit::Label>& priceTitle() const { return priceTitle_; }
    const std::shared_ptr<kit::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<kit::Label>& countTitle() const { return countTitle_; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<kit::Label>& statusTitle() const { return statusTitle_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

protected:
    TodayRowCell(const char* reuseIdentifier, const char* priceTitle, const char* countTitle,
                 const char* statusTitle);

    // Empties the four values and the buy-or-sell mark, so a reused row
    // keeps nothing of the record it showed before.
    void clearValues();
    // "买入" in red for type 1, otherwise "卖出" in green, under the name.
    void setTradeType(const std::string& type);

private:
    std::shared_ptr<kit::Label> stockNameLabel_;
    std::shared_ptr<kit::Label> stockNameTitle_;
    std::shared_ptr<kit::Label> priceLabel_;
    std::shared_ptr<kit::Label> priceTitle_;
    std::shared_ptr<kit::Label> countLabel_;
    std::shared_ptr<kit::Label> countTitle_;
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::Label> statusTitle_;
    std::shared_ptr<kit::View> deviderLine_;
};
