/*
 * Declares the failure message view. Build it with applyFailView, which constructs it and then
 * runs awakeFromNib so the message gets its line spacing; constructing it directly skips that
 * step. The accessors expose the four subviews, which exist from construction on.
 */
#pragma once
#include <memory>

#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// What the failed application says: a picture, a title and one explained line
// behind a dot.
class MVApplyFailView : public kit::View {
public:
    MVApplyFailView();

    static std::shared_ptr<MVApplyFailView> applyFailView();

    void awakeFromNib();
    void layoutSubviews() override;

    const std::shared_ptr<kit::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::View>& indexView() const { return indexView_; }
    const std::shared_ptr<kit::Label>& contenLabel() const { return contenLabel_; }

    KIT_CLASS_NAME(MVApplyFailView)

private:
    void settings();

    std::shared_ptr<kit::ImageView> iconView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::View> indexView_;
    std::shared_ptr<kit::Label> contenLabel_;
};
