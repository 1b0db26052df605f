#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

// One leverage multiple of the recharge-as-you-go form: "1配k" over its
// monthly rate, a corner mark for the offer the service recommends. It never
// shows a pressed state; selected, both lines turn white.
class MVLeverButton : public kit::Button {
public:
    explicit MVLeverButton(kit::Rect frame = {});

    bool showMark() const { return showMark_; }
    void setShowMark(bool show);
    const std::string& topTitle() const { return topTitle_; }
    void setTopTitle(std::string title);
    const std::string& bottomTitle() const { return bottomTitle_; }
    void setBottomTitle(std::string title);

    const std::shared_ptr<kit::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<kit::Label>& bottomLabel() const { return bottomLabel_; }
    const std::shared_ptr<kit::ImageView>& markView() const { return markView_; }

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void layoutSubviews() override;

    KIT_CLASS_NAME(MVLeverButton)

private:
    bool showMark_ = false;
    std::string topTitle_;
    std::string bottomTitle_;
    std::shared_ptr<kit::Label> topLabel_;
    std::shared_ptr<kit::Label> bottomLabel_;
    std::shared_ptr<kit::ImageView> markView_;
};
