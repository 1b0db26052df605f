#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/RunLoop.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/TouchDispatcher.h"
#include "kit/ui/ViewController.h"

namespace kit {

class ScreenEdgePanGestureRecognizer;
class GestureRecognizer;

// A stack of screens under a navigation bar. The stack holds its controllers
// strongly; each knows its navigation controller weakly.
//
// Appearance order on a push: new viewDidLoad, old viewWillDisappear, new
// viewWillAppear, then after the 0.35-s slide old viewDidDisappear, new
// viewDidAppear (without animation all at once, same order). A pop mirrors
// it: old willDisappear, new willAppear, old didDisappear, new didAppear.
// The stack (viewControllers) changes at the call; a popped controller keeps
// its navigationController() until its viewDidDisappear has run.
//
// A push, pop or stack change made while a transition runs first ends the
// running one at once (its callbacks run), then proceeds. While a slide runs
// no click lands anywhere (TouchPause).
class NavigationController : public ViewController {
public:
    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    static constexpr double kTransitionDuration = 0.35;

    // --- the stack ---------------------------------------------------------------
    void pushViewController(std::shared_ptr<ViewController> vc, bool animated);
    // Returns the popped controller; none at the root.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // Pops down to vc (which must be on the stack; otherwise nothing happens).
    // Returns the popped controllers, bottom to top.
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc,
                                                                    bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    std::shared_ptr<ViewController> topViewController() const;
    // What the top presents, else the top.
    std::shared_ptr<ViewController> visibleViewController() const;

    // --- the bar -------------------------------------------------------------------
    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // Where the top controller's view goes, in this controller's view:
    // below the bar (y 64) when it is opaque and shown, else the whole view.
    Rect contentFrame() const;
    static constexpr double kBarTop = 20;  // the status bar above it

    // --- interactive pop (edge swipe) --------------------------------------------
    // Enabled by default. Its delegate's shouldBegin may refuse; at the root of
    // the stack it never begins. While the finger is down the two screens
    // follow it and no callback runs; releasing past half the width pops
    // (willDisappear/willAppear at the release, did* when the slide ends);
    // releasing short of it slides back and no callback runs at all.
    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer() const {
        return popGesture_;
    }

    // --- transitions ----------------------------------------------------------------
    bool isTransitioning() const { return transition_.has_value(); }
    // Ends the running transition now.
    void finishTransition();

    std::string className() const override { return "NavigationController"; }
    std::shared_ptr<ViewController> visibleChildViewController() const override { return topViewController(); }

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;
    // A stack that starts to appear or disappear ends its slide first.
    void willBeginAppearance(bool appearing) override;

private:
    struct Transition {
        std::shared_ptr<ViewController> from, to;
        std::vector<std::shared_ptr<ViewController>> removed;  // leave the stack at the end
        bool push = true;
        bool callbacks = false;
        // The press that set it going: the first moment counts from it.
        double pressTime = View::lastPressTime();
        TaskId task = 0;
        std::weak_ptr<const void> loop;
        // No click lands while the screens slide.
        std::optional<TouchPause> pause;
    };
    struct Interactive {
        std::shared_ptr<ViewController> from, to;
        double startX = 0;
    };

    void attach(const std::shared_ptr<ViewController>& vc);
    // Moves from `from` to the new top; `removed` leave the stack.
    void transitionTo(const std::shared_ptr<ViewController>& from,
                      std::vector<std::shared_ptr<ViewController>> removed, bool push, bool animated);
    void completeTransition();
    void layoutContent();
    void updateBar();
    void gestureChanged(GestureRecognizer& g);
    double width() const;

    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<View> barBackdrop_;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    std::optional<Transition> transition_;
    std::optional<Interactive> interactive_;
};

}  // namespace kit
