#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

// The base of every ordinary screen: the dark bar with a white bold title,
// the bar-button builder, back by popping, the swipe-back flag, page logging
// and taking the waiting indicator and the notices away when the screen leaves.
// Screens that own a scroll view may make themselves its delegate: dragging
// ends editing in the key window.
class ZTBaseController : public kit::ViewController, public virtual kit::ScrollViewDelegate {
public:
    // Every screen logs its page under this one name.
    static constexpr const char* kPageName = "PageOne";

    ZTBaseController();
    ~ZTBaseController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void changeGrayBgColor();  // "DDDDDD"
    void changeBlueBgColor();  // "2f3853"
    void changeNavStyle();
    void backButtonClicked();

    bool ShowBackButton() const { return showBackButton_; }
    // YES: a blank 25 x 25 left button that pops; NO: no left item.
    void setShowBackButton(bool show);
    bool isNeedGesture() const { return isNeedGesture_; }
    // Turns the stack's swipe-back gesture on or off (it belongs to the stack).
    void setIsNeedGesture(bool need);

    // Pops, animated; screens override it.
    virtual void leftItemClick();
    // Does nothing; screens override it.
    virtual void rightItemClick();

    // Both buttons are always made; a side gets its bar item when its title or
    // image name is given (an empty text counts as given).
    void createNavLeftItemWithTitle(const std::optional<std::string>& leftTitle,
                                    const std::optional<std::string>& andImage = std::nullopt,
                                    const std::optional<std::string>& andRightWithTitle = std::nullopt,
                                    const std::optional<std::string>& andRightImage = std::nullopt);
    const std::shared_ptr<kit::Button>& leftNavBtn() const { return leftNavBtn_; }
    const std::shared_ptr<kit::Button>& rightNavBtn() const { return rightNavBtn_; }

    void showWaitingView();
    void hidenWaitngView();

    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;

    kit::StatusBarStyle preferredStatusBarStyle() const override { return kit::StatusBarStyle::LightContent; }
    std::string className() const override { return "ZTBaseController"; }

    // --- shared with MVBaseTableViewController ------------------------------
    static void applyNavStyle(kit::ViewController& screen, kit::Button* leftNavBtn, kit::Button* rightNavBtn);
    static void applyGesture(kit::ViewController& screen, bool need);
    static void applyShowBackButton(kit::ViewController& screen, bool show);
    // Makes one 40 x 40 bar button; the image is aligned left or right.
    static std::shared_ptr<kit::Button> makeNavButton(const std::optional<std::string>& title,
                                                      const std::optional<std::string>& imageName, bool alignRight);
    static void popScreen(kit::ViewController& screen);

private:
    bool showBackButton_ = false;
    bool isNeedGesture_ = false;
    std::shared_ptr<kit::Button> leftNavBtn_;
    std::shared_ptr<kit::Button> rightNavBtn_;
};
