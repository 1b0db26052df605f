#pragma once
#include <memory>

#include "financing/MVLoansModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// One finished loan in the history: the sum borrowed, the day it was lent,
// the planned repayment day and its state, in four columns.
class MVHistoryRecordsCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "historyRecordsCell";

    MVHistoryRecordsCell();
    // A row from the table's pool, or a new one.
    static std::shared_ptr<MVHistoryRecordsCell> cellWithTableView(kit::TableView& tableView);

    const MVLoansModel& loansModel() const { return loansModel_; }
    // Every column is written afresh: a reused row never shows the last loan's values,
    // and an empty field or an unknown state shows nothing.
    void setLoansModel(const MVLoansModel& model);
    // The history's own wording of a loan state ("" for a code it does not know).
    static const char* statusText(long long code);

    const std::shared_ptr<kit::Label>& fundsLabel() const { return fundsLabel_; }
    const std::shared_ptr<kit::Label>& loanTimeLabel() const { return loanTimeLabel_; }
    const std::shared_ptr<kit::Label>& repaymentTimeLabel() const { return repaymentTimeLabel_; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVHistoryRecordsCell)

private:
    MVLoansModel loansModel_;
    std::shared_ptr<kit::Label> fundsLabel_;
    std::shared_ptr<kit::Label> loanTimeLabel_;
    std::shared_ptr<kit::Label> repaymentTimeLabel_;
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
