#pragma once
#include <functional>
#include <string>

// The one global waiting indicator the request road and the screens share.
// Not counted: the first dismiss ends it for everyone. It draws through a
// backend, the platform's HUD unless another is set (an empty one restores it).
class MVWaitingIndicator {
public:
    struct Backend {
        std::function<void(const std::string& status)> show;
        std::function<void()> dismiss;
    };

    static void show(const std::string& status);
    static void dismiss();  // harmless when nothing is shown
    static bool isVisible();
    static const std::string& status();

    static void setBackend(Backend backend);
    // How often show() and dismiss() ran since the last reset (tests).
    static int showCount();
    static int dismissCount();
    static void reset();
};
