#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/View.h"

namespace kit {

class ScrollView;

// Everything optional. Each call names the scroll view, so one object can
// serve a pager and the tables inside it.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// The content offset is the bounds origin. A drag moves it with the finger;
// on release it settles: onto a page when paging, back inside the content when
// it was pulled past an edge, else it stays where the finger left it. A finger
// that stops a glide holds the view there; it settles so once the finger lets go.
// While the keyboard covers its lower part, the covered part counts as inset
// (so everything can be scrolled above the keyboard) and a first responder
// inside is scrolled into the space left; when the keyboard goes, so does the
// inset. Pagers keep their pages.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(Rect frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s);
    Point contentOffset() const { return bounds().origin; }
    // Animated: 0.25 s, did-scroll at every frame, then did-end-scrolling-animation.
    // Not animated inside View::animate: the bounds origin animates as any property.
    void setContentOffset(Point p, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(EdgeInsets insets);
    // The content inset with the keyboard's cover: the bottom is the larger of the two.
    EdgeInsets adjustedContentInset() const;
    // How much of the view the keyboard covers from below (0 when it is down).
    double keyboardOverlap() const { return keyboardOverlap_; }
    // Keeps `hint` (a descendant: the line under a field that says what it
    // may take) above the keyboard with `field` while the field is edited,
    // when both fit in the room left. Both are held weakly.
    void keepHintWithField(const std::shared_ptr<View>& field, const std::shared_ptr<View>& hint);

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool p) { pagingEnabled_ = p; }
    bool bounces() const { return bounces_; }
    void setBounces(bool b) { bounces_ = b; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool b) { alwaysBounceVertical_ = b; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool b) { alwaysBounceHorizontal_ = b; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool s) { showsVertical_ = s; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool s) { showsHorizontal_ = s; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool e);
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool s) { scrollsToTop_ = s; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> d) { delegate_ = std::move(d); }
    // Listeners hear the same calls after the delegate (pull-to-refresh controls
    // and the like); held weakly, in the order added.
    void addScrollObserver(std::weak_ptr<ScrollViewDelegate> observer);
    void removeScrollObserver(const ScrollViewDelegate* observer);

    // Finger down on the content (before it moves) / dragging (moved past the slop).
    bool isTracking() const {
        return dragging_ || (tracking_ && pan_ && pan_->state() == GestureState::Possible);
    }
    bool isDragging() const { return dragging_; }
    // Settling after a release (page, bounce-back).
    bool isDecelerating() const { return decelerating_; }
    bool isScrollAnimating() const { return anim_.active; }
    // Whether a drag that way moves the content (overflowing, or bouncing always).
    bool canScrollHorizontally() const { return canScrollX(); }
    bool canScrollVertically() const { return canScrollY(); }

    // Smallest and largest offsets inside the content and its insets.
    Point minContentOffset() const;
    Point maxContentOffset() const;
    // Scrolls the least needed to show `rect` (content coordinates).
    void scrollRectToVisible(Rect rect, bool animated);

    // --- programmatic drags (driver, tests, the touch handlers) -------------
    // A drag in finger terms: dragBy({0, -100}) moves the finger up, the content
    // offset grows by 100. Velocity in points per second, finger direction.
    void beginDrag();
    void dragBy(Point fingerDelta);
    void endDrag(Point fingerVelocity = {});
    // One whole drag that changes the offset by `offsetDelta` (positive y shows
    // what lies below), released with `fingerVelocity`; clamped unless bouncing.
    void scrollBy(Point offsetDelta, Point fingerVelocity = {});
    // Stops a settle or an offset animation where it is.
    void stopScrolling();

    // The desktop's wheel, by offset (positive y shows what lies below). It
    // counts as a drag: the first notch begins one (will-begin-dragging), and
    // it ends once the wheel has rested kWheelRestSeconds. The offset stops at
    // the start; past the end a bouncing view goes on up to kWheelPastEnd, so
    // a load-more footer is pulled as a finger pulls it, once per drag. Its
    // first notch ends a composition as a touch does (a word refused: no drag).
    void wheelBy(Point offsetDelta);
    bool isWheeling() const { return wheeling_; }
    static constexpr double kWheelRestSeconds = 0.2;
    static constexpr double kWheelPastEnd = 60;

    // Drags by touch: a pan recogniser on the scroll view that begins once the
    // finger moved 10 points in a direction the view can scroll, and so lets
    // an inner scroll view that cannot scroll that way hand the drag to an outer one.
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    void setBounds(Rect b) override;
    void didMoveToWindow() override;
    std::string className() const override { return "ScrollView"; }
    std::string debugState() const override;

    static constexpr double kAnimationDuration = 0.25;

protected:
    // Runs after every change of the offset, before did-scroll goes out;
    // tables tile their rows here.
    virtual void contentOffsetDidChange() {}
    void notifyDidScroll();
    // The current touch landed while the view was gliding, and stopped it.
    bool touchStoppedScrolling() const { return touchStoppedScrolling_; }
    template <class F>
    void notifyAll(F&& f);

private:
    class Pan;
    enum class AnimKind { None, Scroll, Settle };
    struct Anim {
        bool active = false;
        AnimKind kind = AnimKind::None;
        Point from, to;
        double start = 0, duration = 0;
        TaskId tick = 0;
    };
    void setupPan();
    void setOffsetInternal(Point p);
    Point clampOffset(Point p) const;
    Point settleTarget(Point fingerVelocity) const;
    bool canScrollX() const;
    bool canScrollY() const;
    void startAnim(AnimKind kind, Point to, double duration);
    void step();
    void finishAnim(bool reached);
    void cancelTick();
    void endWheel();
    // The finger is no longer on it, or no longer drags it.
    void letGo();
    void keyboardWillChangeFrame(const Notification& note);
    // The part of `view` (a descendant) to show above the keyboard, in content coordinates.
    Rect revealRect(const View& view) const;

    Size contentSize_;
    EdgeInsets contentInset_;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollEnabled_ = true;
    bool scrollsToTop_ = true;
    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::vector<std::weak_ptr<ScrollViewDelegate>> observers_;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    Point dragStartOffset_;
    Point panLast_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    Anim anim_;
    bool settingOffset_ = false;
    bool touchStoppedScrolling_ = false;
    bool wheeling_ = false;
    TaskId wheelRest_ = 0;
    double keyboardOverlap_ = 0;
    Observation keyboard_;
    std::vector<std::pair<std::weak_ptr<View>, std::weak_ptr<View>>> hints_;  // field, hint
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

template <class F>
void ScrollView::notifyAll(F&& f) {
    if (auto d = delegate_.lock()) f(*d);
    auto observers = observers_;
    for (auto& w : observers)
        if (auto o = w.lock()) f(*o);
}

}  // namespace kit
