#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Color.h"
#include "kit/ui/StaticTable.h"
#include "kit/ui/TableView.h"
#include "trading/MVDealDetailCell.h"
#include "trading/MVDetailsTodayModel.h"
#include "trading/MVEntrustsTodayModel.h"

// The detail of one order or deal of the day, a short card of title and value
// rows, always the root of a presented stack that its close button dismisses.
// The title picks the record: "成交详情" shows the deal, any other the order.
class MVDealDetailController : public ZTBaseController {
public:
    static constexpr const char* kDealTitle = "成交详情";
    static constexpr double cellHeight = 42.5;

    // One row of the card; a value without its own colour keeps the row's.
    struct Row {
        std::string title;
        std::string value;
        std::optional<kit::Color> color;
    };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The close button.
    void rightItemClick() override;

    bool isDealMode() const { return title() == kDealTitle; }
    // What the card shows for the record the title picks: nine rows for a
    // deal, seven for an order.
    std::vector<Row> rows() const;

    const MVDetailsTodayModel& detailsTodayModel() const { return detailsTodayModel_; }
    void setDetailsTodayModel(MVDetailsTodayModel model) { detailsTodayModel_ = std::move(model); }
    const MVEntrustsTodayModel& entrustsTodayModel() const { return entrustsTodayModel_; }
    void setEntrustsTodayModel(MVEntrustsTodayModel model) { entrustsTodayModel_ = std::move(model); }
    const std::vector<std::string>& statusArr() const { return statusArr_; }

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<MVDealDetailCell>>& cells() const { return cells_; }

    KIT_CLASS_NAME(MVDealDetailController)

private:
    // Fills the card from the record its opener set before showing it.
    void fillRows();

    MVDetailsTodayModel detailsTodayModel_;
    MVEntrustsTodayModel entrustsTodayModel_;
    std::vector<std::string> statusArr_;
    std::shared_ptr<kit::TableView> tableView_;
    std::vector<std::shared_ptr<MVDealDetailCell>> cells_;
    std::shared_ptr<kit::StaticTable> table_;
};
