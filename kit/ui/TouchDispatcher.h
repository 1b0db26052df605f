#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

// While one lives, a touch that begins goes to nobody, as the platform ignores
// interaction during its transitions: a click on a screen sliding in or out
// (a presentation, a dismissal, a navigation push or pop) reaches neither it
// nor the screen beneath. Held by the running transition; movable, so the
// transition's state can be moved around. A pause ends with the run loop it
// began on, so a transition stranded by a loop that is gone pauses nothing.
class TouchPause {
public:
    TouchPause();
    ~TouchPause();
    TouchPause(TouchPause&& other) noexcept;
    TouchPause& operator=(TouchPause&& other) noexcept;
    TouchPause(const TouchPause&) = delete;
    TouchPause& operator=(const TouchPause&) = delete;
    static bool active();
    // Pauses made so far: a touch under way when one began is cancelled.
    static std::uint64_t begun();

private:
    void hold();
    void letGo();
    std::weak_ptr<const void> loop_;
    bool held_ = false;
};

// Turns touches at window points into hit testing, gesture recognition and
// view touch calls, as the platform's event delivery does:
// - the touch goes to the view hit at its start (root->hitTest), and to the
//   enabled recognisers of that view and of its ancestors (deepest first);
// - the first recogniser to begin (pan) or recognise (tap) wins; the others
//   fail unless shouldRecognizeSimultaneously says yes; when the winner
//   cancelsTouchesInView, the view gets touchesCancelled instead of the rest;
// - a tap recogniser on an ancestor of an enabled Control under the touch
//   stays out of that touch, so buttons (and fields) inside a table with a
//   tap recogniser keep their taps, while a tap on a plain row is recognised
//   by the table's recogniser and its touchesCancelled swallows the selection.
// - a touch that begins while a TouchPause lives, or on a view that refuses
//   touches (View::refuseTouchesFor) or inside one, goes to nobody; one under
//   way when a pause begins is cancelled at its next move or its end, so a
//   button held while its screen starts to slide is not pressed;
// - a touch that begins anywhere but the field being edited (or the keyboard)
//   first ends its composition (textinput::endCompositionBefore); a word the
//   field refuses ends the touch there, so nothing hears it;
// - a touch that begins on a control that acts (View::clickActs) before it
//   has rested where it is a double click's interval (View::isSettling, on
//   it or what holds it) is no click: neither it nor a tap recogniser hears
//   it, while the pans of what holds it do, so a drag from there scrolls;
// - so is one within kSamePlace of the click before and sooner than
//   View::kSlowestDoubleClick after it (a run of such clicks is one hand's)
//   on a control that, or what holds it, came to rest since the run's first
//   click: the slowest double click presses nothing that rose or slid under
//   the pointer after its first click. Enter and Escape keep a run of their
//   own (noteKeyPress), begun by one that pressed something; a key a moment
//   after a click, or a click a moment after a key, goes on with the other's
//   run as well, wherever the click was;
// - a pad that refused a click on its keys (what acts on them,
//   Keyboard::liesOnKeys, or where they are rising to) refuses the rest of
//   the burst: each click sooner than View::kSlowestDoubleClick after the
//   one before;
// View's default touches* pass the touch up to the superview (responder chain).
// When the press being handled was made, on the run loop's clock, for the
// hand's runs: a window that reads its events late (behind a frame being
// drawn, on a busy machine) names the moment each was made, so two clicks
// are as far apart as the hand made them. Without one, a press is made now.
class PressMoment {
public:
    explicit PressMoment(double at);
    ~PressMoment();
    PressMoment(const PressMoment&) = delete;
    PressMoment& operator=(const PressMoment&) = delete;
    // The moment named, never later than now; now when none is.
    static double now();

private:
    std::optional<double> outer_;
};

class TouchDispatcher {
public:
    // `root` is the window (or any root view); it must outlive the dispatcher.
    explicit TouchDispatcher(View& root) : root_(&root) {}

    // How far apart, in points, two clicks may begin and still be one hand's
    // double click: a desktop allows some pixels, this a few points more.
    static constexpr double kSamePlace = 8;

    // A touch in window coordinates; timestamp 0 takes the run loop's clock.
    void dispatch(const Touch& touch);
    void touchBegan(Point windowPoint) { send(windowPoint, TouchPhase::Began); }
    void touchMoved(Point windowPoint) { send(windowPoint, TouchPhase::Moved); }
    void touchEnded(Point windowPoint) { send(windowPoint, TouchPhase::Ended); }
    void touchCancelled() { send(last_, TouchPhase::Cancelled); }

    bool isTracking() const { return tracking_; }
    // A touch beginning at that window point now would go to nobody (a pause,
    // a view refusing touches under it, or a control there not yet rested).
    bool swallows(Point windowPoint);
    // Whether a click at `target` beginning now would reach it: no pause, and
    // the hit test at the centre of its visible part (what no clipping
    // ancestor or the root's bounds cuts away) lands on it or inside it with
    // nothing there refusing touches and, on a control that acts, rested.
    // Something in front of that point (an alert, the waiting indicator, a
    // screen over its screen) keeps the click from it, so a partly covered
    // target counts as covered when its centre is. `passOver`, a subview of the root, is looked through as if absent.
    // The keys ask this (Press::Key) before they press a button: they press
    // only what a click could, and nothing in a first moment that refuses
    // keys longer than clicks (View::refuseFirstMoment).
    bool reaches(const View& target, const View* passOver = nullptr, View::Press press = View::Press::Click);
    // An Enter or Escape has been pressed now, and pressed something or not.
    // One that did begins the keys' run; any sooner than
    // View::kSlowestDoubleClick after the run's last goes on with it. While
    // it goes on, reaches() lets a key press only what rested before its first.
    static void noteKeyPress(bool pressed);
    std::shared_ptr<View> touchedView() const { return view_; }

    // Began and ended at one point through a fresh dispatcher; returns the hit view.
    static std::shared_ptr<View> tap(View& root, Point windowPoint);
    // Down at `from`, `steps` moves to `to`, up at `to`; when the run loop's
    // clock is manual, each move advances it by seconds/steps.
    static void drag(View& root, Point from, Point to, int steps = 10, double seconds = 0.2);

private:
    void send(Point p, TouchPhase phase);
    void checkWinner(const Touch& t);
    void finish();
    std::shared_ptr<View> hitAt(Point windowPoint, const View* passOver = nullptr);

    View* root_;
    bool tracking_ = false;
    bool viewCancelled_ = false;
    std::shared_ptr<View> view_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::shared_ptr<GestureRecognizer> winner_;
    Point last_;
    double lastTime_ = 0;
    std::uint64_t pausesAtBegin_ = 0;
};

}  // namespace kit
