#include "kit/ui/TouchDispatcher.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Control.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextInput.h"

namespace kit {

namespace {
std::vector<const TouchPause*>& pauses() {
    static std::vector<const TouchPause*> live;
    return live;
}

std::uint64_t& pausesBegun() {
    static std::uint64_t count = 0;
    return count;
}

// In a first moment (refuseTouchesFor, refuseFirstMoment): no touch at all.
bool refusedOutright(const View& hit, View::Press press) {
    for (const View* v = &hit; v; v = v->superviewPointer())
        if (v->refuses(press)) return true;
    return false;
}

std::optional<double>& pressMoment() {
    static std::optional<double> moment;
    return moment;
}

constexpr double kNoRun = std::numeric_limits<double>::infinity();

// Presses close enough to be one hand's double click, or its burst: each
// sooner than View::kSlowestDoubleClick after the one before and, for clicks,
// about where it was. A run belongs to the clock of the loop it came on.
struct Run {
    double first = 0;
    double last = 0;
    std::optional<Point> at;
    std::weak_ptr<const void> loop;

    bool goesOnWith(double now, std::optional<Point> p) const {
        const bool ours =
            RunLoop::hasMain() && !loop.expired() && loop.lock() == RunLoop::main().lifeToken().lock();
        const bool near = !p || !at || std::hypot(p->x - at->x, p->y - at->y) <= TouchDispatcher::kSamePlace;
        return ours && now - last < View::kSlowestDoubleClick && near;
    }
    // What a press now must find at rest before: the first press of the run
    // it goes on with.
    double since(double now, std::optional<Point> p) const { return goesOnWith(now, p) ? first : kNoRun; }
    // A press now goes on with the run, else begins one when `begins`.
    void note(double now, std::optional<Point> p, bool begins = true) {
        if (!RunLoop::hasMain()) return;
        if (!goesOnWith(now, p)) {
            if (!begins) {
                loop.reset();
                return;
            }
            first = now;
            loop = RunLoop::main().lifeToken();
        }
        last = now;
        at = p;
    }
};

Run& clickRun() {
    static Run run;
    return run;
}

// The clicks that pressed something (not a field's focus, nor one refused),
// wherever they were: what a key a moment after goes on with.
Run& pressingClicks() {
    static Run run;
    return run;
}

// Begun by a key that pressed something: a key refused goes on with a run
// but begins none, so it holds back no key after it.
Run& keyRun() {
    static Run run;
    return run;
}

// A burst of clicks on a pad is taken whole or not at all: once a key of it
// is refused, so is every later one until the clicks pause, so a code is
// never typed with its first digits missing.
struct PadBurst {
    Run clicks;
    bool refused = false;

    bool holds(double now, bool onPad) const { return onPad && refused && clicks.goesOnWith(now, std::nullopt); }
    // Counts a click beginning now; true when the burst refuses it.
    bool note(double now, bool onPad, bool refusedAnyway) {
        if (!clicks.goesOnWith(now, std::nullopt)) refused = false;
        clicks.note(now, std::nullopt);
        if (!onPad) return false;
        if (refused) return true;
        refused = refusedAnyway;
        return false;
    }
};

PadBurst& padBurst() {
    static PadBurst burst;
    return burst;
}

bool onPad(const View& hit) { return View::clickActs(hit) && Keyboard::liesOnKeys(hit); }

// What a press now must find at rest before: the first press of the run it
// goes on with. A key goes on with the clicks that pressed something just
// before it, wherever they were, and a click with the keys, so a click and
// then Enter (or Enter and then a click) a moment apart press nothing that
// came to rest between them.
double restedBefore(double now, std::optional<Point> at, View::Press press) {
    const double clicks = press == View::Press::Key ? pressingClicks().since(now, std::nullopt) : clickRun().since(now, at);
    return std::min(clicks, keyRun().since(now, std::nullopt));
}

// What acts on a click, while it or what it lies in has not yet rested a
// double click's interval where it is, or came to rest since `since` (the
// first press of the hand's run): no click, though a drag may begin.
bool settling(const View& hit, double since) {
    if (!View::clickActs(hit)) return false;
    for (const View* v = &hit; v; v = v->superviewPointer())
        if (v->isSettling() || v->restsSince(since)) return true;
    return false;
}

bool refused(const View& hit, View::Press press, double since) {
    return refusedOutright(hit, press) || settling(hit, since);
}

bool within(const View& v, const View& ancestor) {
    for (const View* a = &v; a; a = a->superviewPointer())
        if (a == &ancestor) return true;
    return false;
}

bool active(const GestureRecognizer& g) {
    return g.state() != GestureState::Failed && g.state() != GestureState::Cancelled &&
           !(g.state() == GestureState::Ended);
}
bool winning(const GestureRecognizer& g) {
    return g.state() == GestureState::Began || g.state() == GestureState::Changed || g.state() == GestureState::Ended;
}
}  // namespace

TouchPause::TouchPause() {
    if (RunLoop::hasMain()) loop_ = RunLoop::main().lifeToken();
    ++pausesBegun();
    hold();
}

std::uint64_t TouchPause::begun() { return pausesBegun(); }

TouchPause::~TouchPause() { letGo(); }

TouchPause::TouchPause(TouchPause&& other) noexcept : loop_(other.loop_) {
    if (other.held_) hold();
    other.letGo();
}

TouchPause& TouchPause::operator=(TouchPause&& other) noexcept {
    if (this != &other) {
        letGo();
        loop_ = other.loop_;
        if (other.held_) hold();
        other.letGo();
    }
    return *this;
}

void TouchPause::hold() {
    if (held_) return;
    held_ = true;
    pauses().push_back(this);
}

void TouchPause::letGo() {
    if (!held_) return;
    held_ = false;
    std::erase(pauses(), this);
}

bool TouchPause::active() {
    for (const TouchPause* p : pauses())
        if (!p->loop_.expired()) return true;
    return false;
}

std::shared_ptr<View> TouchDispatcher::hitAt(Point windowPoint, const View* passOver) {
    root_->layoutIfNeeded();
    const Point p = root_->convertPointFrom(windowPoint, nullptr);
    auto hit = root_->hitTest(p);
    if (!hit || !passOver || !within(*hit, *passOver)) return hit;
    // What lies beneath it: the root's other subviews, topmost first.
    const auto& subs = root_->subviews();
    for (std::size_t i = subs.size(); i-- > 0;) {
        View& s = *subs[i];
        if (&s == passOver) continue;
        if (auto beneath = s.hitTest(s.convertPointFrom(p, root_))) return beneath;
    }
    return root_->pointInside(p) ? root_->shared_from_this() : nullptr;
}

bool TouchDispatcher::reaches(const View& target, const View* passOver, View::Press press) {
    if (TouchPause::active()) return false;
    root_->layoutIfNeeded();
    Rect visible = target.convertRectTo(target.bounds(), nullptr);
    bool inRoot = false;
    for (const View* v = &target; v; v = v->superviewPointer()) {
        if (v != &target && (v->clipsToBounds() || v == root_))
            visible = visible.intersection(v->convertRectTo(v->bounds(), nullptr));
        if (v == root_) {
            inRoot = true;
            break;
        }
    }
    if (!inRoot || visible.isEmpty()) return false;
    const Point centre{visible.midX(), visible.midY()};
    auto hit = hitAt(centre, passOver);
    if (!hit || !within(*hit, target)) return false;
    const double now = PressMoment::now();
    if (refused(*hit, press, restedBefore(now, centre, press))) return false;
    return press == View::Press::Key || !padBurst().holds(now, onPad(*hit));
}

bool TouchDispatcher::swallows(Point windowPoint) {
    if (TouchPause::active()) return true;
    auto hit = hitAt(windowPoint);
    if (!hit) return false;
    const double now = PressMoment::now();
    return refused(*hit, View::Press::Click, restedBefore(now, windowPoint, View::Press::Click)) ||
           padBurst().holds(now, Keyboard::keysRisingUnder(windowPoint) || onPad(*hit));
}

void TouchDispatcher::noteKeyPress(bool pressed) { keyRun().note(PressMoment::now(), std::nullopt, pressed); }

PressMoment::PressMoment(double at) : outer_(pressMoment()) { pressMoment() = at; }

PressMoment::~PressMoment() { pressMoment() = outer_; }

double PressMoment::now() {
    const double now = Animator::now();
    return pressMoment() ? std::min(*pressMoment(), now) : now;
}

void TouchDispatcher::send(Point p, TouchPhase phase) {
    Touch t;
    t.windowLocation = p;
    t.phase = phase;
    dispatch(t);
}

void TouchDispatcher::dispatch(const Touch& touch) {
    Touch t = touch;
    if (t.timestamp == 0) t.timestamp = Animator::now();
    // Screens began to slide since this touch came down: it ends here.
    if (tracking_ && (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) &&
        (TouchPause::active() || TouchPause::begun() != pausesAtBegin_))
        t.phase = TouchPhase::Cancelled;
    last_ = t.windowLocation;
    lastTime_ = t.timestamp;
    switch (t.phase) {
        case TouchPhase::Began: {
            View::notePress();
            if (tracking_) {
                Touch c = t;
                c.phase = TouchPhase::Cancelled;
                for (auto& g : recognizers_) g->touchesCancelled(c);
                if (view_ && !viewCancelled_) view_->touchesCancelled(c);
                finish();
            }
            // The hand's run and the pad's burst count every click, whatever becomes of it.
            const double now = PressMoment::now();
            const double since = restedBefore(now, t.windowLocation, View::Press::Click);
            clickRun().note(now, t.windowLocation);
            auto hit = hitAt(t.windowLocation);
            const bool outright = TouchPause::active() || !hit || refusedOutright(*hit, View::Press::Click);
            const bool unrested = !outright && settling(*hit, since);
            const bool rising = Keyboard::keysRisingUnder(t.windowLocation);
            const bool burstRefused =
                padBurst().note(now, rising || (hit && onPad(*hit)), rising || outright || unrested);
            pressingClicks().note(now, std::nullopt, !outright && !unrested && View::clickActs(*hit));
            if (outright) return;
            pausesAtBegin_ = TouchPause::begun();
            view_ = std::move(hit);
            // Before the button, the row or the recogniser reads the field
            // being edited; a word it refuses is all this click does.
            if (textinput::endCompositionBefore(*view_) == textinput::Composition::Refused) {
                view_.reset();
                return;
            }
            tracking_ = true;
            // A click on what has not rested goes nowhere; a finger that
            // moves on from it still drags what it lies in.
            const bool dragOnly = unrested || burstRefused;
            viewCancelled_ = dragOnly;
            bool controlBelow = false;
            for (View* v = view_.get(); v; v = v->superviewPointer()) {
                auto gestures = v->gestureRecognizers();
                for (auto& g : gestures) {
                    if (!g->isEnabled()) continue;
                    if (dragOnly && !dynamic_cast<const PanGestureRecognizer*>(g.get())) continue;
                    if (g->isTap() && controlBelow) continue;
                    g->reset();
                    if (g->shouldReceiveTouch && !g->shouldReceiveTouch(*g, t)) continue;
                    recognizers_.push_back(g);
                }
                if (auto* c = dynamic_cast<Control*>(v); c && c->isEnabled()) controlBelow = true;
                if (v == root_) break;
            }
            for (auto& g : recognizers_) g->touchesBegan(t);
            checkWinner(t);
            if (!viewCancelled_) view_->touchesBegan(t);
            break;
        }
        case TouchPhase::Moved: {
            if (!tracking_) return;
            auto gs = recognizers_;
            for (auto& g : gs)
                if (active(*g) || g == winner_) g->touchesMoved(t);
            checkWinner(t);
            if (!viewCancelled_ && view_) view_->touchesMoved(t);
            break;
        }
        case TouchPhase::Ended: {
            if (!tracking_) return;
            auto gs = recognizers_;
            for (auto& g : gs)
                if (active(*g) || g == winner_) g->touchesEnded(t);
            checkWinner(t);
            auto v = view_;
            bool cancelled = viewCancelled_;
            finish();
            if (!cancelled && v) v->touchesEnded(t);
            break;
        }
        case TouchPhase::Cancelled: {
            if (!tracking_) return;
            auto gs = recognizers_;
            for (auto& g : gs) g->touchesCancelled(t);
            auto v = view_;
            bool cancelled = viewCancelled_;
            finish();
            if (!cancelled && v) v->touchesCancelled(t);
            break;
        }
    }
}

void TouchDispatcher::checkWinner(const Touch& t) {
    if (winner_) return;
    for (auto& g : recognizers_) {
        if (!winning(*g)) continue;
        winner_ = g;
        for (auto& other : recognizers_) {
            if (other == g || !active(*other)) continue;
            bool together = (g->shouldRecognizeSimultaneously && g->shouldRecognizeSimultaneously(*g, *other)) ||
                            (other->shouldRecognizeSimultaneously && other->shouldRecognizeSimultaneously(*other, *g));
            if (!together) other->fail();
        }
        if (g->cancelsTouchesInView() && !viewCancelled_ && view_) {
            viewCancelled_ = true;
            Touch c = t;
            c.phase = TouchPhase::Cancelled;
            view_->touchesCancelled(c);
        }
        return;
    }
}

void TouchDispatcher::finish() {
    tracking_ = false;
    view_.reset();
    recognizers_.clear();
    winner_.reset();
    viewCancelled_ = false;
}

std::shared_ptr<View> TouchDispatcher::tap(View& root, Point windowPoint) {
    TouchDispatcher d(root);
    d.touchBegan(windowPoint);
    auto hit = d.touchedView();
    d.touchEnded(windowPoint);
    return hit;
}

void TouchDispatcher::drag(View& root, Point from, Point to, int steps, double seconds) {
    if (steps < 1) steps = 1;
    TouchDispatcher d(root);
    d.touchBegan(from);
    const bool manual = RunLoop::hasMain() && RunLoop::main().isManual();
    for (int i = 1; i <= steps; ++i) {
        if (manual && seconds > 0) RunLoop::main().advance(seconds / steps);
        d.touchMoved({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    d.touchEnded(to);
}

}  // namespace kit
