#pragma once
#include <memory>

namespace kit {

class Control;
class View;

// What the desktop's Enter does: it is the keyboard's return key. The field
// being edited hears it first (its should-return hook); where the field
// gives it no meaning of its own (no did-end-on-exit action) and no input
// method is composing, it presses the default button of the screen or alert
// in front when a click at that button would land on it at that moment
// (keytargets::click): not while screens slide, not through an alert in its
// first moment or the waiting indicator, not on a screen covered by another;
// and not in a screen's first moment, which holds keys longer than clicks.
namespace returnkey {

// Names the button Enter presses while `view` is in front (a screen's view,
// an alert); null removes it. The registration lasts as long as the view.
void setDefaultButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button);
std::shared_ptr<Control> defaultButton(const View& view);

// While `view` is in front, Enter ends the editing in it and presses
// nothing: for a screen whose button sends money with nothing after it to
// confirm, so a figure just typed is left for a look, never sent by the key.
void setEndsEditing(const std::shared_ptr<View>& view, bool ends);

// Enter. False when it reached nothing.
bool press();

}  // namespace returnkey

}  // namespace kit
