#pragma once
#include <memory>

#include "app/MVBaseTableViewController.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/StaticTable.h"

// The withdrawal fee rules as fixed texts: why a fee is charged and how the
// fee-free quota is made up.
class MVAboutWithdrawalFeesController : public MVBaseTableViewController {
public:
    MVAboutWithdrawalFeesController();

    void viewDidLoad() override;

    KIT_CLASS_NAME(MVAboutWithdrawalFeesController)

private:
    std::shared_ptr<kit::StaticTable> table_;
};
