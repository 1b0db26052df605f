#pragma once
#include <memory>

#include "home/MVHomeHeaderViewDelegate.h"
#include "home/MVUserIndexAssetModel.h"
#include "home/MVUserIndexModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The signed-in home header: total assets, the floating profit and its rate in
// a box, and, while the account is at risk, a pill naming the state that leads
// to what must be done about it.
class MVHomeHeaderView : public kit::View {
public:
    static std::shared_ptr<MVHomeHeaderView> homeHeaderView();

    const MVUserIndexModel& userIndexModel() const { return userIndexModel_; }
    // "1" warning, "2" risk, "0" (or nothing readable) hides the pill; any
    // other value leaves it as it was.
    void setUserIndexModel(const MVUserIndexModel& model);
    const MVUserIndexAssetModel& userIndexAssetModel() const { return userIndexAssetModel_; }
    void setUserIndexAssetModel(const MVUserIndexAssetModel& model);
    void setDelegate(std::weak_ptr<MVHomeHeaderViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<kit::Label>& profitLabel() const { return profitLabel_; }
    const std::shared_ptr<kit::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<kit::View>& statusView() const { return statusView_; }
    const std::shared_ptr<kit::Button>& statusBtn() const { return statusBtn_; }
    kit::Color profitColor() const { return profitColor_; }

    // The status button's action.
    void seeDetail();

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVHomeHeaderView)

private:
    void awakeFromNib();

    MVUserIndexModel userIndexModel_;
    MVUserIndexAssetModel userIndexAssetModel_;
    std::weak_ptr<MVHomeHeaderViewDelegate> delegate_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> amountLabel_;
    std::shared_ptr<kit::Label> profitLabel_;
    std::shared_ptr<kit::Label> levelLabel_;
    std::shared_ptr<kit::View> statusView_;
    std::shared_ptr<kit::Button> statusBtn_;
    std::shared_ptr<kit::View> deviderLine_;
    kit::Color profitColor_ = kit::Color::white();
};
