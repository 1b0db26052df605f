/*
 * Holds one screen factory and one login gate in function-local statics; a call made before
 * registration finds an empty function and returns null or does nothing.
 */
#include "app/Routes.h"

namespace {

Routes::ScreenFactory& factory() {
    static Routes::ScreenFactory f;
    return f;
}

Routes::LoginGate& gate() {
    static Routes::LoginGate g;
    return g;
}

}  // namespace

void Routes::setScreenFactory(ScreenFactory f) { factory() = std::move(f); }

void Routes::setLoginGate(LoginGate g) { gate() = std::move(g); }

std::shared_ptr<kit::ViewController> Routes::make(Screen screen) {
    const auto& f = factory();
    return f ? f(screen) : nullptr;
}

void Routes::presentLoginGate(kit::ViewController& from, std::function<void()> afterSignIn) {
    if (const auto& g = gate()) g(from, std::move(afterSignIn));
}
