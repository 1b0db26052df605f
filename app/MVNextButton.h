#pragma once
#include <string>

#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"

// The red full-width next button of the financing and wallet forms: it starts
// at (0, 0, 320, 51.5) of the small grid; screens then move it.
class MVNextButton : public kit::Button {
public:
    MVNextButton();
    explicit MVNextButton(kit::Rect frame);
    KIT_CLASS_NAME(MVNextButton)
};
