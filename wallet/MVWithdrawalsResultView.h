#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/foundation/ClassName.h"
#include "wallet/MVFundDetailModel.h"
#include "wallet/MovementResultView.h"

// The detail of a withdrawal: a fresh request ("提现申请已提交" and when the
// money should arrive) or a record with its review status.
class MVWithdrawalsResultView : public MovementResultView {
public:
    MVWithdrawalsResultView();
    static std::shared_ptr<MVWithdrawalsResultView> withdrawalsResultView();

    bool fromFundDetail() const { return fromFundDetail_; }
    // Set before the model.
    void setFromFundDetail(bool from) { fromFundDetail_ = from; }
    const std::shared_ptr<MVFundDetailModel>& fundDetailModel() const { return fundDetailModel_; }
    void setFundDetailModel(std::shared_ptr<MVFundDetailModel> model);
    const std::shared_ptr<kit::Label>& timeLabel() const { return timeLabel_; }
    // The review-status texts by confirmStatus.
    const std::vector<std::string>& withdrawArr();

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVWithdrawalsResultView)

private:
    bool fromFundDetail_ = false;
    std::shared_ptr<MVFundDetailModel> fundDetailModel_;
    std::shared_ptr<kit::Label> timeLabel_;
    std::vector<std::string> withdrawArr_;
};
