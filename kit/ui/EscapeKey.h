#pragma once
#include <functional>
#include <memory>

namespace kit {

class Control;
class View;

// What the desktop's Escape key does. A view that can be cancelled (an
// alert's backdrop, the cover over a side menu's content, a password prompt)
// registers what cancelling it does; the registration lasts as long as the view.
namespace escape {

// Replaces the view's action; null removes it.
void setAction(const std::shared_ptr<View>& view, std::function<void()> action);

// Names the close button (a screen's ✕) Escape presses while `view` is in
// front and nothing is being edited, exactly when a click at it would land
// (keytargets::click); null removes it.
void setCloseButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button);

// Escape. While something is being edited it ends the editing, so the
// keyboard falls; a responder inside a view with an action (a prompt's own
// field) cancels that view instead. With nothing being edited it cancels the
// front-most shown view with an action or a close button on the key window.
// False when there was nothing to do.
bool press();

}  // namespace escape

}  // namespace kit
