#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/View.h"
#include "kit/ui/ViewController.h"

namespace kit {

class TouchDispatcher;

// The one window the application draws into. Its subviews, bottom to top:
// the root controller's view, the views of presented controllers, views added
// with addSubview (alerts, prompts, notices, the waiting indicator), and the
// keyboard, which always stays on top.
class Window : public View {
public:
    Window();  // the screen's bounds
    explicit Window(Rect frame);
    ~Window() override;

    static std::shared_ptr<Window> make() { return std::make_shared<Window>(); }

    Window* asWindow() override { return this; }
    std::string className() const override { return "Window"; }

    // --- root controller ---------------------------------------------------------
    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Replaces the root: whatever was presented over the old root is dismissed
    // first (no animation); then old willDisappear, new willAppear, old
    // didDisappear, new didAppear (when the window is visible).
    void setRootViewController(std::shared_ptr<ViewController> vc);
    // The controller whose screen the user sees: the topmost presented one,
    // then down through containers (navigation top, side-menu content).
    std::shared_ptr<ViewController> topViewController() const;

    // --- key window ---------------------------------------------------------------------
    // Makes this the key window and shows it; the root (or what it presents)
    // appears at the first call.
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_; }
    static std::shared_ptr<Window> keyWindow();
    // The key window's bounds; a zero rectangle when there is none.
    static Rect keyWindowBounds();

    // --- keyboard layer ------------------------------------------------------------------
    // The keyboard attaches here and stays above everything added later.
    void attachKeyboardView(std::shared_ptr<View> keyboard);
    void detachKeyboardView();
    const std::shared_ptr<View>& keyboardView() const { return keyboard_; }
    // Adds a view that stays above the keyboard (a modal alert, whose buttons
    // the keypad would otherwise cover on a short screen).
    void addSubviewAboveKeyboard(const std::shared_ptr<View>& v);

    // --- touches ---------------------------------------------------------------------------
    // A touch in window coordinates: hit testing, gestures and controls.
    void sendTouch(const Touch& touch);
    // Began then Ended at one point.
    void tapAt(Point p);
    TouchDispatcher& touchDispatcher();

    // --- status bar ----------------------------------------------------------------------
    static constexpr double kStatusBarHeight = 20;
    // (0, 0, width, 20); the bar is drawn over whatever lies beneath. Its
    // style and hidden flag are the application's.
    Rect statusBarFrame() const;

    // --- hooks -----------------------------------------------------------------------------
    void layoutSubviews() override;
    void didAddSubview(View* v) override;
    void willRemoveSubview(View* v) override;

    // Controller views (root and presented) sit above each other but below
    // every other subview. `above` = the controller view to go above (null: bottom).
    void insertControllerView(const std::shared_ptr<View>& v, const View* above);
    void insertControllerViewBelow(const std::shared_ptr<View>& v, const View* below);
    bool isControllerView(const View* v) const;

private:
    void keepKeyboardOnTop();
    std::size_t controllerViewEnd() const;

    std::shared_ptr<ViewController> root_;
    std::shared_ptr<View> keyboard_;
    std::vector<const View*> controllerViews_;
    std::vector<std::weak_ptr<View>> aboveKeyboard_;
    std::unique_ptr<TouchDispatcher> dispatcher_;
    bool visible_ = false;
    bool reordering_ = false;
};

}  // namespace kit
