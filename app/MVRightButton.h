#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// A button with its title on the left and a small image at its right end.
class MVRightButton : public kit::Button {
public:
    using kit::Button::Button;
    kit::Rect titleRectForContentRect(kit::Rect contentRect) const override;
    kit::Rect imageRectForContentRect(kit::Rect contentRect) const override;
    KIT_CLASS_NAME(MVRightButton)
};
