#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// A button with its image in a square at the top and its title centred below.
class MVTopButton : public kit::Button {
public:
    MVTopButton();
    explicit MVTopButton(kit::Rect frame);
    kit::Rect titleRectForContentRect(kit::Rect contentRect) const override;
    kit::Rect imageRectForContentRect(kit::Rect contentRect) const override;
    KIT_CLASS_NAME(MVTopButton)
};
