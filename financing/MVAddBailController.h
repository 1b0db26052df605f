#pragma once
#include <memory>

#include "app/MVIconCell.h"
#include "app/ZTBaseController.h"
#include "financing/MVSafeMoneySupplementAssetModel.h"
#include "financing/MVSafeMoneySupplementModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"

// Why an account at risk must add margin and how much: the close-out line and
// the funds, the suspended stocks, the debt. A red bar at the foot leads
// through the recharge gate to an ordinary top-up; "帮助" opens the guide.
class MVAddBailController : public ZTBaseController,
                            public kit::TableViewDataSource,
                            public kit::TableViewDelegate {
public:
    // The amount rows of the three sections, in order.
    enum class AmountRow { closeSafeMoney, asset, planCashDeposit, debtMoney };

    MVAddBailController();

    void viewDidLoad() override;
    // The guide to adding margin.
    void rightItemClick() override;
    void getAddBailWithRequest();
    // The bar is built with the first data and only once, however often they come.
    void setupBottomCell();
    void gotoRecharge();

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const MVSafeMoneySupplementModel& safeMoneySupplementModel() const { return safeMoneySupplementModel_; }
    const kit::Json& safeMoneySupplementAssetArray() const { return safeMoneySupplementAssetArray_; }
    const std::shared_ptr<MVIconCell>& amountCell(AmountRow row) const {
        return amountCells_[static_cast<int>(row)];
    }
    // Null until the first data.
    const std::shared_ptr<kit::Button>& bottomBar() const { return bottomBar_; }

    int numberOfSections(kit::TableView&) override { return 3; }
    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& tableView,
                                                              kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForHeaderInSection(kit::TableView&, int section) override;
    double heightForFooterInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVAddBailController)

private:
    void setupTableView();
    void addBailLoaded(const kit::Json& data);
    int stockCount() const;
    bool isStockRow(kit::IndexPath indexPath) const;

    std::shared_ptr<kit::TableView> tableView_;
    MVSafeMoneySupplementModel safeMoneySupplementModel_;
    kit::Json safeMoneySupplementAssetArray_ = kit::Json::array();
    std::shared_ptr<MVIconCell> amountCells_[4];
    std::shared_ptr<kit::View> headers_[3];
    std::shared_ptr<kit::View> footers_[2];
    std::shared_ptr<kit::Button> bottomBar_;
};
