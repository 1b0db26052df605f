#pragma once
#include <memory>

#include "app/MVFinishBtn.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "wallet/MVRechargeResultView.h"
#include "wallet/MVWithdrawalsResultView.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MVRechargeModel.h"

// The detail of one wallet movement: a recharge just made, a withdrawal just
// asked for, or a row of the wallet records.
class MVRechargeResultController : public ZTBaseController {
public:
    MVRechargeResultController();

    // A recharge ("充值详情") or a withdrawal ("提现详情").
    bool isRechargeType() const { return isRechargeType_; }
    void setIsRechargeType(bool recharge) { isRechargeType_ = recharge; }
    // Opened from the wallet records: a back item, no "完成", the status from the record.
    bool fromFundDetail() const { return fromFundDetail_; }
    void setFromFundDetail(bool from) { fromFundDetail_ = from; }
    const std::shared_ptr<MVFundDetailModel>& fundDetailModel() const { return fundDetailModel_; }
    void setFundDetailModel(std::shared_ptr<MVFundDetailModel> model) { fundDetailModel_ = std::move(model); }
    const std::shared_ptr<MVRechargeModel>& rechargeModel() const { return rechargeModel_; }
    void setRechargeModel(std::shared_ptr<MVRechargeModel> model) { rechargeModel_ = std::move(model); }

    void viewDidLoad() override;
    // Back only when opened from the records; otherwise the blank item does nothing.
    void leftItemClick() override;
    // "完成": closes the presented stack.
    void finishBtnClick();

    // The view of the kind shown (the other is null), and "完成" (null from the records).
    const std::shared_ptr<MVRechargeResultView>& rechargeResultView() const { return rechargeView_; }
    const std::shared_ptr<MVWithdrawalsResultView>& withdrawalsResultView() const { return withdrawalsView_; }
    const std::shared_ptr<MVFinishBtn>& finishBtn() const { return finishBtn_; }

    KIT_CLASS_NAME(MVRechargeResultController)

private:
    bool isRechargeType_ = false;
    bool fromFundDetail_ = false;
    std::shared_ptr<MVFundDetailModel> fundDetailModel_;
    std::shared_ptr<MVRechargeModel> rechargeModel_;
    std::shared_ptr<MVRechargeResultView> rechargeView_;
    std::shared_ptr<MVWithdrawalsResultView> withdrawalsView_;
    std::shared_ptr<MVFinishBtn> finishBtn_;
};
