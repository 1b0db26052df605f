#pragma once
#include "app/ScreenBase.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ViewController.h"

// The base of every ordinary screen: the bar, its buttons and swipe-back of
// ScreenBase on a plain view. Leaving takes the waiting indicator and the
// notices away and ends the page log, unless the screen's options say otherwise.
class ZTBaseController : public ScreenBase<kit::ViewController> {
public:
    ZTBaseController() = default;
    explicit ZTBaseController(ScreenOptions options) { setScreenOptions(std::move(options)); }

    void viewDidLoad() override;

    void changeGrayBgColor();  // Palette::screenGray()
    void changeBlueBgColor();  // Palette::screenBlue()

    KIT_CLASS_NAME(ZTBaseController)
};
