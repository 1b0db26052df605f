#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"

// The rounded next-step button of the account and wallet forms. It starts
// disabled and turns enabled at the first text change in any text field of
// the application; clearing the text does not disable it again.
class MVYellowBtn : public kit::Button {
public:
    MVYellowBtn();
    explicit MVYellowBtn(kit::Rect frame);
    ~MVYellowBtn() override;

    // For a button whose frame is set after it was made: builds it again, so
    // the corner radius follows the height it has now.
    void awakeFromNib();
    // 0: no touches, "F99D9D"; 1: touches, "FF4747" pressed "FF6464"; other values change nothing.
    void changeNextBtnStyleWithIndex(int style);
    void textDidChange(const kit::Notification& notification);

    KIT_CLASS_NAME(MVYellowBtn)

private:
    void buildBtn();
    kit::Observation textChange_;
};
