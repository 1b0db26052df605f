#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/NavigationItem.h"
#include "kit/ui/View.h"

namespace kit {

class Control;
class NavigationController;
class NavigationItem;
class Window;

enum class StatusBarStyle { Default, LightContent };

// Posted as a controller starts to be presented over the screens (object: the
// presented controller). What asks on the screen beneath (a password prompt)
// closes, so nothing is typed for a screen the user cannot see.
inline constexpr const char* ViewControllerWillPresentNotification = "kit.ViewControllerWillPresent";

// Where a controller stands in its appearance cycle. The callbacks run only on
// a change of state, so a controller always sees
// (willAppear didAppear willDisappear didDisappear)*, never two of a kind.
enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

// Owns one screen's view. Ownership runs downward only: a window holds its
// root, a container its children, a presenter what it presents; the way back
// up (parent, presenting controller) is weak.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    template <class T = ViewController, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // --- view ------------------------------------------------------------------
    // Loads the view on first use: loadView(), then viewDidLoad().
    const std::shared_ptr<View>& view();
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded() { (void)view(); }
    // For loadView() overrides (or to replace the view before it is loaded).
    void setView(std::shared_ptr<View> view);
    // Default: a plain view of the screen's size with a white background.
    virtual void loadView();
    virtual void viewDidLoad() {}
    // The button the desktop's Enter presses on this screen (kit/ui/ReturnKey.h),
    // named once the view is loaded.
    void setDefaultButton(const std::shared_ptr<Control>& button);

    // --- title and navigation item ----------------------------------------------
    const std::string& title() const { return title_; }
    // Also becomes the navigation item's title, as on the platform.
    virtual void setTitle(std::string title);
    const std::shared_ptr<NavigationItem>& navigationItem() const { return navigationItem_; }

    // --- containment ------------------------------------------------------------
    std::shared_ptr<ViewController> parentViewController() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Containers call these; they do not touch views.
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // The nearest navigation controller above this one (not this one itself).
    std::shared_ptr<NavigationController> navigationController() const;
    // The outermost container this controller sits in (itself when it has no parent).
    std::shared_ptr<ViewController> rootAncestor();
    // The child whose screen shows now, for containers (navigation: the top;
    // a side menu: its content); none for plain controllers.
    virtual std::shared_ptr<ViewController> visibleChildViewController() const { return nullptr; }
    // Follows presented controllers, then visibleChildViewController(), to the
    // screen the user looks at.
    std::shared_ptr<ViewController> frontmostViewController();

    // --- modal presentation -------------------------------------------------------
    // What the outermost container of this controller presents / is presented by.
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    // Presents full screen over the window. When this controller (its outermost
    // container) already presents something, the presentation goes from the
    // topmost presented controller. The view slides up over 0.35 s on the run
    // loop's clock when animated. Order: presented willAppear, presenter
    // willDisappear, then (after the slide) presented didAppear, presenter
    // didDisappear, then the completion.
    void presentViewController(std::shared_ptr<ViewController> vc, bool animated,
                               std::function<void()> completion = {});
    // When this controller presents something, dismisses that and everything
    // above it; otherwise, when it sits in a presented stack, dismisses that
    // stack. With nothing to dismiss it does nothing and the completion does
    // not run (the platform's behaviour). Order: dismissed willDisappear,
    // uncovered willAppear, then (after the 0.35-s slide down) dismissed
    // didDisappear, uncovered didAppear, then the completion.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    static constexpr double kModalDuration = 0.35;
    // A screen that has just come to the front by a presentation, a
    // dismissal, a push or a pop has its first moment once in place
    // (View::refuseFirstMoment): a click lands once the press that brought it
    // is a double click's interval old (kDoubleClickInterval), an Enter or
    // Escape only kFirstMoment after it is in place; and what acts on it (a
    // button, a row) takes a click, or the key standing for one, only once it
    // has rested in place a double click's interval. A second press meant for
    // the screen before does not land on what replaced it.
    static constexpr double kFirstMoment = View::kFirstMoment;
    static constexpr double kDoubleClickInterval = View::kDoubleClickInterval;
    // Ends a running present/dismiss slide at once (callbacks and completion run).
    static void finishModalTransition();
    static bool modalTransitionRunning();

    // --- appearance -----------------------------------------------------------------
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }
    // Containers (and the window) drive the callbacks through these. A call
    // that would not change the state is ignored; the change reaches the
    // controllers childrenForAppearance() names.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // begin + end at once.
    void setAppeared(bool appeared, bool animated = false);

    // --- misc -------------------------------------------------------------------------
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    // The class name the driver's expect-screen compares with.
    virtual std::string className() const { return "ViewController"; }
    // The window the view is in, if any.
    Window* window() const;

protected:
    // Which children follow this controller's appearance (default: all).
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return children_; }
    // Runs before the willAppear / willDisappear callback (containers set up here).
    virtual void willBeginAppearance(bool /*appearing*/) {}

private:
    friend class NavigationController;
    friend class Window;
    friend struct ModalTransition;

    std::shared_ptr<ViewController> topmostPresented();

    std::shared_ptr<View> view_;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    // A container may adopt children in its constructor, before it can hand
    // out weak references to itself; the raw pointer bridges that moment.
    mutable std::weak_ptr<ViewController> parent_;
    ViewController* parentRaw_ = nullptr;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    bool lastAnimated_ = false;
    bool loadingView_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
};

}  // namespace kit
