#pragma once
#include <memory>

#include "app/MVEnsureAlertView.h"
#include "kit/foundation/ClassName.h"

// The one-button alert of the usable amount: a taller, three-line body with
// wider line spacing; otherwise it behaves as MVEnsureAlertView.
class MVUseableAmountAlertView : public MVEnsureAlertView {
public:
    static std::shared_ptr<MVUseableAmountAlertView> useableAmountAlertView();

    void setEnsureModel(const MVEnsureAlertViewModel& model) override;
    // The body gets a line spacing of 15 units of the large grid.
    void settings();

    KIT_CLASS_NAME(MVUseableAmountAlertView)

protected:
    Design design() const override;
    void awakeFromNib() override;
};
