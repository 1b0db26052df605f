/*
 * Declares the wallet records row. The table's controller fills it with a record through
 * setFundDetailModel, and the row lays itself out on the design grids.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "wallet/MVFundDetailModel.h"

// A row of the wallet records: the kind's icon and title, the day, the signed
// amount in the kind's colour and the status.
class MVFundsDetailCell : public kit::TableViewCell {
public:
    // One identifier, used both when a row is made and when rows are taken for reuse.
    static constexpr const char* kReuseIdentifier = "fundsDetailCell";

    MVFundsDetailCell();
    static std::shared_ptr<MVFundsDetailCell> cellWithTableView(kit::TableView& tableView);

    const std::shared_ptr<MVFundDetailModel>& fundDetailModel() const { return fundDetailModel_; }
    // Replaces the record and redraws every label; a null model blanks the row.
    void setFundDetailModel(std::shared_ptr<MVFundDetailModel> model);

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& titlelabel() const { return titlelabel_; }
    const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<kit::Label>& fundsLabel() const { return fundsLabel_; }
    const std::shared_ptr<kit::Label>& statusLabel() const { return statusLabel_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVFundsDetailCell)

private:
    // The record this row shows, shared with the controller's list.
    std::shared_ptr<MVFundDetailModel> fundDetailModel_;
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> titlelabel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::shared_ptr<kit::Label> fundsLabel_;
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
