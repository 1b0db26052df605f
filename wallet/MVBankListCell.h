#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "wallet/MVBankInfoModel.h"

// A row of the bank list: the channel's name on the left, its code on the
// right; the selected row is red with white texts.
class MVBankListCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "bankListCell";

    MVBankListCell();
    // A cell dequeued under "bankListCell", or a new one.
    static std::shared_ptr<MVBankListCell> cellWithTableView(kit::TableView& tableView);

    const std::shared_ptr<kit::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<kit::Label>& rightLabel() const { return rightLabel_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    const MVBankInfoModel& bankInfoModel() const { return bankInfoModel_; }
    void setBankInfoModel(const MVBankInfoModel& model);
    bool showSelected() const { return showSelected_; }
    void setShowSelected(bool selected);
    bool showDeviderLine() const { return showDeviderLine_; }
    void setShowDeviderLine(bool show);

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVBankListCell)

private:
    std::shared_ptr<kit::Label> leftLabel_;
    std::shared_ptr<kit::Label> rightLabel_;
    std::shared_ptr<kit::View> deviderLine_;
    MVBankInfoModel bankInfoModel_;
    bool showSelected_ = false;
    bool showDeviderLine_ = false;
};
