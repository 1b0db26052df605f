/*
 * Implements views: geometry is stored as center, bounds, transform and anchor point, and the
 * frame is always derived from them. Each animatable setter passes Animator the value on screen at
 * that moment and the new model value, and the presentation getters read back what Animator is
 * showing. Layout requests are gathered into a single pass posted on the main run loop, which lays
 * out each affected window once. Moving views in the tree runs the will/did hooks in a fixed order
 * and gives up the keyboard when a view leaves its window. Touch refusal, settling, the latest
 * press and the first responder are tracked here as timestamps and file-level state.
 */
#include "kit/ui/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Animation.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ShapeLayer.h"

namespace kit {

namespace {

// Every setNeedsDisplay bumps this global counter, so a reader can compare two readings to tell
// whether anything may need redrawing since the last one.
std::uint64_t g_displayGeneration = 1;
// The view whose layoutSubviews is running: sizing its subviews does not ask it to lay out again.
const View* g_layingOut = nullptr;
// Weak, so a first responder that is destroyed simply stops being one: lock() yields null and no
// resign hook runs.
std::weak_ptr<View> g_firstResponder;

using Values = PropertyAnimation::Values;

// Every animated property travels as six doubles with unused slots zeroed; a transform fills all
// six in a, b, c, d, tx, ty order, which is the order presentationTransform unpacks.
Values pack(Point p) { return {p.x, p.y, 0, 0, 0, 0}; }
Values pack(Size s) { return {s.width, s.height, 0, 0, 0, 0}; }
Values pack(double a) { return {a, 0, 0, 0, 0, 0}; }
Values pack(const AffineTransform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
Values pack(Color c) { return {c.r, c.g, c.b, c.a, 0, 0}; }

// Without a transform the frame is the bounds size placed so the anchor lands on the center:
// center (50,50), size 100x40, anchor (0.5,0.5) gives frame (0,30,100,40).
Rect frameFrom(Point center, Size size, const AffineTransform& t, Point anchor) {
    if (t.isIdentity())
        return {center.x - anchor.x * size.width, center.y - anchor.y * size.height, size.width, size.height};
    // With a transform, the four corners are taken relative to the anchor and transformed, and
    // their bounding box becomes the frame; a quarter turn of 100x40 gives a 40x100 frame.
    const Point local[4] = {{-anchor.x * size.width, -anchor.y * size.height},
                            {(1 - anchor.x) * size.width, -anchor.y * size.height},
                            {-anchor.x * size.width, (1 - anchor.y) * size.height},
                            {(1 - anchor.x) * size.width, (1 - anchor.y) * size.height}};
    // Sentinels that the first finite corner replaces.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Point& l : local) {
        Point p = t.apply(l);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {center.x + x0, center.y + y0, x1 - x0, y1 - y0};
}

// A point in v's bounds coordinates, in its superview's bounds coordinates.
Point toSuper(const View& v, Point q) {
    // ref is the anchor's position in bounds coordinates, and the center is where ref sits in the
    // superview. With bounds (0,10,100,40), anchor (0.5,0.5) and center (200,100), ref is (50,30),
    // so q=(50,30) maps to (200,100).
    Rect b = v.bounds();
    Point a = v.anchorPoint();
    Point ref{b.origin.x + a.x * b.size.width, b.origin.y + a.y * b.size.height};
    Point c = v.center();
    const AffineTransform& t = v.transform();
    if (t.isIdentity()) return {c.x + q.x - ref.x, c.y + q.y - ref.y};
    Point p = t.apply({q.x - ref.x, q.y - ref.y});
    return {c.x + p.x, c.y + p.y};
}

// Inverse of toSuper: the offset from the center is run through the inverted transform and then
// measured from the anchor's bounds position.
Point fromSuper(const View& v, Point p) {
    Rect b = v.bounds();
    Point a = v.anchorPoint();
    Point ref{b.origin.x + a.x * b.size.width, b.origin.y + a.y * b.size.height};
    Point c = v.center();
    const AffineTransform& t = v.transform();
    if (t.isIdentity()) return {ref.x + p.x - c.x, ref.y + p.y - c.y};
    Point q = t.inverted().apply({p.x - c.x, p.y - c.y});
    return {ref.x + q.x, ref.y + q.y};
}

// True only when a is still alive and both pointers share one control block (neither owner_before
// the other); an expired token never matches, so state tied to a destroyed loop counts as stale.
bool sameLoop(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

// The platform lays out views in windows once per run-loop turn.
struct LayoutPass {
    // Weak, so a view freed before the pass runs is skipped; loop is the life token of the loop
    // the task was posted on, and a task of 0 means none is posted.
    std::vector<std::weak_ptr<View>> pending;
    std::weak_ptr<const void> loop;
    TaskId task = 0;
};

LayoutPass& layoutPass() {
    static LayoutPass p;
    return p;
}

void runLayoutPass() {
    auto& lp = layoutPass();
    // Cleared before any layout runs, so a setNeedsLayout made during this pass posts a fresh pass
    // for the next turn instead of appending to the list being consumed.
    lp.task = 0;
    auto pending = std::move(lp.pending);
    lp.pending.clear();
    // keep holds a strong reference to the view that named each root while the roots are laid out.
    std::vector<View*> roots;
    std::vector<std::shared_ptr<View>> keep;
    for (auto& w : pending) {
        auto v = w.lock();
        if (!v) continue;
        View* root = v->rootView();
        // Views outside a window are not laid out by the pass; they lay out only when
        // layoutIfNeeded is called on them or an ancestor.
        if (!root->asWindow()) continue;
        // A window is laid out once, however many of its views asked.
        if (std::find(roots.begin(), roots.end(), root) != roots.end()) continue;
        roots.push_back(root);
        keep.push_back(v);
    }
    for (View* r : roots) r->layoutIfNeeded();
}

void scheduleLayout(View& v) {
    // Without a main run loop, or for a view not owned by a shared_ptr, nothing is scheduled,
    // though the view's needsLayout_ flag stays set.
    if (!RunLoop::hasMain()) return;
    auto& lp = layoutPass();
    auto w = v.weak_from_this();
    if (w.expired()) return;
    auto& loop = RunLoop::main();
    // A task already waiting on this same live loop takes the view onto its list.
    if (lp.task && sameLoop(lp.loop, loop.lifeToken()) && loop.isPending(lp.task)) {
        // Only an immediate repeat is dropped here; other duplicates collapse in runLayoutPass,
        // which keeps each root only once.
        if (lp.pending.empty() || lp.pending.back().lock().get() != &v) lp.pending.push_back(std::move(w));
        return;
    }
    // A list left over from a task that already ran or belonged to a gone loop is discarded before
    // a new task is posted.
    lp.pending.clear();
    lp.pending.push_back(std::move(w));
    lp.loop = loop.lifeToken();
    lp.task = loop.post(runLayoutPass);
}

void notifyWillMoveToWindow(View& v, Window* w) {
    // Parent before children; subviews are copied so a hook that changes the children does not
    // break the walk.
    v.willMoveToWindow(w);
    auto subs = v.subviews();
    for (auto& s : subs) notifyWillMoveToWindow(*s, w);
}

void notifyDidMoveToWindow(View& v) {
    v.didMoveToWindow();
    auto subs = v.subviews();
    for (auto& s : subs) notifyDidMoveToWindow(*s);
}

}  // namespace

View::View() = default;

// Going through setFrame derives the center from the anchor point rather than storing the frame
// directly.
View::View(Rect frame) { setFrame(frame); }

View::~View() {
    // Subviews can outlive this view through other shared_ptrs, so their raw back pointer is
    // cleared to keep them from walking up into freed memory.
    for (auto& s : subviews_) {
        s->superRaw_ = nullptr;
        s->superview_.reset();
    }
    // Recognizers are detached so none still points at this view.
    for (auto& g : gestures_) g->setView(nullptr);
}

// --- geometry --------------------------------------------------------------------

Rect View::frame() const { return frameFrom(center_, bounds_.size, transform_, anchorPoint_); }

void View::setFrame(Rect f) {
    Size s = f.size;
    // Under a pure scale (b and c zero), the bounds size is the frame size divided by the scale,
    // so the scaled view covers the frame: with a=d=2, a 100x40 frame gives 50x20 bounds.
    // Rotations and shears keep the frame size as the bounds size.
    if (!transform_.isIdentity() && transform_.b == 0 && transform_.c == 0 && transform_.a != 0 &&
        transform_.d != 0)
        s = {f.size.width / std::fabs(transform_.a), f.size.height / std::fabs(transform_.d)};
    // The anchor is placed at its fraction of the requested frame; the bounds origin (scroll
    // offset) is left as it was.
    setCenter({f.origin.x + anchorPoint_.x * f.size.width, f.origin.y + anchorPoint_.y * f.size.height});
    setBounds({bounds_.origin, s});
}

void View::setBounds(Rect b) {
    // The origin is recorded as its own animation before the size, and sizeChanged runs only when
    // the size really differs.
    setBoundsOrigin(b.origin);
    if (b.size == bounds_.size) return;
    // Starting from the presentation size lets an in-flight size animation go on from what is on
    // screen rather than jump.
    Size from = presentationBounds().size;
    bounds_.size = b.size;
    Animator::record(*this, AnimatedProperty::BoundsSize, pack(from), pack(b.size));
    sizeChanged();
}

void View::setBoundsOrigin(Point p) {
    if (p == bounds_.origin) return;
    Point from = presentationBounds().origin;
    bounds_.origin = p;
    Animator::record(*this, AnimatedProperty::BoundsOrigin, pack(from), pack(p));
    setNeedsLayout();
    setNeedsDisplay();
}

void View::sizeChanged() {
    setNeedsLayout();
    // The superview is asked to lay out again because its layout may depend on this size, except
    // while it is the one laying out, which would only request itself again.
    if (superRaw_ && superRaw_ != g_layingOut) superRaw_->setNeedsLayout();
    setNeedsDisplay();
    boundsSizeDidChange();
}

void View::setCenter(Point c) {
    if (c == center_) return;
    // A move does not mark layout: the subviews keep their places inside the bounds.
    Point from = presentationCenter();
    center_ = c;
    Animator::record(*this, AnimatedProperty::Center, pack(from), pack(c));
    setNeedsDisplay();
}

void View::setTransform(const AffineTransform& t) {
    if (t == transform_) return;
    AffineTransform from = presentationTransform();
    transform_ = t;
    Animator::record(*this, AnimatedProperty::Transform, pack(from), pack(t));
    setNeedsDisplay();
}

void View::setAnchorPoint(Point p) {
    if (p == anchorPoint_) return;
    // Not animated; because the center stays put, changing the anchor shifts the frame.
    anchorPoint_ = p;
    setNeedsDisplay();
}

// --- look ------------------------------------------------------------------------

void View::setBackgroundColor(Color c) {
    if (c == backgroundColor_) return;
    Color from = presentationBackgroundColor();
    backgroundColor_ = c;
    Animator::record(*this, AnimatedProperty::BackgroundColor, pack(from), pack(c));
    setNeedsDisplay();
}

void View::setAlpha(double a) {
    // Clamped before comparing, so setAlpha(1.5) on a view already at 1 changes and records
    // nothing.
    a = std::clamp(a, 0.0, 1.0);
    if (a == alpha_) return;
    double from = presentationAlpha();
    alpha_ = a;
    Animator::record(*this, AnimatedProperty::Alpha, pack(from), pack(a));
    setNeedsDisplay();
}

void View::setHidden(bool h) {
    if (h == hidden_) return;
    // Hidden switches at once with no animation record.
    hidden_ = h;
    setNeedsDisplay();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth-first, self first, then subviews in order; the first match wins. A match on a view not
    // held by a shared_ptr yields null and stops the search there.
    if (tag_ == tag) return weak_from_this().lock();
    for (auto& s : subviews_)
        if (auto v = s->viewWithTag(tag)) return v;
    return nullptr;
}

// --- presentation ------------------------------------------------------------------

Rect View::presentationFrame() const {
    return frameFrom(presentationCenter(), presentationBounds().size, presentationTransform(), anchorPoint_);
}

Rect View::presentationBounds() const {
    Rect b = bounds_;
    Values v;
    // Each property keeps its model value unless Animator supplies a presentation value for it.
    if (Animator::presentation(*this, AnimatedProperty::BoundsSize, v)) b.size = {v[0], v[1]};
    if (Animator::presentation(*this, AnimatedProperty::BoundsOrigin, v)) b.origin = {v[0], v[1]};
    return b;
}

Point View::presentationCenter() const {
    Values v;
    if (Animator::presentation(*this, AnimatedProperty::Center, v)) return {v[0], v[1]};
    return center_;
}

double View::presentationAlpha() const {
    Values v;
    if (Animator::presentation(*this, AnimatedProperty::Alpha, v)) return std::clamp(v[0], 0.0, 1.0);
    return alpha_;
}

AffineTransform View::presentationTransform() const {
    Values v;
    // A keyframe animation's value takes precedence over a running transform animation.
    if (Animator::presentation(*this, AnimatedProperty::Keyframe, v)) return {v[0], v[1], v[2], v[3], v[4], v[5]};
    if (Animator::presentation(*this, AnimatedProperty::Transform, v)) return {v[0], v[1], v[2], v[3], v[4], v[5]};
    return transform_;
}

Color View::presentationBackgroundColor() const {
    Values v;
    // Each interpolated component is clamped to 0..1.
    if (Animator::presentation(*this, AnimatedProperty::BackgroundColor, v))
        return {std::clamp(v[0], 0.0, 1.0), std::clamp(v[1], 0.0, 1.0), std::clamp(v[2], 0.0, 1.0),
                std::clamp(v[3], 0.0, 1.0)};
    return backgroundColor_;
}

bool View::hasRunningAnimations() const {
    if (Animator::hasRunning(*this)) return true;
    // Shape layers count but subviews do not: a parent reports false while only a child animates.
    for (auto& l : shapeLayers_)
        if (l->isAnimating()) return true;
    return false;
}

void View::removeAllAnimations() {
    Animator::removeAll(*this);
    for (auto& l : shapeLayers_) l->removeAllAnimations();
}

void View::addKeyframeAnimation(const KeyframeAnimation& animation, std::function<void(bool)> completion) {
    Animator::addKeyframe(*this, animation, std::move(completion));
}

bool View::anyAnimationRunning() { return Animator::anyRunning(); }

void View::addShapeLayer(std::shared_ptr<ShapeLayer> layer) {
    if (!layer) return;
    // Removing first means re-adding a layer moves it to the end of the list rather than holding
    // it twice.
    removeShapeLayer(layer.get());
    shapeLayers_.push_back(std::move(layer));
    setNeedsDisplay();
}

void View::removeShapeLayer(const ShapeLayer* layer) {
    shapeLayers_.erase(std::remove_if(shapeLayers_.begin(), shapeLayers_.end(),
                                      [&](const std::shared_ptr<ShapeLayer>& l) { return l.get() == layer; }),
                       shapeLayers_.end());
    setNeedsDisplay();
}

// --- hierarchy -----------------------------------------------------------------------

void View::moveView(View* parent, std::shared_ptr<View> v, std::size_t index) {
    // Refuses null, self as parent, and any parent inside v, which would make a cycle.
    if (!v || v.get() == parent || parent->isDescendantOf(v.get())) return;
    View* oldSuper = v->superRaw_;
    // Within the same parent this is a pure reorder: no hooks and no layout request.
    if (oldSuper == parent) {
        auto& subs = parent->subviews_;
        auto it = std::find(subs.begin(), subs.end(), v);
        if (it != subs.end()) subs.erase(it);
        // The index counts positions after v was taken out and is clamped to the end.
        subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(std::min(index, subs.size())), v);
        parent->setNeedsDisplay();
        return;
    }
    Window* oldWindow = v->window();
    Window* newWindow = parent->window();
    // The keyboard is given up only when the window really changes, before any hook runs.
    if (oldWindow && oldWindow != newWindow) {
        // Leaving a window gives up the keyboard, as on the platform.
        if (auto fr = g_firstResponder.lock(); fr && (fr == v || fr->isDescendantOf(v.get())))
            resignCurrentFirstResponder();
    }
    // Hook order: willMoveToSuperview, then willMoveToWindow over the subtree, then
    // willRemoveSubview on the old parent, then the lists change, then didMoveToSuperview,
    // didMoveToWindow and didAddSubview.
    v->willMoveToSuperview(parent);
    if (oldWindow != newWindow) notifyWillMoveToWindow(*v, newWindow);
    if (oldSuper) {
        oldSuper->willRemoveSubview(v.get());
        auto& os = oldSuper->subviews_;
        os.erase(std::remove(os.begin(), os.end(), v), os.end());
        if (oldSuper != g_layingOut) oldSuper->setNeedsLayout();
    }
    auto& subs = parent->subviews_;
    subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(std::min(index, subs.size())), v);
    v->superRaw_ = parent;
    v->superview_ = parent->weak_from_this();
    v->needsLayout_ = false;
    v->setNeedsLayout();
    // The parent laying out right now is not asked again; it already places its children in this
    // run.
    if (parent != g_layingOut) parent->setNeedsLayout();
    v->didMoveToSuperview();
    if (oldWindow != newWindow) notifyDidMoveToWindow(*v);
    parent->didAddSubview(v.get());
    parent->setNeedsDisplay();
}

void View::addSubview(std::shared_ptr<View> v) {
    std::size_t n = subviews_.size();
    // Already a child, so the reorder path removes it first and size-1 is the last slot: re-adding
    // brings it to the front.
    if (v && v->superRaw_ == this) n = subviews_.size() - 1;
    moveView(this, std::move(v), n);
}

void View::insertSubview(std::shared_ptr<View> v, std::size_t index) { moveView(this, std::move(v), index); }

void View::insertSubviewAbove(std::shared_ptr<View> v, const View* sibling) {
    if (!v) return;
    // Already a child: reordered in place without hooks; with no matching sibling it goes to the
    // front.
    if (v->superRaw_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), v);
        if (it != subviews_.end()) subviews_.erase(it);
        auto pos = std::find_if(subviews_.begin(), subviews_.end(),
                                [&](const std::shared_ptr<View>& s) { return s.get() == sibling; });
        subviews_.insert(pos == subviews_.end() ? pos : pos + 1, v);
        setNeedsDisplay();
        return;
    }
    auto pos = std::find_if(subviews_.begin(), subviews_.end(),
                            [&](const std::shared_ptr<View>& s) { return s.get() == sibling; });
    // A sibling that isn't found sends the view to the top.
    std::size_t idx = pos == subviews_.end() ? subviews_.size() : std::size_t(pos - subviews_.begin()) + 1;
    moveView(this, std::move(v), idx);
}

void View::insertSubviewBelow(std::shared_ptr<View> v, const View* sibling) {
    if (!v) return;
    if (v->superRaw_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), v);
        if (it != subviews_.end()) subviews_.erase(it);
        auto pos = std::find_if(subviews_.begin(), subviews_.end(),
                                [&](const std::shared_ptr<View>& s) { return s.get() == sibling; });
        // With the sibling missing, the view goes to the bottom.
        subviews_.insert(pos == subviews_.end() ? subviews_.begin() : pos, v);
        setNeedsDisplay();
        return;
    }
    auto pos = std::find_if(subviews_.begin(), subviews_.end(),
                            [&](const std::shared_ptr<View>& s) { return s.get() == sibling; });
    // Here too a missing sibling means the bottom, index 0.
    std::size_t idx = pos == subviews_.end() ? 0 : std::size_t(pos - subviews_.begin());
    moveView(this, std::move(v), idx);
}

void View::removeFromSuperview() {
    View* sup = superRaw_;
    if (!sup) return;
    auto& subs = sup->subviews_;
    auto it = std::find_if(subs.begin(), subs.end(), [&](const std::shared_ptr<View>& s) { return s.get() == this; });
    if (it == subs.end()) return;
    std::shared_ptr<View> keep = *it;  // alive until the hooks have run
    Window* oldWindow = window();
    // The first responder, whether this view or inside it, is resigned before any hook runs.
    if (auto fr = g_firstResponder.lock(); fr && (fr.get() == this || fr->isDescendantOf(this)))
        resignCurrentFirstResponder();
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(*this, nullptr);
    sup->willRemoveSubview(this);
    // willRemoveSubview may have changed the list, so the iterator is looked up again rather than
    // reused.
    it = std::find(subs.begin(), subs.end(), keep);
    if (it != subs.end()) subs.erase(it);
    superRaw_ = nullptr;
    superview_.reset();
    if (sup != g_layingOut) sup->setNeedsLayout();
    sup->setNeedsDisplay();
    didMoveToSuperview();
    if (oldWindow) notifyDidMoveToWindow(*this);
}

void View::bringSubviewToFront(const View* v) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const std::shared_ptr<View>& s) { return s.get() == v; });
    // A view that isn't a direct child leaves the order alone.
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(std::move(keep));
    setNeedsDisplay();
}

void View::sendSubviewToBack(const View* v) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(),
                           [&](const std::shared_ptr<View>& s) { return s.get() == v; });
    // A view that isn't a direct child leaves the order alone.
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), std::move(keep));
    setNeedsDisplay();
}

bool View::isDescendantOf(const View* ancestor) const {
    // A view counts as its own descendant.
    for (const View* v = this; v; v = v->superRaw_)
        if (v == ancestor) return true;
    return false;
}

View* View::rootView() {
    View* v = this;
    while (v->superRaw_) v = v->superRaw_;
    return v;
}

// Null unless the root of the tree is a Window.
Window* View::window() const { return const_cast<View*>(this)->rootView()->asWindow(); }

// --- layout ----------------------------------------------------------------------------

void View::setNeedsLayout() {
    // A request from inside its own layoutSubviews would only loop.
    if (this == g_layingOut) return;
    // Scheduling runs on every call; repeated calls in one turn share the same pending pass.
    needsLayout_ = true;
    scheduleLayout(*this);
}

void View::layoutSubtree() {
    // Parent before children, so children are laid out in the frames their parent just gave them.
    if (needsLayout_) {
        needsLayout_ = false;
        // Saved and restored so a nested layoutSubtree call inside layoutSubviews leaves the outer
        // view marked again afterwards.
        const View* outer = g_layingOut;
        g_layingOut = this;
        layoutSubviews();
        g_layingOut = outer;
    }
    // A copy is walked, and a child that an earlier layout removed from this view is skipped.
    auto subs = subviews_;
    for (auto& s : subs)
        if (s->superRaw_ == this) s->layoutSubtree();
}

void View::layoutIfNeeded() { layoutSubtree(); }

// By default the current size fits, so sizeToFit changes nothing.
Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit() {
    // The frame origin is kept; only the size comes from sizeThatFits.
    Rect f = frame();
    Size s = sizeThatFits(f.size);
    setFrame({f.origin, s});
}

// --- drawing -------------------------------------------------------------------------

void View::draw(GraphicsContext&, Rect) {}

// No dirty regions: any change anywhere invalidates the whole display generation.
void View::setNeedsDisplay() { ++g_displayGeneration; }

std::uint64_t View::displayGeneration() { return g_displayGeneration; }

// --- coordinates and hit testing -------------------------------------------------------

Point View::convertPointTo(Point p, const View* to) const {
    // A null `to` means the root's coordinates; each step up goes through the view's own transform
    // and anchor.
    if (to == this) return p;
    // Up to the root, then down to `to`.
    for (const View* v = this; v->superRaw_; v = v->superRaw_) p = toSuper(*v, p);
    if (!to) return p;
    std::vector<const View*> chain;
    for (const View* v = to; v->superRaw_; v = v->superRaw_) chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuper(**it, p);
    return p;
}

Point View::convertPointFrom(Point p, const View* from) const {
    // A null `from` means the root: the point is walked down from the root to this view.
    if (!from) {
        std::vector<const View*> chain;
        for (const View* v = this; v->superRaw_; v = v->superRaw_) chain.push_back(v);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = fromSuper(**it, p);
        return p;
    }
    return from->convertPointTo(p, this);
}

namespace {
Rect boundingBox(const Point (&pts)[4]) {
    // Seeded with the first corner, so no sentinels are needed.
    double x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (const Point& p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

Rect View::convertRectTo(Rect r, const View* to) const {
    // Each corner is converted separately, so a rotated path yields the enclosing axis-aligned
    // box.
    const Point pts[4] = {convertPointTo({r.minX(), r.minY()}, to), convertPointTo({r.maxX(), r.minY()}, to),
                          convertPointTo({r.minX(), r.maxY()}, to), convertPointTo({r.maxX(), r.maxY()}, to)};
    return boundingBox(pts);
}

Rect View::convertRectFrom(Rect r, const View* from) const {
    const Point pts[4] = {convertPointFrom({r.minX(), r.minY()}, from), convertPointFrom({r.maxX(), r.minY()}, from),
                          convertPointFrom({r.minX(), r.maxY()}, from), convertPointFrom({r.maxX(), r.maxY()}, from)};
    return boundingBox(pts);
}

// Tested against bounds, so a shifted bounds origin moves the hit area along with the content.
bool View::pointInside(Point p) const { return bounds_.contains(p); }

std::shared_ptr<View> View::hitTest(Point p) {
    // Views under 0.01 alpha count as invisible and take no touches.
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_) return nullptr;
    // As on the phone: a view whose animate() animation runs takes no touches,
    // nor does anything inside it, unless the animation allows them.
    if (animations_ && Animator::blocksInteraction(*this)) return nullptr;
    const bool inside = pointInside(p);
    // Without clipping, a child sticking out of this view can still be hit even though the point
    // is outside this view.
    if (!inside && clipsToBounds_) return nullptr;
    // Hit testing changes nothing, so the list is walked in place (topmost first).
    for (std::size_t i = subviews_.size(); i-- > 0;) {
        View& s = *subviews_[i];
        // Each child gets the point in its own bounds coordinates; the last subview is drawn on
        // top, so it is tried first.
        if (auto hit = s.hitTest(fromSuper(s, p))) return hit;
    }
    if (!inside) return nullptr;
    // A view not held by a shared_ptr reports no hit even when the point is inside.
    auto self = weak_from_this().lock();
    return self;
}

bool View::isVisibleInTree() const {
    // Only hidden and alpha are checked along the chain; frame, clipping and window are not.
    for (const View* v = this; v; v = v->superRaw_)
        if (v->hidden_ || v->alpha_ < 0.01) return false;
    return true;
}

// --- touches -----------------------------------------------------------------------------

void View::touchesBegan(const Touch& t) {
    // With no superview the touch is dropped.
    if (superRaw_) superRaw_->touchesBegan(t);
}
void View::touchesMoved(const Touch& t) {
    if (superRaw_) superRaw_->touchesMoved(t);
}
void View::touchesEnded(const Touch& t) {
    if (superRaw_) superRaw_->touchesEnded(t);
}
void View::touchesCancelled(const Touch& t) {
    if (superRaw_) superRaw_->touchesCancelled(t);
}

// --- gestures ----------------------------------------------------------------------------

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> g) {
    if (!g) return;
    // Adding the same recognizer twice is ignored; one attached to another view is moved here.
    if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) return;
    if (View* old = g->view()) old->removeGestureRecognizer(g.get());
    g->setView(this);
    gestures_.push_back(std::move(g));
}

void View::removeGestureRecognizer(const GestureRecognizer* g) {
    auto it = std::find_if(gestures_.begin(), gestures_.end(),
                           [&](const std::shared_ptr<GestureRecognizer>& x) { return x.get() == g; });
    if (it == gestures_.end()) return;
    // keep holds the recognizer alive so setView(nullptr) runs after erasing it from the list.
    auto keep = *it;
    gestures_.erase(it);
    keep->setView(nullptr);
}

void View::refuseTouchesFor(double seconds) {
    // Without a clock the moment would never pass.
    if (!RunLoop::hasMain()) return;
    // Clicks and keys are refused until the same moment.
    refusesTouchesUntil_ = refusesKeysUntil_ = Animator::now() + seconds;
}

void View::refuseFirstMoment(double pressTime) {
    if (!RunLoop::hasMain()) return;
    const double now = Animator::now();
    // Clicks are refused until a double-click interval after the press that began it, and never
    // less than now.
    refusesTouchesUntil_ = std::max(now, pressTime + kDoubleClickInterval);
    // Keys stay refused for at least kFirstMoment from now and never shorter than clicks;
    // restsFrom_ set to now makes the view settle for a double-click interval.
    refusesKeysUntil_ = std::max(refusesTouchesUntil_, now + kFirstMoment);
    restsFrom_ = now;
}

bool View::refuses(Press press) const {
    // Chooses the click or the key deadline and reports true until Animator's clock passes it.
    return (press == Press::Click ? refusesTouchesUntil_ : refusesKeysUntil_) > Animator::now();
}

void View::comeToRestIn(double seconds) {
    // Without a clock the moment would never pass.
    if (!RunLoop::hasMain()) return;
    // A rest moment in the future: isSettling stays true until that moment plus a double-click
    // interval.
    restsFrom_ = Animator::now() + seconds;
}

bool View::isSettling() const {
    // Without a main loop nothing settles.
    return RunLoop::hasMain() && Animator::now() < restsFrom_ + kDoubleClickInterval;
}

View::ClickRole View::clickRole() const {
    // Focusable views focus; otherwise an enabled tap recognizer makes a view act; anything else
    // passes.
    if (canBecomeFirstResponder()) return ClickRole::Focuses;
    for (const auto& g : gestures_)
        if (g->isEnabled() && g->isTap()) return ClickRole::Acts;
    return ClickRole::Passes;
}

bool View::clickActs(const View& hit) {
    // Walks up to the first view that doesn't pass: a label inside a view with a tap recognizer
    // acts, but a focusable field nearer the hit than a tapping ancestor focuses instead.
    for (const View* v = &hit; v; v = v->superRaw_)
        if (const ClickRole role = v->clickRole(); role != ClickRole::Passes) return role == ClickRole::Acts;
    return false;
}

namespace {
struct LatestPress {
    double time = 0;
    // A press belongs to the clock of the loop it came on.
    std::weak_ptr<const void> loop;
};
LatestPress& latestPress() {
    static LatestPress press;
    return press;
}
}  // namespace

// With no main loop, no press is recorded.
void View::notePress() {
    if (!RunLoop::hasMain()) return;
    latestPress() = {Animator::now(), RunLoop::main().lifeToken()};
}

double View::lastPressTime() {
    const LatestPress& p = latestPress();
    // A press from another or a destroyed loop is ignored, and -infinity makes it count as long
    // ago in any interval comparison.
    const bool ours = RunLoop::hasMain() && !p.loop.expired() && p.loop.lock() == RunLoop::main().lifeToken().lock();
    return ours ? p.time : -std::numeric_limits<double>::infinity();
}

// --- responder -------------------------------------------------------------------------------

bool View::becomeFirstResponder() {
    // A current first responder that refuses to resign blocks the change, and nothing else
    // changes.
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !shouldBecomeFirstResponder()) return false;
    auto self = weak_from_this();
    if (self.expired()) return false;
    if (auto old = g_firstResponder.lock()) {
        if (!old->canResignFirstResponder() || !old->shouldResignFirstResponder()) return false;
        // Cleared before the old responder's hook runs, so inside didResignFirstResponder it no
        // longer reports itself as first responder.
        g_firstResponder.reset();
        old->didResignFirstResponder();
    }
    g_firstResponder = self;
    didBecomeFirstResponder();
    Keyboard::shared().update();
    NotificationCenter::defaultCenter().post(kFirstResponderChangedNotification, static_cast<const View*>(this));
    return true;
}

bool View::resignFirstResponder() {
    // Not being first responder counts as success.
    if (!isFirstResponder()) return true;
    if (!canResignFirstResponder() || !shouldResignFirstResponder()) return false;
    resignCurrentFirstResponder();
    return true;
}

void View::resignCurrentFirstResponder() {
    // Skips the can/should checks; used when a view leaves its window or endEditing forces it.
    auto old = g_firstResponder.lock();
    if (!old) return;
    g_firstResponder.reset();
    old->didResignFirstResponder();
    Keyboard::shared().update();
    NotificationCenter::defaultCenter().post(kFirstResponderChangedNotification, nullptr);
}

bool View::isFirstResponder() const { return g_firstResponder.lock().get() == this; }

std::shared_ptr<View> View::firstResponder() { return g_firstResponder.lock(); }

bool View::endEditing(bool force) {
    auto fr = g_firstResponder.lock();
    // True when there is no first responder or it lies outside this view; without force the
    // responder may refuse and false comes back.
    if (!fr || !fr->isDescendantOf(this)) return true;
    if (!force) return fr->resignFirstResponder();
    resignCurrentFirstResponder();
    return true;
}

// --- animation -------------------------------------------------------------------------------

void View::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& animations,
                   std::function<void(bool)> completion) {
    Animator::animate(duration, delay, curve, animations, std::move(completion));
}

void View::animate(double duration, const std::function<void()>& animations, std::function<void(bool)> completion) {
    // Shorthand with no delay and an ease-in-out curve.
    Animator::animate(duration, 0, AnimationCurve::EaseInOut, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) { Animator::performWithoutAnimation(changes); }

bool View::isInsideAnimationBlock() { return Animator::insideBlock(); }

}  // namespace kit
