#pragma once
#include <memory>

#include "financing/MVLoanInfoModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// A loan falling due soon: the sum borrowed, the repayment day and the days
// left, each under its caption.
class MVTLoanInfoCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "loanInfoCell";
    // Fewer days than this are shown in the warning colour.
    static constexpr long long kDueSoonDays = 4;

    MVTLoanInfoCell();
    // A recycled row of the table, or a new one.
    static std::shared_ptr<MVTLoanInfoCell> cellWithTableView(kit::TableView& tableView);

    const MVLoanInfoModel& loanInfoModel() const { return loanInfoModel_; }
    // A recycled row shows nothing of the loan it showed before.
    void setLoanInfoModel(const MVLoanInfoModel& model);

    const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<kit::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<kit::Label>& amountTitle() const { return amountTitle_; }
    const std::shared_ptr<kit::Label>& dateTitle() const { return dateTitle_; }
    const std::shared_ptr<kit::Label>& leftTitle() const { return leftTitle_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVTLoanInfoCell)

private:
    MVLoanInfoModel loanInfoModel_;
    std::shared_ptr<kit::Label> amountLabel_, dateLabel_, leftLabel_;
    std::shared_ptr<kit::Label> amountTitle_, dateTitle_, leftTitle_;
    std::shared_ptr<kit::View> bottomLine_;
};
