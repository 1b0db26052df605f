#pragma once
#include <memory>
#include <string>

#include "home/MVRecentLoansModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

// One row of the home ticker: who applied for how much.
class MVBoardcastCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVBoardcastCell";

    MVBoardcastCell();

    const MVRecentLoansModel& recentLoansModel() const { return recentLoansModel_; }
    // A record without a nickname or an amount shows an empty row, never the
    // row's previous user.
    void setRecentLoansModel(const MVRecentLoansModel& model);

    const std::shared_ptr<kit::Label>& boardContentLabel() const { return boardContentLabel_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVBoardcastCell)

private:
    MVRecentLoansModel recentLoansModel_;
    std::shared_ptr<kit::Label> boardContentLabel_;
};
