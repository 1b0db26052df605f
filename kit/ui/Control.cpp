/*
 * Keeps a control's registered actions and turns one touch sequence into control events. Touch
 * callbacks update the tracking, touch-inside and highlighted flags, call the subclass tracking
 * hooks, then send the matching event bits through sendActions. A disabled control that is not
 * tracking passes touches on to View's handlers. The enabled, selected and highlighted setters do
 * nothing when the value is unchanged; otherwise they mark display and layout dirty and then call
 * stateDidChange.
 */
#include "kit/ui/Control.h"

#include <algorithm>

namespace kit {

Control::ActionKey Control::addTarget(const void* target, ControlEvents events, Action action) {
    // Keys start at 1 and only increase, so each registration gets its own key, even one that
    // repeats a target and event set already registered.
    ActionKey k = nextKey_++;
    actions_.push_back({k, target, events, std::make_shared<Action>(std::move(action))});
    return k;
}

void Control::removeAction(ActionKey key) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [&](const Entry& e) { return e.key == key; }),
                   actions_.end());
}

void Control::removeTarget(const void* target, ControlEvents events) {
    // Only the named event bits are cleared. An entry registered for TouchDown|TouchUpInside and
    // removed for TouchDown stays for TouchUpInside; entries left with no bits are erased below.
    for (auto& e : actions_)
        if (!target || e.target == target) e.events &= ~events;
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const Entry& e) { return e.events == 0; }),
                   actions_.end());
}

bool Control::hasActions(ControlEvents events) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](const Entry& e) { return (e.events & events) != 0; });
}

void Control::sendActions(ControlEvents events) {
    // An action may remove actions or drop the last owner of this control.
    auto keep = weak_from_this().lock();
    // The actions are snapshotted as shared_ptr copies before any runs. An action that erases
    // entries cannot disturb this loop and is kept alive until it returns. Actions added during
    // the run wait for the next send.
    std::vector<std::shared_ptr<Action>> run;
    for (auto& e : actions_)
        if (e.events & events) run.push_back(e.action);
    for (auto& a : run) (*a)(*this);
}

void Control::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // The flags are written directly rather than through setHighlighted, so the single
    // notification below covers the whole change. The later touchesEnded or touchesCancelled then
    // takes the not-tracking path and sends no touch-up event.
    if (!e && tracking_) {
        tracking_ = false;
        touchInside_ = false;
        highlighted_ = false;
        cancelTracking();
    }
    setNeedsDisplay();
    setNeedsLayout();
    stateDidChange();
}

void Control::setSelected(bool s) {
    if (s == selected_) return;
    selected_ = s;
    setNeedsDisplay();
    setNeedsLayout();
    stateDidChange();
}

void Control::setHighlighted(bool h) {
    if (h == highlighted_) return;
    highlighted_ = h;
    setNeedsDisplay();
    setNeedsLayout();
    stateDidChange();
}

// For example, selected and disabled gives 2 | 4 = 6.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

bool Control::insideForTracking(const Touch& t) const {
    Point p = convertPointFrom(t.windowLocation, nullptr);
    Rect b = bounds();
    // For bounds (0, 0, 100, 44) this grown rect is (-70, -70, 240, 184).
    Rect grown{b.x() - kTrackingMargin, b.y() - kTrackingMargin, b.width() + 2 * kTrackingMargin,
               b.height() + 2 * kTrackingMargin};
    return grown.contains(p);
}

void Control::touchesBegan(const Touch& t) {
    if (!enabled_) {
        // A disabled control lets the touch through to what holds it.
        View::touchesBegan(t);
        return;
    }
    tracking_ = true;
    touchInside_ = true;
    setHighlighted(true);
    // A second tap sends both bits in one call, so an action registered for both runs once.
    sendActions(t.tapCount > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat) : ControlEventTouchDown);
    // tracking_ is checked again because a touch-down action may have disabled the control, which
    // clears it; beginTracking is then skipped.
    if (tracking_ && !beginTracking(t)) tracking_ = false;
}

void Control::touchesMoved(const Touch& t) {
    if (!tracking_) {
        if (!enabled_) View::touchesMoved(t);
        return;
    }
    const bool inside = insideForTracking(t);
    const bool was = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    // Enter and exit are sent only when the touch crosses the margin. DragInside or DragOutside
    // follows on every move.
    if (inside != was) sendActions(inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit);
    sendActions(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
    if (tracking_ && !continueTracking(t)) tracking_ = false;
}

void Control::touchesEnded(const Touch& t) {
    if (!tracking_) {
        if (!enabled_) View::touchesEnded(t);
        setHighlighted(false);
        return;
    }
    const bool inside = insideForTracking(t);
    // The inside test is taken before the flags are cleared, and the flags are cleared before
    // endTracking and the actions run, so both see a control that is no longer tracking.
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    endTracking(t);
    sendActions(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const Touch& t) {
    if (!tracking_) {
        if (!enabled_) View::touchesCancelled(t);
        setHighlighted(false);
        return;
    }
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    cancelTracking();
    sendActions(ControlEventTouchCancel);
}

View::ClickRole Control::clickRole() const {
    if (!isEnabled()) return View::clickRole();
    return canBecomeFirstResponder() ? ClickRole::Focuses : ClickRole::Acts;
}

// Example: disabled and selected gives "disabled selected"; an enabled, plain control gives an
// empty string.
std::string Control::debugState() const {
    std::string s;
    auto add = [&](const char* w) {
        if (!s.empty()) s += ' ';
        s += w;
    };
    if (!enabled_) add("disabled");
    if (selected_) add("selected");
    if (highlighted_) add("highlighted");
    return s;
}

}  // namespace kit
