#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "kit/ui/Label.h"
#include "trading/MVEntrustsTodayModel.h"

// The detail of one order ("委托详情") or deal of the day, always the root
// of a presented stack that its close button dismisses.
class MVDealDetailController : public ZTBaseController {
public:
    void viewDidLoad() override;
    // The close button.
    void rightItemClick() override;

    const MVEntrustsTodayModel& entrustsTodayModel() const { return entrustsTodayModel_; }
    void setEntrustsTodayModel(MVEntrustsTodayModel model) { entrustsTodayModel_ = std::move(model); }

    std::string className() const override { return "MVDealDetailController"; }

private:
    MVEntrustsTodayModel entrustsTodayModel_;
    std::shared_ptr<kit::Label> stockLabel_;
};
