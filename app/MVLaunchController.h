#pragma once
#include <memory>
#include <string>

#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/ui/ImageView.h"

// The launch screen: the picture "Stars", covered for two seconds by the
// promotional picture "activity.jpg" of the caches folder when the flag
// "hasActivityKey" is set; then the navigation shell takes the window.
class MVLaunchController : public ZTBaseController {
public:
    static constexpr double kActivitySeconds = 2.0;

    void viewDidLoad() override;

    const std::shared_ptr<kit::ImageView>& starsView() const { return starsView_; }
    // Null unless the flag is set.
    const std::shared_ptr<kit::ImageView>& activityView() const { return activityView_; }

    KIT_CLASS_NAME(MVLaunchController)

private:
    void showShell();

    std::shared_ptr<kit::ImageView> starsView_;
    std::shared_ptr<kit::ImageView> activityView_;
    kit::DelayedCall showShell_;
};
