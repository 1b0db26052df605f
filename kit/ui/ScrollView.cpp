/*
 * Scrolls content by moving its own bounds origin. A pan recognizer turns finger movement into
 * beginDrag, dragBy and endDrag. Wheel notches act as a drag that ends after a quiet period.
 * Glides toward a target run as frame ticks posted on the main run loop. Keyboard frame
 * notifications set a bottom overlap that widens the bottom inset, and they scroll the edited
 * field into view. Observers are held weakly, and every posted callback checks the weak alive_
 * token first, so a callback that outlives the view does nothing.
 */
#include "kit/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kit/ui/Keyboard.h"
#include "kit/ui/TextInput.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;
// A release faster than this (points per second) flips to the next page.
constexpr double kPageFlickVelocity = 300;

// Eases from 0 at t = 0 through 0.5 at t = 0.5 to 1 at t = 1, slow at both ends.
double easeInOut(double t) { return 0.5 - 0.5 * std::cos(t * M_PI); }
// Without a main loop, glides never tick; startAnim finishes them at once, so this zero is never
// divided.
double now() { return RunLoop::hasMain() ? RunLoop::main().now() : 0.0; }
}  // namespace

// Holds a raw back-pointer to its scroll view; the destructor clears it, so touch handlers and the
// action do nothing afterwards.
class ScrollView::Pan : public PanGestureRecognizer {
public:
    explicit Pan(ScrollView* owner) : owner_(owner) {}
    ScrollView* owner_;

    void touchesBegan(const Touch& t) override {
        PanGestureRecognizer::touchesBegan(t);
        if (!owner_) return;
        // A finger on a gliding view stops it where it is (and does nothing else) until it lets go.
        owner_->touchStoppedScrolling_ = owner_->anim_.active;
        if (owner_->anim_.active) owner_->stopScrolling();
        owner_->tracking_ = true;
    }
    void touchesMoved(const Touch& t) override {
        if (owner_ && state() == GestureState::Possible) {
            // Checked once the finger has moved the minimum distance while still Possible. The
            // dominant axis decides, e.g. dx 12, dy 3 is horizontal. If that axis cannot scroll,
            // the base handler records the move instead of the pan's own, and then the pan fails
            // rather than beginning.
            const double dx = t.windowLocation.x - startLocation_.x, dy = t.windowLocation.y - startLocation_.y;
            if (std::hypot(dx, dy) >= minimumMovement) {
                const bool horizontal = std::fabs(dx) > std::fabs(dy);
                if (!owner_->scrollEnabled_ || (horizontal ? !owner_->canScrollX() : !owner_->canScrollY())) {
                    GestureRecognizer::touchesMoved(t);
                    fail();
                    owner_->letGo();
                    return;
                }
            }
        }
        PanGestureRecognizer::touchesMoved(t);
    }
    void touchesEnded(const Touch& t) override {
        PanGestureRecognizer::touchesEnded(t);
        // Only a touch that never became a drag settles here; a drag settles through endDrag.
        if (owner_ && !owner_->dragging_) owner_->letGo();
    }
    void touchesCancelled(const Touch& t) override {
        PanGestureRecognizer::touchesCancelled(t);
        if (owner_ && !owner_->dragging_) owner_->letGo();
    }
};

ScrollView::ScrollView() {
    setClipsToBounds(true);
    setupPan();
}

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    setupPan();
}

// The glide tick and the wheel timer are cancelled, and the pan is detached, because both hold
// this raw pointer.
ScrollView::~ScrollView() {
    cancelTick();
    if (wheelRest_ && RunLoop::hasMain()) RunLoop::main().cancel(wheelRest_);
    if (pan_) static_cast<Pan&>(*pan_).owner_ = nullptr;
}

void ScrollView::setContentSize(Size s) {
    // Only redraws: the current offset is not clamped to the new size.
    if (s == contentSize_) return;
    contentSize_ = s;
    setNeedsDisplay();
}

void ScrollView::setContentInset(EdgeInsets insets) {
    if (insets == contentInset_) return;
    contentInset_ = insets;
    setNeedsLayout();
}

void ScrollView::setBounds(Rect b) {
    const Point before = bounds().origin;
    View::setBounds(b);
    // An origin change made from outside reports a scroll; during setOffsetInternal the flag
    // suppresses this, because that path reports the change itself.
    if (!settingOffset_ && bounds().origin != before) {
        contentOffsetDidChange();
        notifyDidScroll();
    }
}

void ScrollView::setOffsetInternal(Point p) {
    // Unclamped: callers decide whether the offset may pass the edges.
    if (p == bounds().origin) return;
    settingOffset_ = true;
    setBoundsOrigin(p);
    settingOffset_ = false;
    contentOffsetDidChange();
    notifyDidScroll();
}

void ScrollView::notifyDidScroll() {
    notifyAll([this](ScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void ScrollView::setContentOffset(Point p, bool animated) {
    // A new offset replaces any glide in progress; the replaced one reports nothing.
    cancelTick();
    anim_ = {};
    decelerating_ = false;
    if (!animated) {
        setOffsetInternal(p);
        return;
    }
    startAnim(AnimKind::Scroll, p, kAnimationDuration);
}

void ScrollView::addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer) {
    observers_.push_back(std::move(observer));
}

void ScrollView::removeScrollObserver(const ScrollViewDelegate* observer) {
    // Expired observers are dropped at the same time as the one named.
    std::erase_if(observers_, [observer](const std::weak_ptr<ScrollViewDelegate>& w) {
        auto o = w.lock();
        return !o || o.get() == observer;
    });
}

// With a top inset of 64, the content can be pulled down to y -64, so its start shows below that
// inset.
Point ScrollView::minContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

EdgeInsets ScrollView::adjustedContentInset() const {
    EdgeInsets in = contentInset_;
    // A keyboard overlap replaces the bottom inset only when it is larger, e.g. inset 20 and
    // overlap 216 give 216.
    in.bottom = std::max(in.bottom, keyboardOverlap_);
    return in;
}

// Example: content height 1000 and bounds height 667 give a maximum y of 333. Content of 300 would
// give -367, but this is raised to -top inset, so the maximum never falls below the minimum.
Point ScrollView::maxContentOffset() const {
    const Size b = bounds().size;
    const double bottom = adjustedContentInset().bottom;
    return {std::max(contentSize_.width + contentInset_.right - b.width, -contentInset_.left),
            std::max(contentSize_.height + bottom - b.height, -contentInset_.top)};
}

Point ScrollView::clampOffset(Point p) const {
    const Point lo = minContentOffset(), hi = maxContentOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

bool ScrollView::canScrollX() const {
    if (!scrollEnabled_) return false;
    const bool overflow = contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
    // With bounce and always-bounce on, content that fits can still be dragged.
    return overflow || (bounces_ && alwaysBounceHorizontal_);
}

bool ScrollView::canScrollY() const {
    if (!scrollEnabled_) return false;
    // Uses the adjusted bottom, so a keyboard can make content that fits scrollable.
    const bool overflow = contentSize_.height + contentInset_.top + adjustedContentInset().bottom > bounds().height();
    return overflow || (bounces_ && alwaysBounceVertical_);
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Point o = contentOffset();
    const Size b = bounds().size;
    // The far edge is fixed first and the near edge second, so a rect larger than the view shows
    // its start. With bounds height 600, a rect from y 100 to 900 and offset 0: first o.y = 300,
    // then o.y = 100.
    if (rect.maxX() > o.x + b.width) o.x = rect.maxX() - b.width;
    if (rect.minX() < o.x) o.x = rect.minX();
    if (rect.maxY() > o.y + b.height) o.y = rect.maxY() - b.height;
    if (rect.minY() < o.y) o.y = rect.minY();
    o = clampOffset(o);
    if (o != contentOffset()) setContentOffset(o, animated);
}

// --- the keyboard ----------------------------------------------------------------

void ScrollView::didMoveToWindow() {
    View::didMoveToWindow();
    // Keyboard notifications are watched only while the view is in a window; leaving the window
    // drops any overlap.
    if (!window()) {
        keyboard_.reset();
        keyboardOverlap_ = 0;
        return;
    }
    keyboard_ = Observation(this, KeyboardWillChangeFrameNotification, nullptr,
                            [this](const Notification& note) { keyboardWillChangeFrame(note); });
}

void ScrollView::keepHintWithField(const std::shared_ptr<View>& field, const std::shared_ptr<View>& hint) {
    // One hint per field: an earlier pairing for the same field is replaced, and pairings of dead
    // fields are removed.
    std::erase_if(hints_, [&](const auto& entry) { return entry.first.expired() || entry.first.lock() == field; });
    if (field && hint) hints_.emplace_back(field, hint);
}

Rect ScrollView::revealRect(const View& view) const {
    // The row (or whatever this view holds directly) that holds the field,
    // when it fits; else the field itself.
    const View* child = &view;
    while (child->superview() && child->superview().get() != this) child = child->superview().get();
    // Room is the height between the insets, e.g. 667 - 64 - 216 = 387 with a keyboard.
    const double room = bounds().height() - contentInset_.top - adjustedContentInset().bottom;
    Rect shown = convertRectFrom(view.bounds(), &view);
    if (child->superview().get() == this && child->frame().height() <= room) shown = child->frame();
    // With the field's hint, when both fit.
    for (const auto& [field, kept] : hints_) {
        const auto hint = kept.lock();
        if (field.lock().get() != &view || !hint || !hint->isDescendantOf(this)) continue;
        const Rect line = convertRectFrom(hint->bounds(), hint.get());
        const double top = std::min(shown.minY(), line.minY()), bottom = std::max(shown.maxY(), line.maxY());
        // The union with the hint is taken only if it still fits; otherwise the hint is left out.
        if (bottom - top <= room) shown = Rect(shown.x(), top, shown.width(), bottom - top);
    }
    return shown;
}

void ScrollView::keyboardWillChangeFrame(const Notification& note) {
    // Paging views ignore the keyboard entirely.
    if (pagingEnabled_ || !window()) return;
    const Rect screen = window()->bounds();
    // When the note carries no frame, the default is a zero-height keyboard at the screen's
    // bottom, which covers nothing.
    const KeyboardMove move = keyboardMoveOf(note, Rect(0, screen.height(), screen.width(), 0));
    const Rect here = convertRectTo(bounds(), nullptr);
    // Covered is the part of this view below the keyboard's top, e.g. view bottom 667 and keyboard
    // top 451 give 216, clamped to the view's height.
    const double covered =
        move.endFrame.y() < screen.height() ? std::clamp(here.maxY() - move.endFrame.y(), 0.0, here.height()) : 0.0;
    if (covered != keyboardOverlap_) {
        keyboardOverlap_ = covered;
        setNeedsLayout();
    }

    Point o = contentOffset();
    auto responder = View::firstResponder();
    bool inside = false;
    for (auto v = responder ? responder->superview() : nullptr; v && !inside; v = v->superview())
        inside = v.get() == this;
    // Scrolls just enough to lift the revealed rect above the keyboard. If the rect is still
    // taller than the room, its top wins against the top inset; the result is clamped to the legal
    // range.
    if (covered > 0 && inside) {
        const Rect r = revealRect(*responder);
        const double bottom = o.y + bounds().height() - adjustedContentInset().bottom;
        if (r.maxY() > bottom) o.y += r.maxY() - bottom;
        if (r.minY() < o.y + contentInset_.top) o.y = r.minY() - contentInset_.top;
        o.y = std::clamp(o.y, minContentOffset().y, maxContentOffset().y);
    } else if (isDecelerating() || isScrollAnimating()) {
        return;
    } else {
        // The space goes with the keyboard: back inside what the insets allow now.
        o.y = std::min(o.y, maxContentOffset().y);
    }
    // Animates only when the keyboard animates, and never fights a finger that is dragging.
    if (o != contentOffset() && !isDragging()) setContentOffset(o, move.duration > 0);
}

// --- drags ---------------------------------------------------------------------

void ScrollView::beginDrag() {
    // A drag stops any glide without its did-end callback, and remembers its start offset for
    // paging.
    if (dragging_ || !scrollEnabled_) return;
    stopScrolling();
    tracking_ = true;
    dragging_ = true;
    dragStartOffset_ = contentOffset();
    notifyAll([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDragging(*this); });
}

void ScrollView::dragBy(Point fingerDelta) {
    if (!dragging_) return;
    Point o = contentOffset();
    // Moving the finger down moves the content down, so the offset goes the opposite way; axes
    // that cannot scroll stay put.
    if (canScrollX()) o.x -= fingerDelta.x;
    if (canScrollY()) o.y -= fingerDelta.y;
    // With bounce on, a drag may leave the offset past the edges; endDrag settles it back.
    if (!bounces_) o = clampOffset(o);
    setOffsetInternal(o);
}

Point ScrollView::settleTarget(Point v) const {
    const Point o = contentOffset();
    // Without paging, the target is the nearest legal offset, equal to the current one unless the
    // view is past an edge.
    if (!pagingEnabled_) return clampOffset(o);
    const Size b = bounds().size;
    auto page = [](double offset, double start, double velocity, double pageSize, double content) {
        if (pageSize <= 0) return offset;
        // Index of the last page; the epsilon keeps content that is an exact multiple of the page
        // size, give or take rounding, from gaining an empty page.
        const double last = std::max(0.0, std::ceil(content / pageSize - 1e-9) - 1);
        double p;
        // Example: width 375, content 1125 gives last page 2. A flick at -500 from a start offset
        // of 375 goes to page 2 (750). A slow release at 500 rounds to page 1 (375).
        if (std::fabs(velocity) > kPageFlickVelocity)
            p = std::round(start / pageSize) + (velocity < 0 ? 1 : -1);
        else
            p = std::round(offset / pageSize);
        return std::clamp(p, 0.0, last) * pageSize;
    };
    Point t{page(o.x, dragStartOffset_.x, canScrollX() ? v.x : 0, b.width, contentSize_.width),
            page(o.y, dragStartOffset_.y, canScrollY() ? v.y : 0, b.height, contentSize_.height)};
    return clampOffset(t);
}

void ScrollView::endDrag(Point fingerVelocity) {
    if (!dragging_) return;
    dragging_ = false;
    tracking_ = false;
    // Computed before notifying, so the flag passed to did-end-dragging reflects the state at
    // release.
    const bool willDecelerate = settleTarget(fingerVelocity) != contentOffset();
    notifyAll([this, willDecelerate](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, willDecelerate); });
    // Listeners may have moved the insets (a refresh header holding itself open).
    const Point target = settleTarget(fingerVelocity);
    // A listener may have begun a new drag or glide; that one wins.
    if (dragging_ || anim_.active) return;
    if (target == contentOffset()) {
        // A listener changed the insets so that nothing is left to settle, yet the deceleration
        // already promised is reported as ended.
        if (willDecelerate) notifyAll([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
        return;
    }
    decelerating_ = true;
    notifyAll([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(*this); });
    // Checked again because will-begin-decelerating listeners may stop scrolling or start a glide
    // of their own.
    if (decelerating_ && !anim_.active && !dragging_) startAnim(AnimKind::Settle, target, kAnimationDuration);
}

void ScrollView::scrollBy(Point offsetDelta, Point fingerVelocity) {
    beginDrag();
    if (!dragging_) return;
    // A few steps, as a finger would report them.
    constexpr int kSteps = 4;
    // Each step moves the offset by a quarter of the delta, e.g. (0, 100) goes in four steps of
    // 25; a listener that ends the drag stops the loop.
    for (int i = 0; i < kSteps && dragging_; ++i)
        dragBy({-offsetDelta.x / kSteps, -offsetDelta.y / kSteps});
    endDrag(fingerVelocity);
}

void ScrollView::wheelBy(Point d) {
    if (!scrollEnabled_) return;
    if (!wheeling_) {
        if (dragging_) return;  // a finger has it
        // As a finger's touch would, the first notch ends the word being
        // composed, and one the field refuses is all it does.
        if (textinput::endCompositionBefore(*this) == textinput::Composition::Refused) return;
        beginDrag();
        if (!dragging_) return;
        wheeling_ = true;
    }
    const Point lo = minContentOffset(), hi = maxContentOffset();
    Point o = contentOffset();
    if (canScrollX()) o.x = std::clamp(o.x + d.x, lo.x, hi.x);
    // Wheel deltas add to the offset directly. At the bottom, a bouncing view may pass the end by
    // kWheelPastEnd; the outer max keeps the upper bound at or above the lower one.
    if (canScrollY()) o.y = std::clamp(o.y + d.y, lo.y, std::max(lo.y, hi.y + (bounces_ ? kWheelPastEnd : 0)));
    if (o != contentOffset()) setOffsetInternal(o);
    if (!RunLoop::hasMain()) {
        endWheel();
        return;
    }
    // Each notch pushes the rest timer back, so the drag ends only after kWheelRestSeconds pass
    // without a notch.
    if (wheelRest_) RunLoop::main().cancel(wheelRest_);
    std::weak_ptr<int> alive = alive_;
    wheelRest_ = RunLoop::main().postDelayed(kWheelRestSeconds, [this, alive] {
        if (!alive.lock()) return;
        wheelRest_ = 0;
        endWheel();
    });
}

void ScrollView::endWheel() {
    if (!wheeling_) return;
    wheeling_ = false;
    endDrag({});
}

void ScrollView::letGo() {
    tracking_ = false;
    // A glide stopped past an edge (a bounce, a refresh header closing) or between pages would stay there.
    if (!touchStoppedScrolling_ || dragging_ || anim_.active) return;
    const Point target = settleTarget({});
    if (target == contentOffset()) return;
    decelerating_ = true;
    startAnim(AnimKind::Settle, target, kAnimationDuration);
}

void ScrollView::stopScrolling() {
    // Stops silently: no did-end callback is sent for the cut glide.
    cancelTick();
    anim_ = {};
    decelerating_ = false;
}

// --- glides ----------------------------------------------------------------------

void ScrollView::cancelTick() {
    if (anim_.tick && RunLoop::hasMain()) RunLoop::main().cancel(anim_.tick);
    anim_.tick = 0;
}

// Always replaces the current glide. Without a main loop, it jumps to the target and reports at
// once.
void ScrollView::startAnim(AnimKind kind, Point to, double duration) {
    cancelTick();
    anim_ = {};
    anim_.active = true;
    anim_.kind = kind;
    anim_.from = contentOffset();
    anim_.to = to;
    anim_.start = now();
    anim_.duration = duration;
    if (!RunLoop::hasMain()) {
        finishAnim(true);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    anim_.tick = RunLoop::main().postDelayed(kFrameInterval, [this, alive] {
        if (alive.lock()) step();
    });
}

void ScrollView::step() {
    anim_.tick = 0;
    if (!anim_.active) return;
    // Progress comes from elapsed time, not from the tick count, so late ticks catch up. Halfway
    // (t = 0.5) eases to 0.5, e.g. from y 0 to 200 gives 100.
    const double t = anim_.duration > 0 ? (now() - anim_.start) / anim_.duration : 1;
    if (t >= 1 - 1e-9) {
        finishAnim(true);
        return;
    }
    const double e = easeInOut(t);
    setOffsetInternal({anim_.from.x + (anim_.to.x - anim_.from.x) * e, anim_.from.y + (anim_.to.y - anim_.from.y) * e});
    if (!anim_.active || anim_.tick) return;  // a callback started something else
    std::weak_ptr<int> alive = alive_;
    anim_.tick = RunLoop::main().postDelayed(kFrameInterval, [this, alive] {
        if (alive.lock()) step();
    });
}

void ScrollView::finishAnim(bool reached) {
    // Kind and target are saved first, because anim_ is reset before the final move and its
    // callbacks.
    const AnimKind kind = anim_.kind;
    const Point to = anim_.to;
    cancelTick();
    anim_ = {};
    // When called with false, the glide stops where it is but still reports its end.
    if (reached) setOffsetInternal(to);
    if (anim_.active) return;  // did-scroll started a new glide
    if (kind == AnimKind::Settle) {
        decelerating_ = false;
        notifyAll([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
    } else if (kind == AnimKind::Scroll) {
        notifyAll([this](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*this); });
    }
}

// --- touches -----------------------------------------------------------------------

void ScrollView::setupPan() {
    auto pan = std::make_shared<Pan>(this);
    pan->addAction([](GestureRecognizer& g) {
        auto& p = static_cast<Pan&>(g);
        ScrollView* sv = p.owner_;
        if (!sv) return;
        const Point tr = p.translationInView(nullptr);
        switch (g.state()) {
            case GestureState::Began:
                // The whole way the finger went counts, the slop included, so
                // that a scripted drag moves the content by its full length.
                sv->beginDrag();
                // panLast_ holds the translation already applied, so each state applies only the
                // difference since the last one.
                sv->panLast_ = {};
                sv->dragBy(tr);
                sv->panLast_ = tr;
                break;
            case GestureState::Changed:
                sv->dragBy(tr - sv->panLast_);
                sv->panLast_ = tr;
                break;
            case GestureState::Ended:
                sv->dragBy(tr - sv->panLast_);
                sv->panLast_ = tr;
                sv->endDrag(p.velocityInView(nullptr));
                break;
            // A cancelled pan ends the drag with no velocity, which settles into bounds or onto a
            // page without a flick.
            case GestureState::Cancelled: sv->endDrag({}); break;
            default: break;
        }
    });
    pan_ = pan;
    addGestureRecognizer(pan_);
}

void ScrollView::setScrollEnabled(bool e) {
    scrollEnabled_ = e;
    // The pan is disabled as well, so touches reach no drag at all.
    if (pan_) pan_->setEnabled(e);
}

std::string ScrollView::debugState() const {
    // snprintf truncates a line that would overflow the 96 bytes.
    char buf[96];
    std::snprintf(buf, sizeof buf, "offset=(%g,%g) content=(%g,%g)", contentOffset().x, contentOffset().y,
                  contentSize_.width, contentSize_.height);
    std::string s = buf;
    if (dragging_) s += " dragging";
    if (pagingEnabled_) s += " paging";
    return s;
}

}  // namespace kit
