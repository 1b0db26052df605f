/*
 * Declares the row that shows one commission: three value labels and their titles. It is made or
 * reused through cellWithTableView and filled from a MVCommissionDetailsModel.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"
#include "wallet/MVCommissionDetailsModel.h"

// One commission: the kind of business, its amount and the commission, each
// value above its title.
class MVCommissionCell : public kit::TableViewCell {
public:
    // The constructor and cellWithTableView both use this identifier, so a dequeued cell is always
    // of this class.
    static constexpr const char* kReuseIdentifier = "MVCommissionCell";

    MVCommissionCell();
    // Returns a reused row from the table, or a new one when none is free.
    static std::shared_ptr<MVCommissionCell> cellWithTableView(kit::TableView& tableView);

    void setCommissionDetailsModel(const MVCommissionDetailsModel& model);

    // Only the value labels are exposed; the title labels are fixed text.
    const std::shared_ptr<kit::Label>& typeContent() const { return typeContent_; }
    const std::shared_ptr<kit::Label>& amountContent() const { return amountContent_; }
    const std::shared_ptr<kit::Label>& interestContent() const { return interestContent_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVCommissionCell)

private:
    std::shared_ptr<kit::Label> typeIndex_;
    std::shared_ptr<kit::Label> typeContent_;
    std::shared_ptr<kit::Label> amountIndex_;
    std::shared_ptr<kit::Label> amountContent_;
    std::shared_ptr<kit::Label> interestIndex_;
    std::shared_ptr<kit::Label> interestContent_;
    std::shared_ptr<kit::View> line_;
};
