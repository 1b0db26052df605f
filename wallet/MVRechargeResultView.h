#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MVRechargeModel.h"
#include "wallet/MovementResultView.h"

// The detail of a recharge: its outcome, amount and card.
class MVRechargeResultView : public MovementResultView {
public:
    MVRechargeResultView();
    static std::shared_ptr<MVRechargeResultView> rechargeResultView();

    const std::shared_ptr<MVFundDetailModel>& fundDetailModel() const { return fundDetailModel_; }
    // The title follows tradeStatus 1-6; any other value keeps the title shown.
    void setFundDetailModel(std::shared_ptr<MVFundDetailModel> model);
    const std::shared_ptr<MVRechargeModel>& rechargeModel() const { return rechargeModel_; }
    // A recharge just settled: "充值成功", the order's amount and the card.
    void setRechargeModel(std::shared_ptr<MVRechargeModel> model);

    KIT_CLASS_NAME(MVRechargeResultView)

private:
    std::shared_ptr<MVFundDetailModel> fundDetailModel_;
    std::shared_ptr<MVRechargeModel> rechargeModel_;
};
