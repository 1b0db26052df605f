#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Geometry.h"

namespace kit {

class GraphicsContext;
class GestureRecognizer;
class Window;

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
    void setAnchorPoint(Point p);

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
    bool hasRunningAnimations() const;
    void removeAllAnimations();

    // --- hierarchy -----------------------------------------------------------
    std::shared_ptr<View> superview() const { return superview_.lock(); }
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
    // Hooks run after the move (superview or window may be null).
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void willRemoveSubview(View*) {}

    // --- layout --------------------------------------------------------------
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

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
    virtual void touchesBegan(const Touch&) {}
    virtual void touchesMoved(const Touch&) {}
    virtual void touchesEnded(const Touch&) {}
    virtual void touchesCancelled(const Touch&) {}
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> g);
    void removeGestureRecognizer(const GestureRecognizer* g);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestures_; }

    // --- responder -------------------------------------------------------------
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<View> firstResponder();
    // Resigns the first responder inside this view's subtree.
    bool endEditing(bool force);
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

protected:
    // Subclasses that keep their own derived geometry hear about size changes here.
    virtual void boundsSizeDidChange() {}
    // Scroll views move their bounds origin; animatable.
    void setBoundsOrigin(Point p);

private:
    friend class Animator;
    friend class Window;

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
    bool needsLayout_ = true;
    std::string accessibilityIdentifier_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestures_;
};

}  // namespace kit
