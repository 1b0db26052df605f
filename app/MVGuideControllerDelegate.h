#pragma once

class MVGuideController;

// Told when the person leaves the first-run guide by its start button.
class MVGuideControllerDelegate {
public:
    virtual ~MVGuideControllerDelegate() = default;
    // Optional; without it the guide stays on screen.
    virtual void clickRemoveGuideViewBtn(MVGuideController& /*guide*/) {}
};
