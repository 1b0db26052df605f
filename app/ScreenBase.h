#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/Button.h"
#include "kit/ui/Color.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewController.h"
#include "kit/ui/ViewController.h"

// What a screen does differently from its base, given to the base once
// (usually in the screen's constructor) instead of skipping a base call.
struct ScreenOptions {
    // When the waiting indicator goes as the screen leaves.
    enum class Indicator { HideOnWillDisappear, HideOnDidDisappear, Keep };

    // Begin and end the one page name on appearance and leave.
    bool logsPage = true;
    Indicator indicatorOnLeave = Indicator::HideOnWillDisappear;
    // End editing in the screen's view as it leaves.
    bool endsEditingOnLeave = false;
    // Painted on the view at every appearance.
    std::optional<kit::Color> backgroundOnAppear = std::nullopt;
};

// One implementation of the dark bar with a white bold title, its two
// buttons, back by popping, the swipe-back flag, page logging and the leave
// steps, shared by ZTBaseController and MVBaseTableViewController.
// Screens that own a scroll view may make themselves its delegate: dragging
// ends editing in the key window.
template <class Platform>
class ScreenBase : public Platform, public virtual kit::ScrollViewDelegate {
public:
    // Every screen logs its page under this one name.
    static constexpr const char* kPageName = "PageOne";

    using Platform::Platform;

    const ScreenOptions& screenOptions() const { return options_; }
    void setScreenOptions(ScreenOptions options) { options_ = std::move(options); }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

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

private:
    ScreenOptions options_;
    bool showBackButton_ = false;
    bool isNeedGesture_ = false;
    std::shared_ptr<kit::Button> leftNavBtn_;
    std::shared_ptr<kit::Button> rightNavBtn_;
};

extern template class ScreenBase<kit::ViewController>;
extern template class ScreenBase<kit::TableViewController>;
