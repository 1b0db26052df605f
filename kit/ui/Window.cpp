/*
 * Keeps one process-wide key window, a root controller and a layered subview stack. The root's
 * view and presented controllers' views are tracked in controllerViews_ and kept below every other
 * subview. The keyboard and the views registered to stay above it are moved back to the top after
 * each add and each layout. Appearance callbacks for the root reach it only once the window has
 * been made visible, and touches go through a dispatcher created on first use.
 */
#include "kit/ui/Window.h"

#include <algorithm>

#include "kit/ui/Screen.h"
#include "kit/ui/TouchDispatcher.h"

namespace kit {

namespace {
// Held weakly in a function-local static, so a destroyed window stops being key without being
// cleared; keyWindow() then returns null.
std::weak_ptr<Window>& keyWindowRef() {
    static std::weak_ptr<Window> w;
    return w;
}
}  // namespace

Window::Window() : Window(Screen::bounds()) {}

// Starts hidden; makeKeyAndVisible() unhides it.
Window::Window(Rect frame) : View(frame) { setHidden(true); }

Window::~Window() = default;

std::shared_ptr<Window> Window::keyWindow() { return keyWindowRef().lock(); }

Rect Window::keyWindowBounds() {
    auto w = keyWindow();
    return w ? w->bounds() : Rect{};
}

bool Window::isKeyWindow() const { return keyWindowRef().lock().get() == this; }

void Window::makeKeyAndVisible() {
    keyWindowRef() = std::static_pointer_cast<Window>(shared_from_this());
    setHidden(false);
    // Becoming key and unhiding happen on every call; the appearance callbacks run only on the
    // first, guarded by visible_.
    if (visible_) return;
    visible_ = true;
    if (root_) {
        // The controller topmostPresented() names gets the callbacks, since it is the screen on
        // top.
        auto front = root_->topmostPresented();
        front->setAppeared(true, false);
    }
}

std::shared_ptr<ViewController> Window::topViewController() const {
    return root_ ? root_->frontmostViewController() : nullptr;
}

void Window::setRootViewController(std::shared_ptr<ViewController> vc) {
    // Setting the same root again changes nothing and runs no callbacks.
    if (vc == root_) return;
    // A running slide is ended first so its callbacks and completion run before its controllers
    // are detached.
    ViewController::finishModalTransition();
    auto old = root_;
    if (old) {
        // Whatever was presented over the old root goes with it.
        std::vector<std::shared_ptr<ViewController>> chain;
        // Collects the presented chain from the old root outward; only its top is sent
        // setAppeared(false), since each controller beneath it was taken out of sight when
        // something was presented over it.
        for (auto p = old->presented_; p; p = p->presented_) chain.push_back(p);
        if (!chain.empty()) {
            auto top = chain.back();
            top->setAppeared(false, false);
            for (auto& c : chain) {
                // A view is removed only if it still sits in this window.
                if (c->isViewLoaded() && c->viewIfLoaded()->superview().get() == this)
                    c->viewIfLoaded()->removeFromSuperview();
                c->presented_.reset();
                c->presenting_.reset();
            }
            old->presented_.reset();
        }
    }
    root_ = vc;
    if (vc) {
        const auto& v = vc->view();
        v->setFrame(bounds());
        // The new view goes in at the bottom, beneath the old one, which stays on screen until its
        // didDisappear has run.
        insertControllerView(v, nullptr);
    }
    // The calls interleave as old willDisappear, new willAppear, old didDisappear, new didAppear;
    // a hidden window sends none.
    if (old && visible_) old->beginAppearanceTransition(false, false);
    if (vc && visible_) vc->beginAppearanceTransition(true, false);
    if (old) {
        if (visible_) old->endAppearanceTransition();
        if (old->isViewLoaded() && old->viewIfLoaded()->superview().get() == this) old->viewIfLoaded()->removeFromSuperview();
    }
    if (vc && visible_) vc->endAppearanceTransition();
}

// --- layers ---------------------------------------------------------------------------

bool Window::isControllerView(const View* v) const {
    return std::find(controllerViews_.begin(), controllerViews_.end(), v) != controllerViews_.end();
}

// Index just past the highest controller view: for subviews [root, presented, alert, keyboard] it
// returns 2, so a controller view inserted there goes above both controller views but beneath the
// alert.
std::size_t Window::controllerViewEnd() const {
    std::size_t end = 0;
    const auto& subs = subviews();
    for (std::size_t i = 0; i < subs.size(); ++i)
        if (isControllerView(subs[i].get())) end = i + 1;
    return end;
}

// Null `above` puts the view at the very bottom; an `above` view that is no longer here puts it at
// the top of the controller layer.
void Window::insertControllerView(const std::shared_ptr<View>& v, const View* above) {
    if (!v) return;
    // Registered once; willRemoveSubview() unregisters it.
    if (!isControllerView(v.get())) controllerViews_.push_back(v.get());
    if (above && above->superview().get() == this) {
        insertSubviewAbove(v, above);
    } else if (!above) {
        insertSubview(v, 0);
    } else {
        insertSubview(v, controllerViewEnd());
    }
}

void Window::insertControllerViewBelow(const std::shared_ptr<View>& v, const View* below) {
    if (!v) return;
    if (!isControllerView(v.get())) controllerViews_.push_back(v.get());
    // When `below` is not a subview here, the view goes to the bottom.
    if (below && below->superview().get() == this)
        insertSubviewBelow(v, below);
    else
        insertSubview(v, 0);
}

void Window::attachKeyboardView(std::shared_ptr<View> keyboard) {
    // Attaching the same keyboard again only restores the order.
    if (keyboard_ == keyboard) {
        keepKeyboardOnTop();
        return;
    }
    detachKeyboardView();
    keyboard_ = std::move(keyboard);
    if (keyboard_) addSubview(keyboard_);
    keepKeyboardOnTop();
}

void Window::addSubviewAboveKeyboard(const std::shared_ptr<View>& v) {
    if (!v) return;
    // Entries whose views are gone are pruned before adding.
    std::erase_if(aboveKeyboard_, [](const std::weak_ptr<View>& w) { return w.expired(); });
    aboveKeyboard_.push_back(v);
    addSubview(v);
}

void Window::detachKeyboardView() {
    // keyboard_ is empty before removal, so willRemoveSubview() and the reordering hooks no longer
    // treat it as the keyboard.
    auto k = std::move(keyboard_);
    keyboard_.reset();
    if (k && k->superview().get() == this) k->removeFromSuperview();
}

void Window::keepKeyboardOnTop() {
    // reordering_ stops a nested call while this one moves views.
    if (reordering_ || !keyboard_ || keyboard_->superview().get() != this) return;
    // Drops entries whose view is gone or now has another superview.
    std::erase_if(aboveKeyboard_, [this](const std::weak_ptr<View>& w) {
        auto v = w.lock();
        return !v || v->superview().get() != this;
    });
    // Already in order: the keyboard, then what stays above it, last.
    const auto& views = subviews();
    const std::size_t above = aboveKeyboard_.size();
    // Example: subviews [root, alert, keyboard, prompt] with aboveKeyboard_ = [prompt]: above = 1,
    // views[2] is the keyboard and views[3] the prompt, so nothing moves.
    if (views.size() > above && views[views.size() - above - 1] == keyboard_) {
        bool ordered = true;
        for (std::size_t i = 0; i < above && ordered; ++i)
            ordered = views[views.size() - above + i] == aboveKeyboard_[i].lock();
        if (ordered) return;
    }
    reordering_ = true;
    // The keyboard goes to the front first, then each above-keyboard view in the order added, so
    // they end up over it in that order.
    bringSubviewToFront(keyboard_.get());
    for (const auto& w : aboveKeyboard_)
        if (auto v = w.lock()) bringSubviewToFront(v.get());
    reordering_ = false;
}

void Window::didAddSubview(View* v) {
    View::didAddSubview(v);
    // Any other view added lands on top, so the keyboard and its above views are lifted back over
    // it.
    if (keyboard_ && v != keyboard_.get()) keepKeyboardOnTop();
}

void Window::willRemoveSubview(View* v) {
    View::willRemoveSubview(v);
    // Unregistering here keeps controllerViews_ free of pointers to views that have left this
    // window.
    controllerViews_.erase(std::remove(controllerViews_.begin(), controllerViews_.end(), v), controllerViews_.end());
    if (keyboard_ && keyboard_.get() == v) keyboard_.reset();
}

void Window::layoutSubviews() {
    View::layoutSubviews();
    // Full-screen controller views follow the window's size.
    for (const auto& s : subviews())
        if (isControllerView(s.get()) && !s->hasRunningAnimations()) s->setFrame(bounds());
    keepKeyboardOnTop();
}

Rect Window::statusBarFrame() const { return {0, 0, bounds().width(), kStatusBarHeight}; }

// --- touches ---------------------------------------------------------------------------

TouchDispatcher& Window::touchDispatcher() {
    if (!dispatcher_) dispatcher_ = std::make_unique<TouchDispatcher>(*this);
    return *dispatcher_;
}

void Window::sendTouch(const Touch& touch) { touchDispatcher().dispatch(touch); }

// Both phases share one location, so the press ends where it began.
void Window::tapAt(Point p) {
    Touch t;
    t.windowLocation = p;
    t.phase = TouchPhase::Began;
    sendTouch(t);
    t.phase = TouchPhase::Ended;
    sendTouch(t);
}

}  // namespace kit
