#pragma once
#include <functional>
#include <memory>

namespace kit {

class Control;
class View;

// Where the desktop's Escape and Enter go. A view registers what Escape does
// to it (an alert's cancel, a sheet's close, a screen's close button) and
// what Enter does in it (a screen's or an alert's default button, or ending
// the editing). Of the registered views, the front-most shown one on the key
// window is the one the keys reach: an alert over a screen takes both keys
// from it. A registration lasts as long as its view. Used by EscapeKey and
// ReturnKey.
namespace keytargets {

struct Target {
    std::weak_ptr<View> view;
    std::function<void()> escape;
    std::weak_ptr<Control> defaultButton;
    std::weak_ptr<Control> closeButton;
    std::weak_ptr<Control> cancelButton;
    bool returnEndsEditing = false;
};

// The registration of `view`, made when missing.
Target& of(const std::shared_ptr<View>& view);
// The registration of `view`, or null.
const Target* find(const View& view);
// Drops the registrations of views that are gone or that register nothing.
void prune();
bool shown(const View& view);
// The registration of `view` itself when it is shown, else null.
const Target* at(const View& view);
// The registered view nearest `view` on its way up to the window (itself
// included) that is shown, or null.
const Target* around(const View& view);
// The front-most shown registered view under `root`: later subviews, and a
// view's own subviews, lie in front. Null when none.
const Target* frontMost(const View& root);
// Whether a click at `view` would land on it now, and a key may press it
// (a screen's first moment refuses keys longer than clicks):
// TouchDispatcher::reaches on the key window, the keyboard looked through as
// the keys are typed on it.
bool reaches(View& view);
// A key's press of `button`: it acts when a click at it would, now, and the
// first moment lets keys through (reaches, the button enabled). A word being
// composed that it commits and the field refuses is all it does (true, the
// button not pressed). False when it did not act.
bool click(Control& button);

}  // namespace keytargets

}  // namespace kit
