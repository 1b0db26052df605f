/*
 * Implements a container that keeps a content controller over a left menu controller. loadView
 * builds a root view holding a background image, a menu container and a content container, bottom
 * to top, and the root's layout pass calls back into layout. Showing the menu scales the content
 * and moves it right while the menu fades in, and lays a tap catcher over the content; hiding
 * reverses this. Each show or hide bumps generation_, and only the latest one's completion settles
 * state_, ends the menu's appearance transition and tells the delegate. Content swaps use
 * contentGeneration_ and leaving_ to finish an outgoing controller.
 */
#include "kit/services/SideMenuController.h"

#include "kit/foundation/RunLoop.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Screen.h"

namespace kit {

// Lays the containers out whenever the root view's size changes.
class SideMenuController::RootView : public View {
public:
    // The owner is held weakly because the controller owns this view; a strong pointer would keep
    // both alive.
    explicit RootView(std::weak_ptr<SideMenuController> owner) : owner_(std::move(owner)) {}
    void layoutSubviews() override {
        if (auto o = owner_.lock()) o->layout();
    }
    std::string className() const override { return "SideMenuView"; }

private:
    std::weak_ptr<SideMenuController> owner_;
};

// Laid over the shifted content: takes every touch meant for it, and a tap hides the menu.
class SideMenuController::TapCatcher : public View {
public:
    explicit TapCatcher(std::weak_ptr<SideMenuController> owner) : owner_(std::move(owner)) {}
    // down_ requires the touch to have begun here and not been cancelled, so a touch that only
    // ends on the catcher does not hide the menu.
    void touchesBegan(const Touch&) override { down_ = true; }
    void touchesCancelled(const Touch&) override { down_ = false; }
    void touchesEnded(const Touch& t) override {
        if (!down_) return;
        down_ = false;
        const Point p = convertPointFrom(t.windowLocation, nullptr);
        // A release outside the catcher's bounds counts as abandoned.
        if (!pointInside(p)) return;
        if (auto o = owner_.lock()) o->hideMenuViewController(true);
    }
    std::string className() const override { return "SideMenuContentCover"; }

private:
    std::weak_ptr<SideMenuController> owner_;
    bool down_ = false;
};

SideMenuController::SideMenuController(std::shared_ptr<ViewController> content, std::shared_ptr<ViewController> leftMenu)
    : content_(std::move(content)), menu_(std::move(leftMenu)) {}

SideMenuController::~SideMenuController() = default;

std::shared_ptr<SideMenuController> SideMenuController::containing(const ViewController& vc) {
    // Walks up from vc itself through each parent; the first SideMenuController found is returned,
    // so nested menus give the innermost one.
    auto cur = std::const_pointer_cast<ViewController>(vc.shared_from_this());
    for (; cur; cur = cur->parentViewController())
        if (auto s = std::dynamic_pointer_cast<SideMenuController>(cur)) return s;
    return nullptr;
}

std::shared_ptr<View> SideMenuController::contentTapView() const {
    // The catcher counts only while attached; showTapCatcher attaches it when a show starts and
    // detaches it when a hide starts.
    if (tapCatcher_ && tapCatcher_->superview()) return tapCatcher_;
    return nullptr;
}

void SideMenuController::loadView() {
    auto root = std::make_shared<RootView>(std::static_pointer_cast<SideMenuController>(shared_from_this()));
    root->setFrame(Screen::bounds());
    root->setBackgroundColor(backgroundColor_);
    const Rect b = root->bounds();

    backgroundImageView_ = std::make_shared<ImageView>(b);
    backgroundImageView_->setContentMode(ContentMode::ScaleAspectFill);
    backgroundImageView_->setClipsToBounds(true);
    backgroundImageView_->setUserInteractionEnabled(false);
    if (!backgroundImage_.empty()) backgroundImageView_->setImage(Image::named(backgroundImage_));
    root->addSubview(backgroundImageView_);

    menuContainer_ = std::make_shared<View>(b);
    // The menu container starts transparent and hidden, matching the initial Hidden state.
    menuContainer_->setAlpha(0);
    menuContainer_->setHidden(true);
    root->addSubview(menuContainer_);

    contentContainer_ = std::make_shared<View>(b);
    root->addSubview(contentContainer_);
    // Shadow settings made before loading take effect here, since applyShadow does nothing without
    // the container.
    applyShadow();

    // Built now but attached over the content only while the menu is shown or showing.
    tapCatcher_ = std::make_shared<TapCatcher>(std::static_pointer_cast<SideMenuController>(shared_from_this()));
    tapCatcher_->setFrame(b);
    // Escape closes the menu as a click on the shifted content does, when one would land there.
    escape::setAction(tapCatcher_, [weak = std::weak_ptr<SideMenuController>(
                                        std::static_pointer_cast<SideMenuController>(shared_from_this()))] {
        if (auto s = weak.lock()) s->hideMenuViewController(true);
    });
    setView(root);

    // Each child goes through add, place and didMove in that order.
    if (menu_) {
        addChildViewController(menu_);
        placeChildView(menu_, menuContainer_, nullptr);
        menu_->didMoveToParentViewController(this);
    }
    if (content_) {
        addChildViewController(content_);
        placeChildView(content_, contentContainer_, nullptr);
        content_->didMoveToParentViewController(this);
    }
}

std::vector<std::shared_ptr<ViewController>> SideMenuController::childrenForAppearance() const {
    std::vector<std::shared_ptr<ViewController>> out;
    if (content_) out.push_back(content_);
    // The menu takes part in appearance forwarding only while not fully hidden; the content always
    // does.
    if (menu_ && state_ != MenuState::Hidden) out.push_back(menu_);
    return out;
}

void SideMenuController::placeChildView(const std::shared_ptr<ViewController>& vc,
                                        const std::shared_ptr<View>& container, const View* below) {
    const auto& v = vc->view();
    View::performWithoutAnimation([&] { v->setFrame(container->bounds()); });
    // below is used only if it is already in this container; otherwise the view goes on top of the
    // container's other subviews.
    if (below && below->superview() == container)
        container->insertSubviewBelow(v, below);
    else
        container->addSubview(v);
}

void SideMenuController::layout() {
    const auto& root = viewIfLoaded();
    if (!root) return;
    const Rect b = root->bounds();
    backgroundImageView_->setFrame(b);
    menuContainer_->setFrame(b);
    for (const auto& s : menuContainer_->subviews()) s->setFrame(b);
    // During Showing or Hiding the transform and centre are left alone so the running animation is
    // not overwritten. In steady states they are reset from the new bounds: width 375, Shown,
    // default settings give scale 0.82 and centre x 375 + 30 = 405, putting the scaled content's
    // left edge at 405 − 153.75 = 251.25.
    if (state_ == MenuState::Hidden || state_ == MenuState::Shown) {
        const bool shown = state_ == MenuState::Shown;
        contentContainer_->setTransform(shown ? AffineTransform::scale(contentScale_, contentScale_)
                                              : AffineTransform::identity());
        contentContainer_->setBounds({0, 0, b.width(), b.height()});
        contentContainer_->setCenter({shown ? b.width() + offsetCenterX_ : b.midX(), b.midY()});
    }
    // Bounds ignore the transform, so children fill the unscaled size and shrink along with the
    // container.
    const Rect inner = contentContainer_->bounds();
    for (const auto& s : contentContainer_->subviews()) s->setFrame({0, 0, inner.width(), inner.height()});
}

void SideMenuController::applyShadow() {
    if (!contentContainer_) return;
    contentContainer_->setShadowColor(shadowColor_);
    contentContainer_->setShadowOffset(shadowOffset_);
    contentContainer_->setShadowRadius(shadowRadius_);
    // Disabling only zeroes the opacity; the other settings stay, so enabling again restores them.
    contentContainer_->setShadowOpacity(shadowEnabled_ ? shadowOpacity_ : 0);
}

void SideMenuController::setBackgroundColor(Color c) {
    backgroundColor_ = c;
    if (const auto& v = viewIfLoaded()) v->setBackgroundColor(c);
}

void SideMenuController::setBackgroundImage(std::string name) {
    backgroundImage_ = std::move(name);
    if (backgroundImageView_)
        backgroundImageView_->setImage(backgroundImage_.empty() ? nullptr : Image::named(backgroundImage_));
}

void SideMenuController::setContentViewShadowEnabled(bool e) { shadowEnabled_ = e; applyShadow(); }
void SideMenuController::setContentViewShadowColor(Color c) { shadowColor_ = c; applyShadow(); }
void SideMenuController::setContentViewShadowOffset(Size s) { shadowOffset_ = s; applyShadow(); }
void SideMenuController::setContentViewShadowOpacity(double o) { shadowOpacity_ = o; applyShadow(); }
void SideMenuController::setContentViewShadowRadius(double r) { shadowRadius_ = r; applyShadow(); }

void SideMenuController::showTapCatcher(bool show) {
    if (show) {
        // Sized to the container's current bounds and added last, so it covers the content and
        // takes its touches.
        tapCatcher_->setFrame(contentContainer_->bounds());
        contentContainer_->addSubview(tapCatcher_);  // on top of the content
    } else {
        tapCatcher_->removeFromSuperview();
    }
}

void SideMenuController::presentLeftMenuViewController(bool animated) {
    if (!menu_) return;
    // Loading first makes the containers exist even if the menu is asked for before the screen
    // appears.
    loadViewIfNeeded();
    // Returns when shown or already showing; a show during Hiding goes ahead and takes over.
    if (isLeftMenuVisible()) return;
    auto keep = shared_from_this();
    // The new generation turns the completion of any animation still running into a no-op in
    // menuTransitionEnded.
    const unsigned gen = ++generation_;
    const bool wasHidden = state_ == MenuState::Hidden;
    state_ = MenuState::Showing;
    view()->endEditing(true);
    // Alpha is reset to 0 only when coming from Hidden; after an interrupted hide the fade starts
    // from wherever it stopped.
    if (wasHidden) View::performWithoutAnimation([&] { menuContainer_->setAlpha(0); });
    menuContainer_->setHidden(false);
    if (auto d = delegate()) d->willShowMenuViewController(*this, *menu_);
    // Animating needs a main run loop; without one the end state is applied and the transition
    // finished at once.
    const bool run = animated && RunLoop::hasMain();
    // The menu's appearance transition begins only while this controller is itself visible.
    if (isVisible()) menu_->beginAppearanceTransition(true, run);
    showTapCatcher(true);
    const Rect b = view()->bounds();
    auto apply = [&] {
        contentContainer_->setTransform(AffineTransform::scale(contentScale_, contentScale_));
        contentContainer_->setCenter({b.width() + offsetCenterX_, b.midY()});
        menuContainer_->setAlpha(1);
    };
    if (!run) {
        View::performWithoutAnimation(apply);
        menuTransitionEnded(gen, true);
        return;
    }
    // The completion captures weakly, so a controller released mid-animation is not revived; keep
    // holds it only for this call.
    std::weak_ptr<SideMenuController> weak = std::static_pointer_cast<SideMenuController>(keep);
    View::animate(duration_, 0, AnimationCurve::EaseInOut, apply, [weak, gen](bool) {
        if (auto s = weak.lock()) s->menuTransitionEnded(gen, true);
    });
}

void SideMenuController::hideMenuViewController(bool animated) {
    if (!menu_ || !isViewLoaded()) return;
    // Nothing happens when Hidden or already Hiding; a hide during Showing reverses it.
    if (state_ == MenuState::Hidden || state_ == MenuState::Hiding) return;
    auto keep = shared_from_this();
    const unsigned gen = ++generation_;
    state_ = MenuState::Hiding;
    if (auto d = delegate()) d->willHideMenuViewController(*this, *menu_);
    const bool run = animated && RunLoop::hasMain();
    menu_->beginAppearanceTransition(false, run);
    // The catcher comes off immediately, so taps reach the content for the whole hide.
    showTapCatcher(false);
    const Rect b = view()->bounds();
    auto apply = [&] {
        contentContainer_->setTransform(AffineTransform::identity());
        contentContainer_->setCenter({b.midX(), b.midY()});
        menuContainer_->setAlpha(0);
    };
    if (!run) {
        View::performWithoutAnimation(apply);
        menuTransitionEnded(gen, false);
        return;
    }
    std::weak_ptr<SideMenuController> weak = std::static_pointer_cast<SideMenuController>(keep);
    View::animate(duration_, 0, AnimationCurve::EaseInOut, apply, [weak, gen](bool) {
        if (auto s = weak.lock()) s->menuTransitionEnded(gen, false);
    });
}

void SideMenuController::menuTransitionEnded(unsigned generation, bool shown) {
    if (generation != generation_) return;  // a newer show or hide took over
    auto keep = shared_from_this();
    state_ = shown ? MenuState::Shown : MenuState::Hidden;
    // The menu and the content have come to rest where they now are.
    view()->comeToRestIn(0);
    menu_->endAppearanceTransition();
    // The container is hidden only at the end of a hide, once its alpha has reached 0.
    if (!shown) menuContainer_->setHidden(true);
    if (auto d = delegate()) {
        if (shown)
            d->didShowMenuViewController(*this, *menu_);
        else
            d->didHideMenuViewController(*this, *menu_);
    }
}

void SideMenuController::setContentViewController(std::shared_ptr<ViewController> vc, bool animated) {
    if (!vc) return;
    if (!isViewLoaded()) {
        // Not on screen yet: a plain swap.
        content_ = std::move(vc);
        return;
    }
    auto keep = shared_from_this();
    // Setting the current content again only hides the menu.
    if (vc == content_) {
        hideMenuViewController(animated);
        return;
    }
    // A swap still fading ends now.
    if (leaving_) {
        // The earlier swap is ended at once: its old view is removed, both appearance transitions
        // finish and the current content's animations are dropped, so the new swap starts from
        // rest.
        auto old = std::move(leaving_);
        leaving_.reset();
        if (const auto& v = old->viewIfLoaded()) v->removeFromSuperview();
        old->endAppearanceTransition();
        old->removeFromParentViewController();
        content_->endAppearanceTransition();
        if (content_->isViewLoaded()) content_->viewIfLoaded()->removeAllAnimations();
    }
    const bool run = animated && RunLoop::hasMain();
    auto old = content_;
    // Detached from any earlier parent before being added here.
    vc->removeFromParentViewController();
    addChildViewController(vc);
    content_ = vc;
    // Placed beneath the tap catcher while it is attached, so a menu that is showing keeps
    // catching taps.
    placeChildView(vc, contentContainer_, contentTapView().get());
    vc->didMoveToParentViewController(this);
    const bool visible = isVisible();
    if (visible) {
        vc->beginAppearanceTransition(true, run);
        if (old) old->beginAppearanceTransition(false, run);
    }
    // The old content stays a child and stays on screen until finish runs.
    leaving_ = old;
    // finish checks this generation and leaving_, so after a later swap has already ended this
    // one, or once the controller is released, it does nothing.
    const unsigned gen = ++contentGeneration_;
    std::weak_ptr<SideMenuController> weak = std::static_pointer_cast<SideMenuController>(keep);
    auto finish = [weak, gen] {
        auto s = weak.lock();
        if (!s || gen != s->contentGeneration_ || !s->leaving_) return;
        auto gone = std::move(s->leaving_);
        s->leaving_.reset();
        if (const auto& v = gone->viewIfLoaded()) v->removeFromSuperview();
        gone->endAppearanceTransition();
        gone->willMoveToParentViewController(nullptr);
        gone->removeFromParentViewController();
        s->content_->endAppearanceTransition();
    };
    if (run) {
        const auto& v = vc->view();
        View::performWithoutAnimation([&] { v->setAlpha(0); });
        // The new view fades in over the old one, which stays underneath until finish removes it.
        View::animate(duration_, 0, AnimationCurve::EaseInOut, [&] { v->setAlpha(1); }, [finish](bool) { finish(); });
    } else {
        finish();
    }
    // Every real swap ends by hiding the menu with the same animated flag.
    hideMenuViewController(animated);
}

}  // namespace kit
