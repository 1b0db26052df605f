/*
 * Declares the financing summary header, a black view built through its factory and fed an
 * MVRealTradingHeadModel whose borrowed total and margin total it shows.
 */
#pragma once
#include <memory>

#include "financing/MVRealTradingHeadModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// Above the current loans: the total borrowed over them and the total margin.
class MVMyCapitalHeaderView : public kit::View {
public:
    // The way to get a built header: it runs awakeFromNib, which creates every label and the
    // divider.
    static std::shared_ptr<MVMyCapitalHeaderView> myCapitalHeaderView();

    // The last model given, or a default one before any call.
    const MVRealTradingHeadModel& realTradingHeadModel() const { return realTradingHeadModel_; }
    // An empty sum leaves its label as it was.
    void setRealTradingHeadModel(const MVRealTradingHeadModel& model);

    // These four return null until the factory has built the view.
    const std::shared_ptr<kit::Label>& totalAmountTitle() const { return totalAmountTitle_; }
    const std::shared_ptr<kit::Label>& totalAmountLabel() const { return totalAmountLabel_; }
    const std::shared_ptr<kit::Label>& ensureMoneyTitle() const { return ensureMoneyTitle_; }
    const std::shared_ptr<kit::Label>& ensureMoneyLabel() const { return ensureMoneyLabel_; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVMyCapitalHeaderView)

private:
    void awakeFromNib();

    MVRealTradingHeadModel realTradingHeadModel_;
    std::shared_ptr<kit::Label> totalAmountTitle_;
    std::shared_ptr<kit::Label> totalAmountLabel_;
    std::shared_ptr<kit::Label> ensureMoneyTitle_;
    std::shared_ptr<kit::Label> ensureMoneyLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
