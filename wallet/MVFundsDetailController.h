#pragma once
#include <memory>
#include <vector>

#include "app/KDNoDataView.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/PagedLoading.h"

// "充值提现记录": the user's recharges and withdrawals page by page, newest
// first as the service sends them; a row opens its detail.
class MVFundsDetailController : public ZTBaseController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    MVFundsDetailController();

    void viewDidLoad() override;

    // Page 1 replaces the list.
    void refreshNewData();
    // The page after the last one loaded is added to the list.
    void loadMoreData();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<MVFundDetailModel>>& fundDetailArr() const { return fundDetailArr_; }
    // The placeholder while it is over the empty list, else null.
    std::shared_ptr<KDNoDataView> noDataView() const;
    int currentPage() const { return paging_.currentPage(); }
    const PagedLoading& paging() const { return paging_; }

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVFundsDetailController)

private:
    void refreshed(long long ticket, const kit::Json& reply);
    void loadedMore(long long ticket, int page, const kit::Json& reply);
    void appendRecords(const kit::Json& data);
    void showPlaceholderIfEmpty();

    std::shared_ptr<kit::TableView> tableView_;
    std::vector<std::shared_ptr<MVFundDetailModel>> fundDetailArr_;
    std::shared_ptr<KDNoDataView> noDataView_;
    PagedLoading paging_;
};
