/*
 * Runs view controllers' containment, modal presentation and appearance callbacks.
 * presentViewController and dismissViewControllerAnimated each build a ModalTransition. An
 * unanimated one is finished at once. An animated one slides the moving view, sits in one shared
 * slot, and is finished by a delayed run-loop task or by the next present or dismiss. finish()
 * ends the appearance transitions, takes covered or dismissed views out of the window, clears
 * presentation links and runs the completion. Presentation links are kept on the root ancestor of
 * a containment chain.
 */
#include "kit/ui/ViewController.h"

#include <algorithm>
#include <optional>

#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/NavigationItem.h"
#include "kit/ui/ReturnKey.h"
#include "kit/ui/Screen.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/Window.h"

namespace kit {

// One present or dismiss slide at a time; a new one first ends the running one.
struct ModalTransition {
    // Chooses the branch finish() takes: true for a present, false for a dismiss.
    bool presenting = true;
    std::shared_ptr<ViewController> covered;  // presenter / the controller uncovered
    std::shared_ptr<ViewController> moving;   // presented / the topmost dismissed
    std::vector<std::shared_ptr<ViewController>> dismissed;  // bottom to top
    std::shared_ptr<View> movingView;
    std::function<void()> completion;
    // True when appearance transitions were begun because the screen in front was visible, so
    // finish() must end them.
    bool callbacks = false;
    // The press that set it going: the first moment counts from it.
    double pressTime = View::lastPressTime();
    // Id of the delayed task that ends an animated slide; 0 when none is pending.
    TaskId task = 0;
    std::weak_ptr<const void> loop;  // the run loop the slide runs on
    // No click lands while the screens slide.
    std::optional<TouchPause> pause;

    void finish();
};

namespace {
// One process-wide slot, set only while an animated slide runs; a new present or dismiss finishes
// it first.
std::shared_ptr<ModalTransition>& currentModal() {
    static std::shared_ptr<ModalTransition> t;
    return t;
}

// Without a window or a main run loop, a transition finishes synchronously even when animation was
// asked for.
bool canAnimate(bool animated, const Window* win) {
    return animated && win != nullptr && RunLoop::hasMain();
}
}  // namespace

// Order matters: the click pause lifts and the pending task is cancelled, appearance callbacks
// end, views leave the window, links are cleared, the front screen gets its first-moment refusal,
// and the completion runs last.
void ModalTransition::finish() {
    pause.reset();
    // An expired loop token means the run loop that holds the task is gone, so there is nothing to
    // cancel.
    if (task && !loop.expired() && RunLoop::hasMain()) RunLoop::main().cancel(task);
    task = 0;
    Window* win = nullptr;
    if (presenting) {
        moving->beingPresented_ = false;
        if (callbacks) {
            moving->endAppearanceTransition();
            covered->endAppearanceTransition();
        }
        // The covered screen leaves the window, as the platform's full-screen
        // presentation does; it comes back on dismissal.
        if (const auto& cv = covered->viewIfLoaded()) {
            win = cv->window();
            // The covered view leaves only when the presented view really sits directly in the
            // window, so the window is never left without a screen.
            if (win && moving->isViewLoaded() && moving->viewIfLoaded()->superview().get() == win)
                cv->removeFromSuperview();
        }
    } else {
        for (auto& d : dismissed) d->beingDismissed_ = false;
        if (callbacks) {
            moving->endAppearanceTransition();
            covered->endAppearanceTransition();
        }
        // The uncovered controller's view was already put back into the window by the dismiss
        // itself.
        for (auto& d : dismissed)
            if (const auto& v = d->viewIfLoaded()) {
                if (v->window()) v->removeFromSuperview();
            }
        // Links are cleared after the did-callbacks, so those callbacks still see the
        // presentation.
        covered->presented_.reset();
        for (auto& d : dismissed) {
            d->presenting_.reset();
            d->presented_.reset();
        }
    }
    // Drops any animation still running, for example when a newer transition ends this one early.
    if (movingView) movingView->removeAllAnimations();
    if (callbacks) {
        const auto& front = presenting ? moving->viewIfLoaded() : covered->viewIfLoaded();
        // The first moment counts from the press that started the transition: for a press at 10.0,
        // a click lands from 10.5 on, and keys are refused for 0.4 s from now.
        if (front) front->refuseFirstMoment(pressTime);
    }
    if (completion) {
        auto c = std::move(completion);
        c();
    }
}

void ViewController::finishModalTransition() {
    // The slot is emptied before finish() runs, so a completion that presents again starts clean,
    // and the delayed task's check no longer matches.
    auto t = std::move(currentModal());
    currentModal().reset();
    // A slide left over from a run loop that is gone belongs to nothing now.
    if (t && !t->loop.expired()) t->finish();
}

bool ViewController::modalTransitionRunning() { return currentModal() != nullptr; }

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() {
    // A controller torn down while still linked must not leave a dangling stack.
    for (auto& c : children_) {
        c->parent_.reset();
        c->parentRaw_ = nullptr;
    }
}

// parent_ is empty when the parent had no owning shared_ptr at add time; the raw pointer is then
// upgraded and the result cached.
std::shared_ptr<ViewController> ViewController::parentViewController() const {
    if (auto p = parent_.lock()) return p;
    if (parentRaw_) {
        if (auto p = parentRaw_->weak_from_this().lock()) {
            parent_ = p;
            return p;
        }
    }
    return nullptr;
}

const std::shared_ptr<View>& ViewController::view() {
    // loadingView_ stops recursion, so view() called from inside loadView returns null. If
    // loadView sets no view, a plain screen-sized view stands in, and viewDidLoad runs after the
    // flag is cleared.
    if (!view_ && !loadingView_) {
        loadingView_ = true;
        loadView();
        if (!view_) view_ = View::make(Rect(Point{}, Screen::size()));
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) { view_ = std::move(view); }

void ViewController::setDefaultButton(const std::shared_ptr<Control>& button) {
    returnkey::setDefaultButton(view(), button);
}

void ViewController::loadView() {
    auto v = View::make(Rect(Point{}, Screen::size()));
    v->setBackgroundColor(Color::white());
    view_ = std::move(v);
}

void ViewController::setTitle(std::string title) {
    title_ = title;
    navigationItem_->setTitle(std::move(title));
}

// Null, self and an existing child are ignored; a child of another controller is removed from it
// first.
void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    if (child->parentRaw_ == this) return;
    if (child->parentRaw_) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->parent_ = weak_from_this();
    child->parentRaw_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    ViewController* p = parentRaw_;
    if (!p) return;
    // keep holds this controller alive while it is erased from the parent's vector, which may own
    // the last reference.
    auto keep = shared_from_this();
    auto& c = p->children_;
    c.erase(std::remove(c.begin(), c.end(), keep), c.end());
    parent_.reset();
    parentRaw_ = nullptr;
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto vc = shared_from_this();
    while (auto p = vc->parentViewController()) vc = p;
    return vc;
}

std::shared_ptr<ViewController> ViewController::topmostPresented() {
    auto vc = shared_from_this();
    while (vc->presented_) vc = vc->presented_;
    return vc;
}

// A presented controller wins over a visible child at each level.
std::shared_ptr<ViewController> ViewController::frontmostViewController() {
    auto vc = shared_from_this();
    for (;;) {
        if (vc->presented_) {
            vc = vc->presented_;
        } else if (auto c = vc->visibleChildViewController()) {
            vc = c;
        } else {
            return vc;
        }
    }
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    // Asked of the root ancestor, so a child inside a container reports its container's
    // presentation.
    auto vc = const_cast<ViewController*>(this)->rootAncestor();
    return vc->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    auto vc = const_cast<ViewController*>(this)->rootAncestor();
    return vc->presenting_.lock();
}

Window* ViewController::window() const { return view_ ? view_->window() : nullptr; }

void ViewController::presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                                           std::function<void()> completion) {
    if (!vc) return;
    finishModalTransition();
    // Presenting from a screen that is already covered stacks the new one on the topmost presented
    // controller.
    auto presenter = rootAncestor()->topmostPresented();
    // Something already on screen elsewhere cannot be presented again.
    if (vc == presenter || vc->parentRaw_ || vc->presenting_.lock() || vc->presented_) return;
    NotificationCenter::defaultCenter().post(ViewControllerWillPresentNotification, vc.get());

    presenter->presented_ = vc;
    vc->presenting_ = presenter;

    // Callbacks run only if the presenter is visible; a visible presenter with no window of its
    // own uses the key window.
    bool callbacks = presenter->isVisible();
    Window* win = presenter->window();
    if (!win && callbacks) win = Window::keyWindow().get();

    // Loading the view before setFrame makes viewDidLoad run first.
    const auto& v = vc->view();  // viewDidLoad first
    Rect full = win ? win->bounds() : Rect(Point{}, Screen::size());
    v->setFrame(full);
    if (win) {
        // Goes directly above the presenter's view when that view is in the window; otherwise
        // insertControllerView picks the place.
        const View* above = presenter->isViewLoaded() && presenter->viewIfLoaded()->superview().get() == win
                                ? presenter->viewIfLoaded().get()
                                : nullptr;
        win->insertControllerView(v, above);
    }

    auto t = std::make_shared<ModalTransition>();
    t->presenting = true;
    t->covered = presenter;
    t->moving = vc;
    t->completion = std::move(completion);
    t->callbacks = callbacks;
    vc->beingPresented_ = true;

    bool anim = canAnimate(animated, win);
    if (callbacks) {
        vc->beginAppearanceTransition(true, anim);
        presenter->beginAppearanceTransition(false, anim);
    }
    if (!anim) {
        t->finish();
        return;
    }
    t->movingView = v;
    // Starts one full height below: with full = (0, 0, 390, 844), it starts at y = 844 and
    // animates to y = 0.
    View::performWithoutAnimation([&] { v->setFrame(full.offsetBy(0, full.height())); });
    View::animate(kModalDuration, 0, AnimationCurve::EaseInOut, [&] { v->setFrame(full); });
    t->pause.emplace();
    currentModal() = t;
    t->loop = RunLoop::main().lifeToken();
    std::weak_ptr<ModalTransition> weak = t;
    // The task finishes only the transition it belongs to; if that transition has already ended or
    // been replaced, the slot no longer holds it and nothing happens.
    t->task = RunLoop::main().postDelayed(kModalDuration, [weak] {
        auto s = weak.lock();
        if (s && currentModal() == s) {
            s->task = 0;
            finishModalTransition();
        }
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    finishModalTransition();
    auto host = rootAncestor();
    std::shared_ptr<ViewController> target;
    // Target is the controller whose presented chain goes away. With A presenting B and B
    // presenting C, dismissing from B gives target B; dismissing from C, which presents nothing,
    // also gives target B. Either way dismissed = [C].
    if (host->presented_) {
        target = host;
    } else if (auto p = host->presenting_.lock()) {
        target = p;
    } else {
        return;  // nothing presented: the platform does nothing at all
    }
    auto t = std::make_shared<ModalTransition>();
    t->presenting = false;
    t->covered = target;
    for (auto p = target->presented_; p; p = p->presented_) t->dismissed.push_back(p);
    auto top = t->dismissed.back();
    t->moving = top;
    t->completion = std::move(completion);
    t->callbacks = top->isVisible();

    Window* win = top->window();
    if (!win && t->callbacks) win = Window::keyWindow().get();
    const auto& topView = top->viewIfLoaded();
    if (win && t->callbacks) {
        // The uncovered screen comes back under the one sliding away.
        const auto& tv = target->view();
        if (tv->superview().get() != win) {
            tv->setFrame(win->bounds());
            if (topView && topView->superview().get() == win)
                win->insertControllerViewBelow(tv, topView.get());
            else
                win->insertControllerView(tv, nullptr);
        }
        // Middle screens leave the window at once, so only the top one slides over the uncovered
        // screen.
        for (auto& d : t->dismissed)
            if (d != top && d->isViewLoaded() && d->viewIfLoaded()->superview().get() == win)
                d->viewIfLoaded()->removeFromSuperview();
    }
    for (auto& d : t->dismissed) d->beingDismissed_ = true;

    // Slides only when the top view really sits directly in the window.
    bool anim = canAnimate(animated, win) && topView && topView->superview().get() == win;
    if (t->callbacks) {
        top->beginAppearanceTransition(false, anim);
        target->beginAppearanceTransition(true, anim);
    }
    if (!anim) {
        t->finish();
        return;
    }
    t->movingView = topView;
    Rect f = topView->frame();
    // Moves down by the window's height, off the bottom edge.
    View::animate(kModalDuration, 0, AnimationCurve::EaseInOut,
                  [&] { topView->setFrame(f.offsetBy(0, win->bounds().height())); });
    t->pause.emplace();
    currentModal() = t;
    t->loop = RunLoop::main().lifeToken();
    std::weak_ptr<ModalTransition> weak = t;
    t->task = RunLoop::main().postDelayed(kModalDuration, [weak] {
        auto s = weak.lock();
        if (s && currentModal() == s) {
            s->task = 0;
            finishModalTransition();
        }
    });
}

// A repeated request in the same direction is ignored. A reversal mid-transition first completes
// the opposite one, so Disappearing gets viewDidDisappear before viewWillAppear. Children follow
// after this controller's own will-callback.
void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = shared_from_this();
    if (appearing) {
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
        if (appearance_ == Appearance::Disappearing) endAppearanceTransition();
        loadViewIfNeeded();
        willBeginAppearance(true);
        appearance_ = Appearance::Appearing;
        lastAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
        if (appearance_ == Appearance::Appearing) endAppearanceTransition();
        willBeginAppearance(false);
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearance()) c->beginAppearanceTransition(appearing, animated);
}

// Does nothing outside a transition, and reports the animated flag given to the matching begin.
void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    for (auto& c : childrenForAppearance()) c->endAppearanceTransition();
}

// Runs both the will- and the did-callbacks at once, with no transition in between.
void ViewController::setAppeared(bool appeared, bool animated) {
    beginAppearanceTransition(appeared, animated);
    endAppearanceTransition();
}

}  // namespace kit
