#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZTBaseController.h"
#include "financing/MVUsePeriodControllerDelegate.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/TableView.h"

// "资金使用期限": one row per period the service offers, the current one
// marked; a tap hands the row's text and index to the delegate and goes back.
class MVUsePeriodController : public ZTBaseController,
                              public kit::TableViewDataSource,
                              public kit::TableViewDelegate {
public:
    MVUsePeriodController();

    std::shared_ptr<MVUsePeriodControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVUsePeriodControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    int selectPeriod() const { return selectPeriod_; }
    void setSelectPeriod(int index) { selectPeriod_ = index; }
    // Month counts separated by ","; unset gives no rows at all.
    const std::optional<std::string>& months() const { return months_; }
    void setMonths(std::optional<std::string> months) { months_ = std::move(months); }

    const std::vector<std::string>& periodArr() const { return periodArr_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }

    // The row text of one offered month count: "3个月(90天)".
    static std::string periodText(const std::string& monthCount);

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVUsePeriodController)

private:
    void setupPeriodData();
    void setupTableView();

    std::weak_ptr<MVUsePeriodControllerDelegate> delegate_;
    int selectPeriod_ = 0;
    std::optional<std::string> months_;
    std::vector<std::string> periodArr_;
    std::shared_ptr<kit::TableView> tableView_;
};
