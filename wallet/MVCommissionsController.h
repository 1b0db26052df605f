#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "wallet/MVCommissionCell.h"
#include "wallet/MVCommissionDetailsModel.h"
#include "wallet/MVCommissionsHeaderCell.h"
#include "wallet/MVCommissionsModel.h"
#include "wallet/PagedLoading.h"

// "超级合伙人": the invitation code, the commission totals and the commission
// records page by page, grouped under their dates. The rules open by
// themselves on the first visit and from "说明".
class MVCommissionsController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    static constexpr const char* kFirstEnterKey = "firstEnterCommissions";

    MVCommissionsController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Opens the left menu.
    void leftItemClick() override;
    // "说明": the rules page.
    void rightItemClick() override;
    void refreshNewData();
    void loadMoreData();

    const MVCommissionsModel& commissionsModel() const { return commissionsModel_; }
    const std::vector<MVCommissionDetailsModel>& commissionsArray() const { return commissionsArray_; }
    // The dates, one per section after the first, in the order they first appear.
    const std::vector<std::string>& keyMArr() const { return keyMArr_; }
    const std::map<std::string, std::vector<MVCommissionDetailsModel>>& resultDict() const { return resultDict_; }
    int currentPage() const { return paging_.currentPage(); }
    const std::shared_ptr<kit::TableView>& commissionsTableView() const { return commissionsTableView_; }
    const std::shared_ptr<MVCommissionsHeaderCell>& commissionsHeaderCell() const { return commissionsHeaderCell_; }
    // The placeholder while it is on the table, else null.
    std::shared_ptr<KDNoDataView> activityNoDataView() const;
    const PagedLoading& paging() const { return paging_; }

    int numberOfSections(kit::TableView&) override;
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    double heightForFooterInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVCommissionsController)

private:
    void refreshed(long long ticket, const kit::Json& reply);
    void loadedMore(long long ticket, int page, const kit::Json& reply);
    // The page the reply names, or the one asked for when it names none.
    static int pageOf(const kit::Json& data, int asked);
    void setUpNoDataViewWithTableView(kit::TableView& table);
    void showRecords();
    void group();

    MVCommissionsModel commissionsModel_;
    std::vector<MVCommissionDetailsModel> commissionsArray_;
    std::shared_ptr<kit::TableView> commissionsTableView_;
    std::shared_ptr<MVCommissionsHeaderCell> commissionsHeaderCell_;
    std::map<std::string, std::vector<MVCommissionDetailsModel>> resultDict_;
    std::vector<std::string> keyMArr_;
    std::shared_ptr<KDNoDataView> activityNoDataView_;
    PagedLoading paging_;
};
