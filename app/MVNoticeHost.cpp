#include "app/MVNoticeHost.h"

#include "kit/ui/Window.h"

namespace {
MVNoticeHost::Provider& provider() {
    static MVNoticeHost::Provider p;
    return p;
}
}  // namespace

// Without a provider the notices go to the key window, the one window there is.
std::shared_ptr<kit::View> MVNoticeHost::lastWindow() {
    if (provider()) return provider()();
    return kit::Window::keyWindow();
}

void MVNoticeHost::setLastWindowProvider(Provider p) { provider() = std::move(p); }
