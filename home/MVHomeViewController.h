#pragma once
#include <string>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"

// The home screen, root of the shell's content stack. For now its frame only:
// the bar with "home_left" opening the left menu, "no_message" on the right
// and the "home_nav" title picture on a black ground.
class MVHomeViewController : public ZTBaseController {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Opens the left menu.
    void leftItemClick() override;

    KIT_CLASS_NAME(MVHomeViewController)

private:
    void setTitlePicture();
};
