/*
 * Declares the row for today's deals: a copy of one deal record and the setter that shows it, on
 * top of TodayRowCell.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/TableView.h"
#include "trading/MVDetailsTodayModel.h"
#include "trading/TodayRowCell.h"

// One of today's deals: name, order price, shares dealt and deal price.
class MVCurrentDealCell : public TodayRowCell {
public:
    // Used both to build and to dequeue this row type.
    static constexpr const char* kReuseIdentifier = "currentDealCell";

    MVCurrentDealCell();
    static std::shared_ptr<MVCurrentDealCell> cellWithTableView(kit::TableView& tableView);

    const MVDetailsTodayModel& detailsTodayModel() const { return detailsTodayModel_; }
    void setDetailsTodayModel(const MVDetailsTodayModel& model);

    KIT_CLASS_NAME(MVCurrentDealCell)

private:
    MVDetailsTodayModel detailsTodayModel_;
};
