#include "kit/ui/EscapeKey.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::escape {

namespace {

struct Entry {
    std::weak_ptr<View> view;
    std::function<void()> action;
};

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

void prune() {
    auto& all = entries();
    all.erase(std::remove_if(all.begin(), all.end(), [](const Entry& e) { return e.view.expired(); }), all.end());
}

const Entry* entryOf(const View& v) {
    for (const auto& e : entries())
        if (e.view.lock().get() == &v) return &e;
    return nullptr;
}

bool shown(const View& v) { return !v.isHidden() && v.alpha() > 0.01; }

// Subviews later in the list, and a view's own subviews, lie in front.
const Entry* frontMost(const View& v) {
    if (!shown(v)) return nullptr;
    const auto& subs = v.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (const Entry* e = frontMost(**it)) return e;
    return entryOf(v);
}

bool run(const Entry& e) {
    auto keep = e.view.lock();
    std::function<void()> action = e.action;  // it may replace its own registration
    if (!keep || !action) return false;
    action();
    return true;
}

}  // namespace

void setAction(const std::shared_ptr<View>& view, std::function<void()> action) {
    prune();
    if (!view) return;
    auto& all = entries();
    auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.view.lock() == view; });
    if (!action) {
        if (it != all.end()) all.erase(it);
        return;
    }
    if (it != all.end()) it->action = std::move(action);
    else all.push_back({view, std::move(action)});
}

bool press() {
    prune();
    if (auto fr = View::firstResponder()) {
        for (auto v = fr; v; v = v->superview())
            if (const Entry* e = entryOf(*v); e && shown(*v)) return run(*e);
        fr->resignFirstResponder();
        return true;
    }
    auto window = Window::keyWindow();
    if (!window) return false;
    const Entry* e = frontMost(*window);
    return e && run(*e);
}

}  // namespace kit::escape
