#pragma once
#include <memory>
#include <string>

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "wallet/FundStatus.h"
#include "wallet/MVFundDetailModel.h"

// What the recharge and the withdrawal detail views share: the picture, the
// title, the amount and card lines under a hairline, on the small grid.
class MovementResultView : public kit::View {
public:
    const std::shared_ptr<kit::ImageView>& titleView() const { return titleView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& amountTitleLabel() const { return amountTitleLabel_; }
    const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<kit::Label>& cardTitleLabel() const { return cardTitleLabel_; }
    const std::shared_ptr<kit::Label>& cardLabel() const { return cardLabel_; }

    void layoutSubviews() override;

    // The picture of a success, a failure or a movement still under way, and
    // the title in the colour that goes with it.
    void showOutcome(FundStatus::Outcome outcome);
    static constexpr const char* kFailedImage = "recharge_fail";
    static constexpr const char* kPendingImage = "movement_pending";

protected:
    // The success picture, the title and the amount line's title as the view is made.
    MovementResultView(const char* successImage, const char* title, const char* amountTitle, double titleY);
    // The amount with "元" and "<bank> 尾号<tail>".
    void showMoney(const std::string& money, const std::string& bankName, const std::string& tail);

private:
    const char* successImage_;
    double titleY_;
    std::shared_ptr<kit::ImageView> titleView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> amountTitleLabel_;
    std::shared_ptr<kit::Label> amountLabel_;
    std::shared_ptr<kit::Label> cardTitleLabel_;
    std::shared_ptr<kit::Label> cardLabel_;
    std::shared_ptr<kit::View> line_;
};
