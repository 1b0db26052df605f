#pragma once
#include <memory>
#include <vector>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/Json.h"
#include "kit/ui/TableView.h"
#include "wallet/MVBankInfoModel.h"
#include "wallet/MVChooseBankControllerDelegate.h"

// The list of banks a card may come from, asked of the service when the view
// loads; a tap hands the bank and its row to the delegate and goes back.
class MVChooseBankController : public ZTBaseController,
                               public kit::TableViewDataSource,
                               public kit::TableViewDelegate {
public:
    MVChooseBankController();

    // Held for as long as the list is open.
    const std::shared_ptr<MVChooseBankControllerDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<MVChooseBankControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The row shown as chosen.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index) { selectedIndex_ = index; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::vector<MVBankInfoModel>& bankListArr() const { return bankListArr_; }

    void viewDidLoad() override;

    int numberOfRowsInSection(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;
    double heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) override;
    void didSelectRowAtIndexPath(kit::TableView&, kit::IndexPath indexPath) override;

    KIT_CLASS_NAME(MVChooseBankController)

private:
    void bankListLoaded(const kit::Json& reply);

    std::shared_ptr<MVChooseBankControllerDelegate> delegate_;
    int selectedIndex_ = 0;
    std::shared_ptr<kit::TableView> tableView_;
    std::vector<MVBankInfoModel> bankListArr_;
};
