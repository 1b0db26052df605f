#pragma once
#include <functional>
#include <memory>

namespace kit {

class Control;
class View;

// What the desktop's Escape key does. A key is a click by other means: what
// Escape cancels, it cancels by pressing what a click would (a close or
// cancel button, the ground a tap on which closes), and only when a click at
// it would land at that moment (keytargets): not while screens slide, not on
// an alert in its first moment, not through the waiting indicator or a screen
// over it; nor in a screen's first moment, which holds keys longer than
// clicks. Each registration lasts as long as its view.
namespace escape {

// Names a screen's close button (its ✕): Escape presses it while `view` is in
// front and nothing is being edited; null removes it.
void setCloseButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button);

// Names the control that cancels `view` (an alert's cancel button, a
// prompt's ✕, a sheet's "取消"): Escape presses it while `view` is in front,
// also from a field inside `view` (a prompt's own); null removes it.
void setCancelButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button);

// For a view a click on which cancels it, with no control to press (an
// alert's dimmed ground, the cover over a side menu's shifted content):
// Escape runs `action` (what that click does) while `view` is in front, when
// a click on `view` would land on it; null removes it.
void setAction(const std::shared_ptr<View>& view, std::function<void()> action);

// Escape. While something is being edited it ends the editing, so the
// keyboard falls; a field inside a cancellable view (a prompt's own field)
// cancels that view instead. With nothing being edited it cancels the
// front-most shown cancellable view on the key window, or presses the close
// button of the screen in front. Whatever it presses, it first ends the word
// an input method is composing, and a word the field refuses is all it does
// (textinput::endCompositionBefore). False when it did nothing.
bool press();

}  // namespace escape

}  // namespace kit
