#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"
#include "trading/MVFryPageModel.h"

// The account summary atop the trading screen: the positions' market value,
// the money available for buying and the money frozen by open orders.
class MVRealTradingHeadView : public kit::View {
public:
    MVRealTradingHeadView();
    static std::shared_ptr<MVRealTradingHeadView> realTradingHeadView();

    const MVFryPageModel& fryPageModel() const { return fryPageModel_; }
    // An amount the page lacks leaves its label as it is.
    void setFryPageModel(const MVFryPageModel& model);

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& amountLabel() const { return amountLabel_; }
    const std::shared_ptr<kit::Label>& useableTitleLabel() const { return useableTitleLabel_; }
    const std::shared_ptr<kit::Label>& useableLabel() const { return useableLabel_; }
    const std::shared_ptr<kit::Label>& frozenTitle() const { return frozenTitle_; }
    const std::shared_ptr<kit::Label>& frozenLabel() const { return frozenLabel_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVRealTradingHeadView)

private:
    MVFryPageModel fryPageModel_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> amountLabel_;
    std::shared_ptr<kit::Label> useableTitleLabel_;
    std::shared_ptr<kit::Label> useableLabel_;
    std::shared_ptr<kit::Label> frozenTitle_;
    std::shared_ptr<kit::Label> frozenLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
