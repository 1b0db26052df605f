#include "kit/ui/EscapeKey.h"

#include <utility>

#include "kit/ui/KeyTargets.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::escape {

namespace {

bool run(const keytargets::Target& t) {
    auto keep = t.view.lock();
    std::function<void()> action = t.escape;  // it may replace its own registration
    if (!keep || !action) return false;
    action();
    return true;
}

}  // namespace

void setAction(const std::shared_ptr<View>& view, std::function<void()> action) {
    if (view) keytargets::of(view).escape = std::move(action);
    keytargets::prune();
}

bool press() {
    keytargets::prune();
    if (auto fr = View::firstResponder()) {
        for (auto v = fr; v; v = v->superview())
            if (const keytargets::Target* t = keytargets::at(*v); t && t->escape) return run(*t);
        fr->resignFirstResponder();
        return true;
    }
    auto window = Window::keyWindow();
    if (!window) return false;
    const keytargets::Target* t = keytargets::frontMost(*window);
    return t && run(*t);
}

}  // namespace kit::escape
