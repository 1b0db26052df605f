/*
 * Keeps one process-wide list of Escape and Enter registrations, each keyed by a weak view
 * pointer. find and of look a registration up by view identity. at, around and frontMost add the
 * shown test and walk up or down the view tree. prune drops dead or empty entries. click presses a
 * button the way a key would, once reaches has checked it against the key window's touch
 * dispatcher.
 */
#include "kit/ui/KeyTargets.h"

#include <algorithm>
#include <vector>

#include "kit/ui/Control.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/View.h"
#include "kit/ui/Window.h"

namespace kit::keytargets {

namespace {

// A function-local static, so the list exists on first use whatever the order of static
// initialisation.
std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

}  // namespace

const Target* find(const View& view) {
    // An expired entry locks to null, so it never matches a live view.
    for (const auto& t : targets())
        if (t.view.lock().get() == &view) return &t;
    return nullptr;
}

Target& of(const std::shared_ptr<View>& view) {
    auto& all = targets();
    for (auto& t : all)
        if (t.view.lock() == view) return t;
    // A new entry registers nothing until the caller fills it in. The returned reference is
    // invalidated by a later push_back or prune.
    all.push_back({view, {}, {}, {}, {}, false});
    return all.back();
}

void prune() {
    auto& all = targets();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [](const Target& t) {
                                 return t.view.expired() ||
                                        (!t.escape && t.defaultButton.expired() && t.closeButton.expired() &&
                                         t.cancelButton.expired() && !t.returnEndsEditing);
                             }),
              all.end());
}

// An alpha of 0.01 or less counts as hidden.
bool shown(const View& v) { return !v.isHidden() && v.alpha() > 0.01; }

const Target* at(const View& view) { return shown(view) ? find(view) : nullptr; }

const Target* around(const View& view) {
    // Starts at the view itself and climbs superviews. shared_from_this requires the view to be
    // owned by a shared_ptr.
    for (std::shared_ptr<const View> v = view.shared_from_this(); v; v = v->superview())
        if (const Target* t = at(*v)) return t;
    return nullptr;
}

const Target* frontMost(const View& root) {
    if (!shown(root)) return nullptr;
    const auto& subs = root.subviews();
    // Subviews are tried last-first, and children before their parent, so the front-most
    // registration wins. A hidden view hides its whole subtree.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (const Target* t = frontMost(**it)) return t;
    return find(root);
}

bool reaches(View& view) {
    Window* window = view.window();
    if (!window || window != Window::keyWindow().get()) return false;
    return window->touchDispatcher().reaches(view, window->keyboardView().get(), View::Press::Key);
}

bool click(Control& button) {
    if (!button.isEnabled() || !reaches(button)) return false;
    // Holds the button while ending the composition and sending actions, either of which may
    // remove it from its owner.
    auto keep = button.shared_from_this();
    // As a click would, it ends a composition first: the button reads the
    // field committed, and one the word leaves disabled presses nothing. A
    // word refused is the key's whole answer.
    switch (textinput::endCompositionBefore(button)) {
        case textinput::Composition::Refused: return true;
        case textinput::Composition::Taken:
            // Committing the word may have disabled the button, in which case nothing is pressed.
            if (!button.isEnabled()) return false;
            break;
        case textinput::Composition::None: break;
    }
    button.sendActions(ControlEventTouchUpInside);
    return true;
}

}  // namespace kit::keytargets
