#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Geometry.h"
#include "kit/ui/View.h"

namespace kit {

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };
// A discrete gesture (tap) reports Recognized, which is Ended.
inline constexpr GestureState kGestureRecognized = GestureState::Ended;

// Watches the touches that reach its view (or the view's subviews) and calls
// its actions when it recognises its gesture. The TouchDispatcher feeds it.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;
    using ActionKey = std::uint64_t;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // Actions run on Began, Changed, Ended (Recognized) and Cancelled.
    ActionKey addAction(Action action) { return addTarget(nullptr, std::move(action)); }
    ActionKey addTarget(const void* target, Action action);
    void removeAction(ActionKey key);
    void removeTarget(const void* target);  // nullptr: every action

    View* view() const { return view_; }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e);
    // When the gesture is recognised, the touched view gets touchesCancelled
    // instead of the rest of the touch (true by default, as on the platform).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }

    // Delegate hooks: answering false keeps the gesture from beginning / from
    // seeing a touch at all.
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch;
    std::function<bool(GestureRecognizer&, GestureRecognizer& other)> shouldRecognizeSimultaneously;

    // Where the touch is, in v's coordinates (nullptr: window coordinates).
    Point locationInView(const View* v) const;
    // A tap on an ancestor of an enabled control leaves the tap to the control.
    virtual bool isTap() const { return false; }

    // --- fed by the TouchDispatcher ----------------------------------------
    virtual void touchesBegan(const Touch& t);
    virtual void touchesMoved(const Touch& t);
    virtual void touchesEnded(const Touch& t);
    virtual void touchesCancelled(const Touch& t);
    // Back to Possible after a gesture ended or failed.
    virtual void reset();
    // Forces the failed state (another recogniser won).
    void fail();

    // Called by View::addGestureRecognizer / removeGestureRecognizer.
    void setView(View* v) { view_ = v; }

protected:
    // Moves to `s` and runs the actions where the state calls for it. Began
    // and Recognized first ask shouldBegin; a refusal fails the gesture.
    void setState(GestureState s);
    Point startLocation_;  // window coordinates
    Point lastLocation_;

private:
    struct Entry {
        ActionKey key;
        const void* target;
        std::shared_ptr<Action> action;
    };
    std::vector<Entry> actions_;
    ActionKey nextKey_ = 1;
    View* view_ = nullptr;
    GestureState state_ = GestureState::Possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

// Recognised on touch up when the touch moved no more than `allowableMovement` points.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;
    double allowableMovement = 10;
    bool isTap() const override { return true; }
    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;
};

// Begins once the touch moved `minimumMovement` points; then Changed on every
// move and Ended on touch up.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double minimumMovement = 10;
    // Since the touch went down (points in v's coordinates, nullptr: window).
    Point translationInView(const View* v) const;
    void setTranslation(Point t, const View* v);
    // Points per second, from the latest moves.
    Point velocityInView(const View* v) const;

    void touchesBegan(const Touch& t) override;
    void touchesMoved(const Touch& t) override;
    void touchesEnded(const Touch& t) override;
    void touchesCancelled(const Touch& t) override;
    void reset() override;

protected:
    // Whether a touch that went down at `windowPoint` may start this pan.
    virtual bool acceptsStart(Point /*windowPoint*/) const { return true; }

private:
    Point translationBase_;  // window coordinates the translation counts from
    Point velocity_;
    Point prevLocation_;
    double prevTime_ = 0;
    bool rejected_ = false;
};

enum RectEdge : unsigned { EdgeNone = 0, EdgeTop = 1, EdgeLeft = 2, EdgeBottom = 4, EdgeRight = 8 };

// A pan that starts only within `edgeWidth` points of one of `edges` of the screen (window).
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    unsigned edges = EdgeLeft;
    double edgeWidth = 20;

protected:
    bool acceptsStart(Point windowPoint) const override;
};

}  // namespace kit
