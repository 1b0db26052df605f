/*
 * Gives the ScreenBase screen its load-time setup, a light status bar and the gesture switched on,
 * plus two switches for the background colour.
 */
#include "app/ZTBaseController.h"

#include "app/Palette.h"
#include "kit/ui/Application.h"

void ZTBaseController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::LightContent);
    setIsNeedGesture(true);
}

void ZTBaseController::changeGrayBgColor() { view()->setBackgroundColor(Palette::screenGray()); }
void ZTBaseController::changeBlueBgColor() { view()->setBackgroundColor(Palette::screenBlue()); }
