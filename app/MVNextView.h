#pragma once
#include <memory>
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

// A bottom panel holding one rounded button.
class MVNextView : public kit::View {
public:
    MVNextView();
    explicit MVNextView(kit::Rect frame);

    const std::shared_ptr<kit::Button>& nextBtn() const { return nextBtn_; }
    // The button's y on the small grid; 0 or less means 22.
    double bynY() const { return bynY_; }
    void setBynY(double y);

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVNextView)

private:
    std::shared_ptr<kit::Button> nextBtn_;
    double bynY_ = 0;
};
