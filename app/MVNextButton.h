#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// The red full-width next button of the financing and wallet forms: made
// without a frame it starts at (0, 0, 320, 51.5) of the small grid and screens
// then move it; made with one it stays there.
class MVNextButton : public kit::Button {
public:
    MVNextButton();
    explicit MVNextButton(kit::Rect frame);
    KIT_CLASS_NAME(MVNextButton)
};
