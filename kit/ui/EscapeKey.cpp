#include "kit/ui/EscapeKey.h"

#include <utility>

#include "kit/ui/Control.h"
#include "kit/ui/KeyTargets.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::escape {

namespace {

bool cancellable(const keytargets::Target& t) { return t.escape || !t.cancelButton.expired(); }

// As a click on what cancels the view would, when it would land now.
bool cancel(const keytargets::Target& t) {
    if (auto button = t.cancelButton.lock()) return keytargets::click(*button);
    auto view = t.view.lock();
    std::function<void()> action = t.escape;  // it may replace its own registration
    if (!view || !action || !keytargets::reaches(*view)) return false;
    action();
    return true;
}

bool cancelOrClose() {
    keytargets::prune();
    if (auto fr = View::firstResponder()) {
        for (auto v = fr; v; v = v->superview())
            if (const keytargets::Target* t = keytargets::at(*v); t && cancellable(*t)) return cancel(*t);
        // Ending the editing is its press: a word it commits that the field
        // refuses leaves the field, and the keyboard, where they were.
        if (textinput::endComposition() == textinput::Composition::Refused) return true;
        fr->resignFirstResponder();
        return true;
    }
    auto window = Window::keyWindow();
    if (!window) return false;
    const keytargets::Target* t = keytargets::frontMost(*window);
    if (!t) return false;
    if (cancellable(*t)) return cancel(*t);
    auto close = t->closeButton.lock();
    return close && keytargets::click(*close);
}

}  // namespace

void setCloseButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button) {
    if (view) keytargets::of(view).closeButton = button;
    keytargets::prune();
}

void setCancelButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button) {
    if (view) keytargets::of(view).cancelButton = button;
    keytargets::prune();
}

void setAction(const std::shared_ptr<View>& view, std::function<void()> action) {
    if (view) keytargets::of(view).escape = std::move(action);
    keytargets::prune();
}

bool press() {
    View::notePress();
    const bool pressed = cancelOrClose();
    TouchDispatcher::noteKeyPress(pressed);
    return pressed;
}

}  // namespace kit::escape
