#pragma once
#include <memory>

#include "financing/MVLoansModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// The card of one current loan: the sum borrowed, the planned repayment day,
// the days left and the loan's state.
class MVStockCapitalCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "stockCapitalCell";

    MVStockCapitalCell();
    // A card from the table's pool, or a new one.
    static std::shared_ptr<MVStockCapitalCell> cellWithTableView(kit::TableView& tableView);

    const MVLoansModel& loansModel() const { return loansModel_; }
    // Every value is written afresh: a reused card never shows the last loan's.
    void setLoansModel(const MVLoansModel& model);

    const std::shared_ptr<kit::Label>& earningsLabel() const { return earningsLabel_; }
    const std::shared_ptr<kit::Label>& earningsTitle() const { return earningsTitle_; }
    const std::shared_ptr<kit::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<kit::Label>& dateTitle() const { return dateTitle_; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<kit::Label>& timeTitle() const { return timeTitle_; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVStockCapitalCell)

private:
    MVLoansModel loansModel_;
    std::shared_ptr<kit::Label> earningsLabel_;
    std::shared_ptr<kit::Label> earningsTitle_;
    std::shared_ptr<kit::Label> dateLabel_;
    std::shared_ptr<kit::Label> dateTitle_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> timeTitle_;
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
