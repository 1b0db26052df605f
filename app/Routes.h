#pragma once
#include <functional>
#include <memory>

namespace kit {
class ViewController;
}

// The subsystems' screens the frame opens without including them: the
// composition root registers how each is made at launch.
class Routes {
public:
    enum class Screen { home, myAccount, commissions, messages, trading };

    // A fresh screen, or null while that screen is not built.
    using ScreenFactory = std::function<std::shared_ptr<kit::ViewController>(Screen)>;
    // Presents the login gate from `from`; `afterSignIn` runs only once the
    // user has signed in through it.
    using LoginGate = std::function<void(kit::ViewController& from, std::function<void()> afterSignIn)>;

    static void setScreenFactory(ScreenFactory factory);
    static void setLoginGate(LoginGate gate);

    // Null without a factory.
    static std::shared_ptr<kit::ViewController> make(Screen screen);
    // Nothing happens without a gate.
    static void presentLoginGate(kit::ViewController& from, std::function<void()> afterSignIn);
};
