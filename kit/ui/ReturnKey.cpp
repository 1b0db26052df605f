/*
 * Handles the Enter key. The first responder's text input gets "return" first. After that, the
 * front-most registered target of the key window gets it: that target either ends editing in its
 * view or has its default button clicked. Registrations are kept through keytargets and pruned on
 * each change and on each press.
 */
#include "kit/ui/ReturnKey.h"

#include "kit/ui/Control.h"
#include "kit/ui/KeyTargets.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::returnkey {

namespace {

const keytargets::Target* inFront() {
    auto window = Window::keyWindow();
    return window ? keytargets::frontMost(*window) : nullptr;
}

bool pressInFront() {
    keytargets::prune();
    const keytargets::Target* front = inFront();
    bool reached = false;
    // The field gets the key only when no registered target surrounds it, or when its target is
    // the one in front. While an input method is composing, the key goes to the input method
    // alone, and that result is the answer.
    if (auto fr = View::firstResponder(); fr && textinput::current()) {
        // A field behind an alert or a prompt is not what Enter is for.
        const keytargets::Target* own = keytargets::around(*fr);
        if (!own || own == front) {
            if (textinput::current()->hasMarkedText()) return textinput::key("return");
            textinput::key("return");
            reached = true;
            if (auto c = std::dynamic_pointer_cast<Control>(fr); c && c->hasActions(ControlEventEditingDidEndOnExit))
                return true;
            front = inFront();  // the field's hook may have changed what is shown
        }
    }
    if (!front) return reached;
    auto keep = front->view.lock();
    // Ending editing takes the place of the default button, so a target set this way never clicks
    // anything.
    if (front->returnEndsEditing) {
        if (keep) keep->endEditing(true);
        return reached;
    }
    auto button = front->defaultButton.lock();
    return (button && keytargets::click(*button)) || reached;
}

}  // namespace

void setDefaultButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button) {
    if (view) keytargets::of(view).defaultButton = button;
    keytargets::prune();
}

void setEndsEditing(const std::shared_ptr<View>& view, bool ends) {
    if (view) keytargets::of(view).returnEndsEditing = ends;
    keytargets::prune();
}

std::shared_ptr<Control> defaultButton(const View& view) {
    const keytargets::Target* t = keytargets::find(view);
    return t ? t->defaultButton.lock() : nullptr;
}

// The press is noted before routing, and the outcome is reported to the touch dispatcher
// afterwards, whether or not anything was reached.
bool press() {
    View::notePress();
    const bool pressed = pressInFront();
    TouchDispatcher::noteKeyPress(pressed);
    return pressed;
}

}  // namespace kit::returnkey
