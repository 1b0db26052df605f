#pragma once
#include <memory>

namespace kit {

class Control;
class View;

// What the desktop's Enter does: it is the keyboard's return key. The field
// being edited hears it first (its should-return hook); where the field
// gives it no meaning of its own (no did-end-on-exit action) and no input
// method is composing, it presses the default button of the screen or alert
// in front, as a click would, when that button can be clicked.
namespace returnkey {

// Names the button Enter presses while `view` is in front (a screen's view,
// an alert); null removes it. The registration lasts as long as the view.
void setDefaultButton(const std::shared_ptr<View>& view, const std::shared_ptr<Control>& button);
std::shared_ptr<Control> defaultButton(const View& view);

// Enter. False when it reached nothing.
bool press();

}  // namespace returnkey

}  // namespace kit
