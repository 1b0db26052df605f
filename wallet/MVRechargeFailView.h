/*
 * Declares the failure notice view. Create it with rechargeFailView so that awakeFromNib has added
 * the divider, and let layoutSubviews place the parts. The accessors expose each part, and
 * deviderLine stays null for a view built directly.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// What the failure screen says: an icon, the title, the reason and two lines
// of advice over a divider.
class MVRechargeFailView : public kit::View {
public:
    MVRechargeFailView();

    // Builds the view and calls awakeFromNib on it, so the divider is present.
    static std::shared_ptr<MVRechargeFailView> rechargeFailView();

    void awakeFromNib();
    void layoutSubviews() override;

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& reasonLabel() const { return reasonLabel_; }
    const std::shared_ptr<kit::Label>& firstLabel() const { return firstLabel_; }
    const std::shared_ptr<kit::Label>& secondLabel() const { return secondLabel_; }
    const std::shared_ptr<kit::View>& deviderLine() const { return deviderLine_; }

    KIT_CLASS_NAME(MVRechargeFailView)

private:
    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> reasonLabel_;
    std::shared_ptr<kit::Label> firstLabel_;
    std::shared_ptr<kit::Label> secondLabel_;
    std::shared_ptr<kit::View> deviderLine_;
};
