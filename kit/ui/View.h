#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

namespace kit {

class GraphicsContext;
class GestureRecognizer;
class Window;
class ShapeLayer;
class AnimationSet;
struct KeyframeAnimation;

// Posted when the first responder changes; object = the new responder (a View*) or null.
inline constexpr const char* kFirstResponderChangedNotification = "kit.FirstResponderChanged";

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
    Point windowLocation;  // in window (screen) coordinates
    TouchPhase phase = TouchPhase::Began;
    double timestamp = 0;
    int tapCount = 1;
};

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

// The base of everything on screen. Geometry and look are the model values;
// while an animation runs, presentation*() gives what is on screen now.
class View : public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    template <class T = View, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // --- geometry (model values) -------------------------------------------
    Rect frame() const;
    virtual void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return center_; }
    void setCenter(Point c);
    AffineTransform transform() const { return transform_; }
    void setTransform(const AffineTransform& t);
    Point anchorPoint() const { return anchorPoint_; }  // unit coordinates, (0.5, 0.5) by default
    // Like the platform's layer: the center (position) stays, so the frame moves.
    void setAnchorPoint(Point p);
    Point boundsOrigin() const { return bounds_.origin; }

    // --- look --------------------------------------------------------------
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(Color c);
    double alpha() const { return alpha_; }
    void setAlpha(double a);
    bool isHidden() const { return hidden_; }
    void setHidden(bool h);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool c) { clipsToBounds_ = c; setNeedsDisplay(); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double r) { cornerRadius_ = r; setNeedsDisplay(); }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double w) { borderWidth_ = w; setNeedsDisplay(); }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c) { borderColor_ = c; setNeedsDisplay(); }
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(Color c) { shadowColor_ = c; setNeedsDisplay(); }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; setNeedsDisplay(); }
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double o) { shadowOpacity_ = o; setNeedsDisplay(); }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double r) { shadowRadius_ = r; setNeedsDisplay(); }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool o) { opaque_ = o; }

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    std::shared_ptr<View> viewWithTag(int tag);  // self or a descendant, depth first
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool e) { userInteractionEnabled_ = e; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }

    // --- presentation values (what the painter draws) -------------------------
    Rect presentationFrame() const;
    Rect presentationBounds() const;
    Point presentationCenter() const;
    double presentationAlpha() const;
    AffineTransform presentationTransform() const;
    Color presentationBackgroundColor() const;
    Point presentationBoundsOrigin() const { return presentationBounds().origin; }
    bool hasRunningAnimations() const;
    // Stops every animation of this view at its model value; completions get finished = false.
    void removeAllAnimations();
    // Key-frame animation of the transform (scale); it changes only what is on
    // screen, the model transform stays. See kit/ui/Animation.h.
    void addKeyframeAnimation(const KeyframeAnimation& animation, std::function<void(bool)> completion = {});
    // Any view or shape layer animating now (the host keeps drawing frames while true).
    static bool anyAnimationRunning();

    // Shape layers drawn over the view's own content, under its subviews.
    void addShapeLayer(std::shared_ptr<ShapeLayer> layer);
    void removeShapeLayer(const ShapeLayer* layer);
    const std::vector<std::shared_ptr<ShapeLayer>>& shapeLayers() const { return shapeLayers_; }

    // A vertical gradient laid over the background (clear -> colour etc.), as a
    // gradient layer would be; none when both colours are clear.
    void setGradient(Color top, Color bottom) { gradientTop_ = top; gradientBottom_ = bottom; setNeedsDisplay(); }
    Color gradientTopColor() const { return gradientTop_; }
    Color gradientBottomColor() const { return gradientBottom_; }
    bool hasGradient() const { return !gradientTop_.isClear() || !gradientBottom_.isClear(); }

    // --- hierarchy -----------------------------------------------------------
    // Null when there is none or the superview is not owned by a shared_ptr.
    std::shared_ptr<View> superview() const { return superRaw_ ? superRaw_->weak_from_this().lock() : nullptr; }
    // The superview without taking ownership (valid while the view is inside it).
    View* superviewPointer() const { return superRaw_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> v);
    void insertSubview(std::shared_ptr<View> v, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> v, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> v, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* v);
    void sendSubviewToBack(const View* v);
    bool isDescendantOf(const View* ancestor) const;
    // The window this view is in, if any.
    Window* window() const;
    virtual Window* asWindow() { return nullptr; }
    // The topmost ancestor (self when there is no superview).
    View* rootView();
    // Hooks run before and after the move (superview or window may be null).
    virtual void willMoveToSuperview(View* /*newSuperview*/) {}
    virtual void willMoveToWindow(Window* /*newWindow*/) {}
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View*) {}
    virtual void willRemoveSubview(View*) {}

    // --- layout --------------------------------------------------------------
    // Run by layoutIfNeeded() (and by a pass on the next run-loop turn for views
    // in a window) after setNeedsLayout, a size change or a new subview.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual Size sizeThatFits(Size size) const;  // default: the current size
    void sizeToFit();                            // keeps the frame origin

    // --- drawing ---------------------------------------------------------------
    // Draws the view's own content in its bounds coordinates, after the
    // background and before the subviews. The default draws nothing.
    virtual void draw(GraphicsContext& ctx, Rect rect);
    void setNeedsDisplay();
    // Bumps whenever something visible changed anywhere; the host redraws on a change.
    static std::uint64_t displayGeneration();

    // --- coordinates and hit testing ----------------------------------------
    Point convertPointTo(Point p, const View* to) const;    // to == nullptr: window coordinates
    Point convertPointFrom(Point p, const View* from) const;
    Rect convertRectTo(Rect r, const View* to) const;
    Rect convertRectFrom(Rect r, const View* from) const;
    virtual bool pointInside(Point p) const;            // p in own bounds coordinates
    virtual std::shared_ptr<View> hitTest(Point p);     // p in own bounds coordinates
    // Visible on screen: not hidden, alpha at least 0.01, all the way up.
    bool isVisibleInTree() const;

    // --- touches and gestures --------------------------------------------------
    // The default passes the touch on to the superview (the responder chain),
    // so a table sees touches that land on its cells' plain subviews.
    virtual void touchesBegan(const Touch& t);
    virtual void touchesMoved(const Touch& t);
    virtual void touchesEnded(const Touch& t);
    virtual void touchesCancelled(const Touch& t);
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> g);
    void removeGestureRecognizer(const GestureRecognizer* g);
    // For `seconds` from now (on the run loop's clock) a touch that begins on
    // this view or inside it goes to nobody: not to it, its recognisers or its
    // subviews, nor to anything beneath; nor does a key press what lies there
    // (keytargets). What has just appeared is not pressed by a click or a key
    // that was meant for what was there before.
    void refuseTouchesFor(double seconds);
    // The first moment of what a press at `pressTime` (lastPressTime()) has
    // just brought to the front, now in place: a click lands once that press
    // is kDoubleClickInterval old, so the second click of a double click goes
    // nowhere while a person's next click lands; a key presses nothing for
    // kFirstMoment from now, so a second Enter or Escape meant for the screen
    // before does not act on this one. It has come to rest now, too.
    void refuseFirstMoment(double pressTime);
    // A control that acts on a click (a button, a row, a key of a pad: see
    // ClickRole) takes no click, and no key presses it, until it has rested
    // where it is for kDoubleClickInterval: the second click of a double
    // click meant for what was there before goes nowhere. What moves a view
    // there says when it and everything inside it come to rest: its screen's
    // slide, its alert's or prompt's fade-in, the keyboard's rise, a relayout
    // by the app that puts a row, or another row's content, under the pointer.
    // A scroll the person makes is no such move. `seconds` from now: 0 now,
    // minus infinity long ago (a view starting afresh).
    void comeToRestIn(double seconds);
    // Came to rest (or is still moving) less than kDoubleClickInterval ago.
    bool isSettling() const;
    // Came to rest where it is at `time` or since, or is still on its way.
    bool restsSince(double time) const { return restsFrom_ >= time; }
    // What a click on this view does. A field takes its focus (Focuses), and
    // keeps the first-moment rule alone; a control that acts waits for its
    // rest as well (Acts); a view that does neither leaves it to the view it
    // lies in (Passes). The default: a view that can become first responder
    // focuses, one with an enabled tap recogniser acts.
    enum class ClickRole { Passes, Acts, Focuses };
    virtual ClickRole clickRole() const;
    // A click on `hit` acts: the first view from it upwards that does not
    // pass says so.
    static bool clickActs(const View& hit);
    // A click, or a key pressing what lies here, that comes now goes nowhere.
    enum class Press { Click, Key };
    bool refuses(Press press) const;
    bool refusesTouches() const { return refuses(Press::Click); }
    // How long an alert takes no click or key once shown, and a screen just
    // come to the front no key once in place.
    static constexpr double kFirstMoment = 0.4;
    // The two clicks of a double click come closer together than this.
    static constexpr double kDoubleClickInterval = 0.5;
    // The slowest double click a desktop lets a person set. Presses that
    // follow each other closer together than this are one hand's: a click
    // about where the one before was, or an Enter or Escape after one that
    // pressed something, presses only what had rested before the first of
    // them, and a pad that refused a key takes none of the rest of the burst
    // (TouchDispatcher).
    static constexpr double kSlowestDoubleClick = 1.0;
    // A click begun or a key pressed now (the touch dispatcher and the key
    // paths note theirs).
    static void notePress();
    // When the latest press came, on the run loop's clock; minus infinity
    // before the first one on this loop.
    static double lastPressTime();
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // --- responder -------------------------------------------------------------
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Asked once per attempt, after the can* checks (a text field asks its delegate).
    virtual bool shouldBecomeFirstResponder() { return true; }
    virtual bool shouldResignFirstResponder() { return true; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();
    // Resigns the first responder inside this view's subtree.
    bool endEditing(bool force);
    // Resigns whatever is first responder.
    static void resignCurrentFirstResponder();
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

    // --- inspection (driver, dump, tests) ------------------------------------
    virtual std::string className() const { return "View"; }
    // The text a person reads on this view itself (label text, button title,
    // field text or placeholder); empty for plain views.
    virtual std::string visibleText() const { return {}; }
    // One-line state for dumps ("selected", "disabled", ...).
    virtual std::string debugState() const { return {}; }

    // --- animation -------------------------------------------------------------
    // Property changes made inside `animations` animate from what is on screen
    // to the new model value over the run loop's clock. The completion runs
    // once: finished = true at the end, false when a newer animation of the
    // same property replaced it.
    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool)> completion = {});
    static void performWithoutAnimation(const std::function<void()>& changes);
    // True inside an animate() block with a positive duration.
    static bool isInsideAnimationBlock();

protected:
    // Subclasses that keep their own derived geometry hear about size changes here.
    virtual void boundsSizeDidChange() {}
    // Scroll views move their bounds origin; animatable.
    void setBoundsOrigin(Point p);

private:
    friend class Animator;
    friend class Window;

    void layoutSubtree();
    void sizeChanged();
    static void moveView(View* parent, std::shared_ptr<View> v, std::size_t index);

    Rect bounds_;
    Point center_;
    Point anchorPoint_{0.5, 0.5};
    AffineTransform transform_;
    Color backgroundColor_ = Color::clear();
    double alpha_ = 1;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    Color shadowColor_ = Color::black();
    Size shadowOffset_{0, -3};
    double shadowOpacity_ = 0;
    double shadowRadius_ = 3;
    bool opaque_ = false;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    double refusesTouchesUntil_ = 0;
    double refusesKeysUntil_ = 0;
    double restsFrom_ = -std::numeric_limits<double>::infinity();
    bool needsLayout_ = true;
    std::string accessibilityIdentifier_;
    std::weak_ptr<View> superview_;
    View* superRaw_ = nullptr;  // cleared by the superview's destructor
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
    std::vector<std::shared_ptr<ShapeLayer>> shapeLayers_;
    Color gradientTop_ = Color::clear();
    Color gradientBottom_ = Color::clear();
    std::unique_ptr<AnimationSet> animations_;
};

}  // namespace kit
