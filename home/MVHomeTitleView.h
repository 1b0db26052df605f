/*
 * Declares the signed-out overview header view. Create it through homeTitleView, which builds the
 * labels that the setter and the layout then use. The overview model is kept as given and read
 * back unchanged; btnWidth is a plain stored value.
 */
#pragma once
#include <memory>

#include "home/MVLoanOverviewModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The signed-out overview: how many users trade on borrowed funds and how
// much they borrowed in all.
class MVHomeTitleView : public kit::View {
public:
    // Returns a view whose title, amount and divider subviews are already built and added.
    static std::shared_ptr<MVHomeTitleView> homeTitleView();

    const MVLoanOverviewModel& loanOverViewModel() const { return loanOverViewModel_; }
    void setLoanOverViewModel(const MVLoanOverviewModel& model);

    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& assetsLabel() const { return assetsLabel_; }
    double btnWidth() const { return btnWidth_; }
    void setBtnWidth(double width) { btnWidth_ = width; }

    void layoutSubviews() override;

    KIT_CLASS_NAME(MVHomeTitleView)

private:
    void awakeFromNib();

    MVLoanOverviewModel loanOverViewModel_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> assetsLabel_;
    std::shared_ptr<kit::View> deviderLine_;
    double btnWidth_ = 0;
};
