#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "kit/ui/TableView.h"
#include "trading/MVEntrustsTodayModel.h"
#include "trading/TodayRowCell.h"

// One of today's orders: name, price, shares and status, coloured by status.
class MVCurrentEntrustCell : public TodayRowCell {
public:
    static constexpr const char* kReuseIdentifier = "currentEntrustCell";

    MVCurrentEntrustCell();
    static std::shared_ptr<MVCurrentEntrustCell> cellWithTableView(kit::TableView& tableView);

    const MVEntrustsTodayModel& entrustsTodayModel() const { return entrustsTodayModel_; }
    void setEntrustsTodayModel(const MVEntrustsTodayModel& model);
    const std::vector<std::string>& statusArr() const { return statusArr_; }
    // Colours the status text by the status table.
    void settings();

    KIT_CLASS_NAME(MVCurrentEntrustCell)

private:
    MVEntrustsTodayModel entrustsTodayModel_;
    std::vector<std::string> statusArr_;
};
