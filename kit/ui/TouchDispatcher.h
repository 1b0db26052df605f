#pragma once
#include <memory>
#include <vector>

#include "kit/ui/View.h"

namespace kit {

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
// View's default touches* pass the touch up to the superview (responder chain).
class TouchDispatcher {
public:
    // `root` is the window (or any root view); it must outlive the dispatcher.
    explicit TouchDispatcher(View& root) : root_(&root) {}

    // A touch in window coordinates; timestamp 0 takes the run loop's clock.
    void dispatch(const Touch& touch);
    void touchBegan(Point windowPoint) { send(windowPoint, TouchPhase::Began); }
    void touchMoved(Point windowPoint) { send(windowPoint, TouchPhase::Moved); }
    void touchEnded(Point windowPoint) { send(windowPoint, TouchPhase::Ended); }
    void touchCancelled() { send(last_, TouchPhase::Cancelled); }

    bool isTracking() const { return tracking_; }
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

    View* root_;
    bool tracking_ = false;
    bool viewCancelled_ = false;
    std::shared_ptr<View> view_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::shared_ptr<GestureRecognizer> winner_;
    Point last_;
    double lastTime_ = 0;
};

}  // namespace kit
