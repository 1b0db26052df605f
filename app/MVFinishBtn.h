#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// The red finish button of the recharge and failure screens. Whatever frame
// it is made with, it stands at (30, 0, 690, 101) of the large grid.
class MVFinishBtn : public kit::Button {
public:
    MVFinishBtn();
    explicit MVFinishBtn(kit::Rect frame);
    void awakeFromNib();
    KIT_CLASS_NAME(MVFinishBtn)

private:
    void build();
};
