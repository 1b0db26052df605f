#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

// Control events, combinable as bits.
enum ControlEvent : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x0FFFu,
    ControlEventAllEditingEvents = 0xF0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};
using ControlEvents = unsigned;

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// A view that tracks a touch and sends actions for control events.
// While a touch that went down inside stays within 70 points of the bounds it
// counts as inside (highlighted); a release there is touch-up-inside.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;
    using ActionKey = std::uint64_t;
    static constexpr double kTrackingMargin = 70;

    using View::View;

    // `target` is a key for removeTarget (the object the action belongs to; may be null).
    ActionKey addTarget(const void* target, ControlEvents events, Action action);
    ActionKey addAction(ControlEvents events, Action action) { return addTarget(nullptr, events, std::move(action)); }
    void removeAction(ActionKey key);
    // Removes target's actions for any of `events`; target == nullptr removes every action for them.
    void removeTarget(const void* target, ControlEvents events = ControlEventAllEvents);
    bool hasActions(ControlEvents events) const;
    // Runs the actions registered for any of `events`, in the order added.
    void sendActions(ControlEvents events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h);
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    // normal / highlighted / disabled / selected bits.
    unsigned state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; setNeedsLayout(); }
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; setNeedsLayout(); }

    // Tracking hooks; returning false from begin/continue stops tracking.
    virtual bool beginTracking(const Touch&) { return true; }
    virtual bool continueTracking(const Touch&) { return true; }
    virtual void endTracking(const Touch&) {}
    virtual void cancelTracking() {}

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;

    std::string className() const override { return "Control"; }
    std::string debugState() const override;
    // An enabled control acts on a click, unless it is a field taking focus.
    ClickRole clickRole() const override;

protected:
    // Called after enabled / selected / highlighted change.
    virtual void stateDidChange() {}
    bool insideForTracking(const Touch& t) const;

private:
    struct Entry {
        ActionKey key;
        const void* target;
        ControlEvents events;
        std::shared_ptr<Action> action;
    };
    std::vector<Entry> actions_;
    ActionKey nextKey_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace kit
