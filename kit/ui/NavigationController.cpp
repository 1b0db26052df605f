/*
 * Keeps a stack of child controllers in children_ and shows the top one's view under a
 * NavigationBar, with a backdrop strip above the bar. Push, pop and setViewControllers first call
 * finishTransition, then change children_, then call transitionTo. transitionTo inserts the new
 * view, updates the bar and sends appearance calls. It then either completes at once or animates a
 * slide and posts a delayed completeTransition. transition_ holds the pending transition until
 * completeTransition detaches removed children and views. An edge-pan gesture drives an
 * interactive pop through interactive_, which either snaps back or turns into an ordinary
 * transition.
 */
#include "kit/ui/NavigationController.h"

#include <algorithm>

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/Screen.h"

namespace kit {

namespace {

// The navigation controller's own view: lays its content out again whenever
// its size changes.
class NavigationContainerView : public View {
public:
    using View::View;
    // loadView sets this to layoutContent, so every layout of the container relays the content.
    std::function<void()> onLayout;
    void layoutSubviews() override {
        View::layoutSubviews();
        if (onLayout) onLayout();
    }
    std::string className() const override { return "NavigationContainerView"; }
};

// Never starts at the root of the stack or while a transition runs.
class InteractivePopGesture : public ScreenEdgePanGestureRecognizer {
public:
    std::function<bool()> allowed;

protected:
    // Adds the allowed predicate to the base start test; when allowed is unset, only the base
    // decides.
    bool acceptsStart(Point p) const override {
        return ScreenEdgePanGestureRecognizer::acceptsStart(p) && (!allowed || allowed());
    }
};

// With a width of 320, the covered screen is offset by 96 points.
constexpr double kParallax = 0.3;  // the covered screen moves a third as far

}  // namespace

NavigationController::NavigationController() {
    // The bar exists before the view loads, so its state can be set early; it is added to the view
    // in loadView.
    bar_ = View::make<NavigationBar>(Rect(0, kBarTop, Screen::size().width, NavigationBar::kHeight));
    popGesture_ = std::make_shared<InteractivePopGesture>();
}

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController() {
    // A null root leaves the stack empty.
    if (root) attach(root);
}

NavigationController::~NavigationController() {
    // A still-pending completion task is cancelled only while its run loop lives, which the
    // lifeToken checks.
    if (transition_ && transition_->task && !transition_->loop.expired() && RunLoop::hasMain())
        RunLoop::main().cancel(transition_->task);
}

void NavigationController::attach(const std::shared_ptr<ViewController>& vc) { addChildViewController(vc); }

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& c = childViewControllers();
    return c.empty() ? nullptr : c.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    // A presentation on the top child takes precedence over one on this controller.
    if (auto p = top->presented_) return p->topmostPresented();
    if (auto p = presented_) return p->topmostPresented();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearance() const {
    // Appearance calls are forwarded only to the top child.
    if (auto top = topViewController()) return {top};
    return {};
}

void NavigationController::willBeginAppearance(bool) {
    // A pending transition ends first, so the content is laid out from a settled stack.
    finishTransition();
    layoutContent();
}

double NavigationController::width() const {
    // Before the view loads, the screen width stands in for it.
    return isViewLoaded() ? viewIfLoaded()->bounds().width() : Screen::size().width;
}

// --- view and layout ---------------------------------------------------------------------

void NavigationController::loadView() {
    auto v = View::make<NavigationContainerView>(Rect(Point{}, Screen::size()));
    v->setBackgroundColor(Color::white());
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Every closure below holds only a weak reference and does nothing once the controller is
    // gone.
    auto self = [weak]() { return std::static_pointer_cast<NavigationController>(weak.lock()); };
    v->onLayout = [self] {
        if (auto n = self()) n->layoutContent();
    };
    // The backdrop fills the strip above the bar; layoutContent gives it the bar's colour and
    // hidden state.
    barBackdrop_ = View::make(Rect(0, 0, v->bounds().width(), kBarTop));
    barBackdrop_->setUserInteractionEnabled(false);
    v->addSubview(barBackdrop_);
    v->addSubview(bar_);
    bar_->onBack = [self] {
        if (auto n = self()) n->popViewControllerAnimated(true);
    };
    bar_->onGeometryChange = [self] {
        if (auto n = self()) n->layoutContent();
    };
    auto g = std::static_pointer_cast<InteractivePopGesture>(popGesture_);
    g->allowed = [self] {
        auto n = self();
        // A swipe may start only with two or more children, no transition or swipe running, and no
        // modal transition.
        return n && n->childViewControllers().size() > 1 && !n->transition_ && !n->interactive_ &&
               !ViewController::modalTransitionRunning();
    };
    g->addTarget(this, [self](GestureRecognizer& r) {
        if (auto n = self()) n->gestureChanged(r);
    });
    v->addGestureRecognizer(popGesture_);
    setView(v);
    if (auto top = topViewController()) {
        const auto& tv = top->view();
        tv->setFrame(contentFrame());
        // Inserted below the backdrop, so the bar and backdrop draw over the content.
        v->insertSubviewBelow(tv, barBackdrop_.get());
    }
    updateBar();
}

Rect NavigationController::contentFrame() const {
    Rect b = isViewLoaded() ? viewIfLoaded()->bounds() : Rect(Point{}, Screen::size());
    // Hidden or translucent bar: the content takes the full bounds. Opaque: it starts kBarTop + 44
    // down and is that much shorter.
    if (bar_->isHidden() || bar_->isTranslucent()) return b;
    double top = kBarTop + NavigationBar::kHeight;
    return {b.x(), b.y() + top, b.width(), b.height() - top};
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    const auto& v = viewIfLoaded();
    double w = v->bounds().width();
    barBackdrop_->setFrame(Rect(0, 0, w, kBarTop));
    barBackdrop_->setBackgroundColor(bar_->backgroundColor());
    barBackdrop_->setHidden(bar_->isHidden());
    // The bar's frame is reset only when the width changed.
    if (bar_->frame().width() != w) bar_->setFrame(Rect(0, kBarTop, w, NavigationBar::kHeight));
    if (transition_ || interactive_) return;  // the slide owns the frames
    if (auto top = topViewController(); top && top->isViewLoaded()) {
        const auto& tv = top->viewIfLoaded();
        if (tv->superview() != v) v->insertSubviewBelow(tv, barBackdrop_.get());
        // A view with running animations keeps its frame, so the animation is not snapped.
        if (!tv->hasRunningAnimations()) tv->setFrame(contentFrame());
    }
}

bool NavigationController::isNavigationBarHidden() const { return bar_->isHidden(); }

// The animated flag is ignored.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    bar_->setHidden(hidden);
    layoutContent();
}

void NavigationController::updateBar() {
    const auto& c = childViewControllers();
    auto top = topViewController();
    // Going back is possible only with more than one child.
    bar_->setTopItem(top ? top->navigationItem() : nullptr, c.size() > 1);
}

// --- stack operations ----------------------------------------------------------------------

void NavigationController::pushViewController(std::shared_ptr<ViewController> vc, bool animated) {
    if (!vc) return;
    finishTransition();
    // One controller, one place: already on a stack (or presented) means no.
    if (vc->parentRaw_ || vc->presenting_.lock() || vc.get() == this) return;
    auto from = topViewController();
    // from is taken before attach, which makes vc the new top.
    attach(vc);
    transitionTo(from, {}, true, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    finishTransition();
    // The root cannot be popped; null is returned.
    if (children_.size() < 2) return nullptr;
    auto from = children_.back();
    // The popped controller stays parented until completeTransition processes it as removed.
    children_.pop_back();
    transitionTo(from, {from}, false, animated);
    return from;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
    finishTransition();
    auto it = std::find(children_.begin(), children_.end(), vc);
    // Returns empty when vc is null, not on the stack, or already on top.
    if (!vc || it == children_.end() || it + 1 == children_.end()) return {};
    // Removed controllers are listed bottom to top.
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, children_.end());
    auto from = children_.back();
    children_.erase(it + 1, children_.end());
    transitionTo(from, removed, false, animated);
    return removed;
}

// An empty stack returns empty.
std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (children_.empty()) return {};
    return popToViewController(children_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
    finishTransition();
    // Drop empties and repeats.
    std::vector<std::shared_ptr<ViewController>> clean;
    for (auto& v : vcs)
        if (v && v.get() != this && std::find(clean.begin(), clean.end(), v) == clean.end()) clean.push_back(v);
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    for (auto& old : children_)
        if (std::find(clean.begin(), clean.end(), old) == clean.end()) removed.push_back(old);
    // push is true only when the new top was not on the stack before: [A,B] to [A,C] is a push,
    // [A,B,C] to [A,B] is not.
    bool push = !clean.empty() && std::find(children_.begin(), children_.end(), clean.back()) == children_.end();
    for (auto& v : clean) {
        // A controller parented elsewhere is detached first; those already here keep their parent
        // link.
        if (v->parentRaw_ && v->parentRaw_ != this) v->removeFromParentViewController();
        if (!v->parentRaw_) {
            v->willMoveToParentViewController(this);
            // Children are linked directly here; didMoveToParentViewController is sent later, in
            // completeTransition.
            v->parent_ = weak_from_this();
            v->parentRaw_ = this;
        }
    }
    children_ = std::move(clean);
    transitionTo(from, removed, push, animated);
}

void NavigationController::transitionTo(const std::shared_ptr<ViewController>& from,
                                        std::vector<std::shared_ptr<ViewController>> removed, bool push,
                                        bool animated) {
    auto to = topViewController();
    Transition t;
    t.from = from;
    t.to = to;
    t.removed = std::move(removed);
    t.push = push;
    // With no view, or the same top, the stack changes without any animation.
    if (!isViewLoaded() || from == to) {
        // Nothing on screen changes (yet): the stack alone moves.
        transition_ = std::move(t);
        completeTransition();
        updateBar();
        return;
    }
    const auto& nv = viewIfLoaded();
    Rect cf = contentFrame();
    if (to) {
        const auto& tv = to->view();  // viewDidLoad comes first
        tv->removeAllAnimations();
        tv->setFrame(cf);
        const View* fromView = from && from->isViewLoaded() && from->viewIfLoaded()->superview() == nv
                                   ? from->viewIfLoaded().get()
                                   : nullptr;
        // A push inserts the new view above the content so it slides over; a pop inserts it below
        // the old view, which slides away.
        if (push || !fromView)
            nv->insertSubviewBelow(tv, barBackdrop_.get());
        else
            nv->insertSubviewBelow(tv, fromView);
    }
    updateBar();

    Appearance state = appearance();
    bool callbacks = state == Appearance::Appeared;
    // Animates only when the stack has appeared, both ends exist, the old view is loaded and a
    // main run loop runs.
    bool anim = animated && callbacks && from && to && from->isViewLoaded() && RunLoop::hasMain();
    if (callbacks) {
        if (from) from->beginAppearanceTransition(false, anim);
        if (to) to->beginAppearanceTransition(true, anim);
    } else if (state == Appearance::Appearing) {
        // The stack itself is still coming on screen: the new top follows it.
        if (from) from->setAppeared(false, false);
        if (to) to->beginAppearanceTransition(true, false);
    } else if (from && from->appearance() == Appearance::Disappearing) {
        from->endAppearanceTransition();
    }
    t.callbacks = callbacks;
    transition_ = std::move(t);
    if (!anim) {
        completeTransition();
        return;
    }
    const auto& fv = from->viewIfLoaded();
    const auto& tv = to->viewIfLoaded();
    double w = cf.width();
    // Start positions with w 320: a push starts the new view at x 320; a pop starts it at -96.
    View::performWithoutAnimation([&] { tv->setFrame(cf.offsetBy(push ? w : -w * kParallax, 0)); });
    View::animate(kTransitionDuration, 0, AnimationCurve::EaseInOut, [&] {
        tv->setFrame(cf);
        fv->setFrame(cf.offsetBy(push ? -w * kParallax : w, 0));
    });
    std::weak_ptr<ViewController> weak = weak_from_this();
    // pause lives only for the slide and is released in completeTransition.
    transition_->pause.emplace();
    transition_->loop = RunLoop::main().lifeToken();
    // Completion is posted after the same duration as the animation. The task id is kept so that
    // the destructor or completeTransition can cancel it.
    transition_->task = RunLoop::main().postDelayed(kTransitionDuration, [weak] {
        if (auto n = std::static_pointer_cast<NavigationController>(weak.lock())) {
            // Zeroed so completeTransition does not cancel the task already running.
            if (n->transition_) n->transition_->task = 0;
            n->completeTransition();
        }
    });
}

void NavigationController::completeTransition() {
    if (!transition_) return;
    // Moved out and reset first, so a nested call from the callbacks finds no transition and
    // returns.
    auto t = std::move(*transition_);
    transition_.reset();
    t.pause.reset();
    if (t.task && !t.loop.expired() && RunLoop::hasMain()) RunLoop::main().cancel(t.task);
    // Keeps this controller alive while the callbacks run, in case they drop its last owner.
    auto keep = shared_from_this();
    if (t.callbacks) {
        if (t.from) t.from->endAppearanceTransition();
        if (t.to) t.to->endAppearanceTransition();
    }
    // The old view is removed only if it still sits in this view.
    if (t.from && t.from != t.to && t.from->isViewLoaded()) {
        const auto& fv = t.from->viewIfLoaded();
        fv->removeAllAnimations();
        if (isViewLoaded() && fv->superview() == viewIfLoaded()) fv->removeFromSuperview();
    }
    if (t.to && t.to->isViewLoaded()) {
        t.to->viewIfLoaded()->removeAllAnimations();
        t.to->viewIfLoaded()->setFrame(contentFrame());
    }
    for (auto& r : t.removed) {
        // A removed controller that is back on the stack by now is skipped.
        if (std::find(children_.begin(), children_.end(), r) != children_.end()) continue;
        if (r->parentRaw_ == this) {
            r->parent_.reset();
            r->parentRaw_ = nullptr;
            r->didMoveToParentViewController(nullptr);
        }
        if (r->isViewLoaded() && isViewLoaded() && r->viewIfLoaded()->superview() == viewIfLoaded())
            r->viewIfLoaded()->removeFromSuperview();
    }
    // Only the new top of a push gets didMoveToParentViewController here.
    if (t.push && t.to) t.to->didMoveToParentViewController(this);
    // The stack on screen shows another screen: its bar and content take no
    // click or key in their first moment.
    if (t.callbacks && t.to && t.to != t.from && isViewLoaded()) viewIfLoaded()->refuseFirstMoment(t.pressTime);
}

void NavigationController::finishTransition() {
    if (interactive_) {
        // An unfinished swipe snaps back.
        auto i = std::move(*interactive_);
        interactive_.reset();
        if (i.to && i.to->isViewLoaded()) {
            i.to->viewIfLoaded()->removeAllAnimations();
            // The revealed view is removed unless it has become the top.
            if (i.to != topViewController()) i.to->viewIfLoaded()->removeFromSuperview();
        }
        if (i.from && i.from->isViewLoaded()) {
            i.from->viewIfLoaded()->removeAllAnimations();
            i.from->viewIfLoaded()->setFrame(contentFrame());
        }
    }
    completeTransition();
}

// --- interactive pop -------------------------------------------------------------------------

void NavigationController::gestureChanged(GestureRecognizer& g) {
    auto* pan = dynamic_cast<PanGestureRecognizer*>(&g);
    if (!pan || !isViewLoaded()) return;
    const auto& nv = viewIfLoaded();
    Rect cf = contentFrame();
    double w = cf.width();
    switch (g.state()) {
    case GestureState::Began: {
        // Also refuses to start at the root or during a transition, whatever the recognizer
        // allowed.
        if (transition_ || children_.size() < 2) return;
        Interactive i;
        i.from = children_.back();
        i.to = children_[children_.size() - 2];
        const auto& tv = i.to->view();
        tv->removeAllAnimations();
        // The revealed view starts 0.3 of a width to the left.
        tv->setFrame(cf.offsetBy(-w * kParallax, 0));
        if (i.from->isViewLoaded() && i.from->viewIfLoaded()->superview() == nv)
            nv->insertSubviewBelow(tv, i.from->viewIfLoaded().get());
        else
            nv->insertSubviewBelow(tv, barBackdrop_.get());
        interactive_ = std::move(i);
        [[fallthrough]];
    }
    case GestureState::Changed: {
        if (!interactive_) return;
        // Clamped to [0, w]: with w 320 and tx 160, the old view sits at 160 and the revealed view
        // at -48.
        double tx = std::clamp(pan->translationInView(nv.get()).x, 0.0, w);
        View::performWithoutAnimation([&] {
            if (interactive_->from->isViewLoaded()) interactive_->from->viewIfLoaded()->setFrame(cf.offsetBy(tx, 0));
            interactive_->to->viewIfLoaded()->setFrame(cf.offsetBy(-w * kParallax * (1 - tx / w), 0));
        });
        break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled: {
        if (!interactive_) return;
        auto i = std::move(*interactive_);
        interactive_.reset();
        double tx = std::clamp(pan->translationInView(nv.get()).x, 0.0, w);
        // Only an ended swipe past half a width pops; a cancel always snaps back.
        bool pop = g.state() == GestureState::Ended && tx > w / 2;
        const auto& tv = i.to->viewIfLoaded();
        const auto fv = i.from->viewIfLoaded();
        if (!pop) {
            // Back where it was; the screen below never appeared.
            double d = std::max(0.05, kTransitionDuration * tx / w);
            std::weak_ptr<ViewController> weakTo = i.to;
            std::weak_ptr<ViewController> weak = weak_from_this();
            View::animate(d, 0, AnimationCurve::EaseOut, [&] {
                if (fv) fv->setFrame(cf);
                tv->setFrame(cf.offsetBy(-w * kParallax, 0));
            }, [weak, weakTo](bool) {
                auto n = std::static_pointer_cast<NavigationController>(weak.lock());
                auto to = weakTo.lock();
                // The cleanup is skipped if a new swipe or transition has started since, because
                // the view may be in use again.
                if (!n || !to || !to->isViewLoaded() || n->interactive_ || n->transition_) return;
                if (to != n->topViewController() && to->viewIfLoaded()->superview() == n->viewIfLoaded())
                    to->viewIfLoaded()->removeFromSuperview();
            });
            return;
        }
        // Past half way: the pop happens, with its callbacks.
        children_.pop_back();
        // The stack is popped before the bar is updated, so the bar shows the new top.
        updateBar();
        Transition t;
        t.from = i.from;
        t.to = i.to;
        t.removed = {i.from};
        t.push = false;
        t.callbacks = appearance() == Appearance::Appeared;
        if (t.callbacks) {
            t.from->beginAppearanceTransition(false, true);
            t.to->beginAppearanceTransition(true, true);
        }
        transition_ = std::move(t);
        // The remaining share of the duration: tx 240 of 320 gives a quarter of
        // kTransitionDuration.
        double d = std::max(0.05, kTransitionDuration * (1 - tx / w));
        // Without a main run loop, the pop completes at once with no animation.
        if (!RunLoop::hasMain()) {
            completeTransition();
            return;
        }
        View::animate(d, 0, AnimationCurve::EaseOut, [&] {
            if (fv) fv->setFrame(cf.offsetBy(w, 0));
            tv->setFrame(cf);
        });
        std::weak_ptr<ViewController> weak = weak_from_this();
        transition_->pause.emplace();
        transition_->loop = RunLoop::main().lifeToken();
        // Completion is posted at the same duration d as the slide.
        transition_->task = RunLoop::main().postDelayed(d, [weak] {
            if (auto n = std::static_pointer_cast<NavigationController>(weak.lock())) {
                if (n->transition_) n->transition_->task = 0;
                n->completeTransition();
            }
        });
        break;
    }
    default:
        break;
    }
}

}  // namespace kit
