#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "wallet/MVCommissionsModel.h"

// The top row of the commissions: the user's invitation code with a copy
// button, and the commissions of all time, this week and this month.
class MVCommissionsHeaderCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVCommissionsHeaderCell";

    MVCommissionsHeaderCell();
    static std::shared_ptr<MVCommissionsHeaderCell> cellWithTableView(kit::TableView& tableView);

    // The totals present in the model, then the saved user's code.
    void setCommissionsModel(const MVCommissionsModel& model);
    // Puts the saved user's code on the pasteboard.
    void copyCode();

    const std::shared_ptr<kit::Label>& codeIndex() const { return codeIndex_; }
    const std::shared_ptr<kit::Label>& codeContent() const { return codeContent_; }
    const std::shared_ptr<kit::Button>& cBtn() const { return cBtn_; }
    const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
    const std::shared_ptr<kit::Label>& totalInterestContent() const { return totalInterestContent_; }
    const std::shared_ptr<kit::Label>& weekInterestContent() const { return weekInterestContent_; }
    const std::shared_ptr<kit::Label>& monthInterestContent() const { return monthInterestContent_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVCommissionsHeaderCell)

private:
    std::shared_ptr<kit::Label> codeIndex_;
    std::shared_ptr<kit::Label> codeContent_;
    std::shared_ptr<kit::Button> cBtn_;
    std::shared_ptr<kit::View> bgView_;
    std::shared_ptr<kit::Label> totalInterestIndex_;
    std::shared_ptr<kit::Label> totalInterestContent_;
    std::shared_ptr<kit::Label> weekInterestIndex_;
    std::shared_ptr<kit::Label> weekInterestContent_;
    std::shared_ptr<kit::Label> monthInterestIndex_;
    std::shared_ptr<kit::Label> monthInterestContent_;
    std::shared_ptr<kit::View> line_;
};
