/*
 * Implements the screen behaviour shared by both platform bases. Each appearance restyles the bar
 * and title and may begin page logging. Each leave may end logging, hide the waiting indicator,
 * clear unheld notices and end editing, as ScreenOptions choose. The nav buttons are wired to the
 * virtual leftItemClick and rightItemClick, so subclasses change the action without rebuilding
 * buttons, and the swipe-back flag drives the stack's pop gesture.
 */
#include "app/ScreenBase.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "kit/foundation/WeakBind.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/EscapeKey.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TableViewController.h"
#include "kit/ui/Window.h"

namespace {

// The right image name that marks a close button; createNavLeftItemWithTitle compares against it
// exactly to bind Escape.
constexpr const char* kCloseImage = "common_close_gray";

// One 40 x 40 bar button; the image is aligned left or right.
std::shared_ptr<kit::Button> makeNavButton(const std::optional<std::string>& title,
                                           const std::optional<std::string>& imageName, bool alignRight) {
    // A title makes sizeToFit replace this 40 x 40 frame; an image alone keeps it.
    auto button = std::make_shared<kit::Button>(kit::Rect(0, 0, 40, 40));
    if (title) {
        button->setTitle(*title, kit::ControlStateNormal);
        button->setTitleFont(Fonts::barButton());
        button->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
        button->sizeToFit();
    }
    if (imageName) {
        // An empty name gives a blank, tappable button.
        if (!imageName->empty()) button->setImage(kit::Image::named(*imageName), kit::ControlStateNormal);
        button->imageView()->setContentMode(kit::ContentMode::ScaleAspectFit);
        button->setContentHorizontalAlignment(alignRight ? kit::ContentHorizontalAlignment::Right
                                                         : kit::ContentHorizontalAlignment::Left);
    }
    return button;
}

}  // namespace

template <class Platform>
void ScreenBase<Platform>::viewWillAppear(bool animated) {
    // The base call comes first; the restyle then runs on every appearance, so bar changes made
    // elsewhere are overwritten each time this screen appears.
    Platform::viewWillAppear(animated);
    if (options_.logsPage) kit::UsageStatistics::shared().beginPage(kPageName);
    changeNavStyle();
    if (options_.backgroundOnAppear) this->view()->setBackgroundColor(*options_.backgroundOnAppear);
}

template <class Platform>
void ScreenBase<Platform>::viewWillDisappear(bool animated) {
    Platform::viewWillDisappear(animated);
    if (options_.logsPage) kit::UsageStatistics::shared().endPage(kPageName);
    if (options_.indicatorOnLeave == ScreenOptions::Indicator::HideOnWillDisappear) hidenWaitngView();
    // Runs on every leave whatever the options: notices that are not held are removed.
    Service::hideAlertView();
    // After the notices go: a word the editing's end commits and the field refuses is told all the same.
    if (options_.endsEditingOnLeave) this->view()->endEditing(true);
}

template <class Platform>
void ScreenBase<Platform>::viewDidDisappear(bool animated) {
    Platform::viewDidDisappear(animated);
    if (options_.indicatorOnLeave == ScreenOptions::Indicator::HideOnDidDisappear) hidenWaitngView();
}

template <class Platform>
void ScreenBase<Platform>::changeNavStyle() {
    // Without a navigation controller the bar keeps its colours, but the title view and the
    // buttons are still restyled.
    auto nav = this->navigationController();
    if (nav) {
        nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setBarTintColor(Palette::barTint());
    }
    const auto& item = this->navigationItem();
    auto title = std::make_shared<kit::Label>();
    title->setFont(Fonts::barTitle());
    title->setTextColor(kit::Color::white());
    // The label copies the item's title at this moment; a title set later shows only after the
    // next call, which each appearance makes.
    title->setText(item->title());
    title->sizeToFit();
    item->setTitleView(title);
    for (auto& i : item->leftBarButtonItems()) i->setTintColor(kit::Color::white());
    for (auto& i : item->rightBarButtonItems()) i->setTintColor(kit::Color::white());
    if (leftNavBtn_) leftNavBtn_->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    if (rightNavBtn_) rightNavBtn_->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    if (nav) nav->navigationBar()->setTitleTextAttributes({Palette::barTitle(), kit::Font::system(18)});
}

template <class Platform>
void ScreenBase<Platform>::backButtonClicked() {
    if (auto nav = this->navigationController()) nav->popViewControllerAnimated(true);
}

template <class Platform>
void ScreenBase<Platform>::setShowBackButton(bool show) {
    // Each true call builds a new button with no image or title, replacing any left item,
    // including one made by createNavLeftItemWithTitle.
    showBackButton_ = show;
    if (!show) {
        this->navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    auto button = std::make_shared<kit::Button>(kit::Rect(0, 0, 25, 25));
    button->addTarget(this, kit::ControlEventTouchUpInside, kit::weakBind(&ScreenBase::backButtonClicked, this));
    this->navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(button));
}

template <class Platform>
void ScreenBase<Platform>::setIsNeedGesture(bool need) {
    // The flag is stored first; without a stack or gesture nothing else happens, and nothing in
    // this file applies the flag again once the screen is pushed.
    isNeedGesture_ = need;
    auto nav = this->navigationController();
    if (!nav) return;
    const auto& gesture = nav->interactivePopGestureRecognizer();
    if (!gesture) return;
    if (need) {
        // The screen becomes the delegate and answers nothing; the stack
        // itself keeps the gesture from beginning at its root.
        gesture->shouldBegin = nullptr;
        gesture->shouldReceiveTouch = nullptr;
        gesture->shouldRecognizeSimultaneously = nullptr;
        gesture->setEnabled(true);
    } else {
        // The gesture belongs to the stack, so disabling it leaves it off for later screens on
        // that stack until something enables it again.
        gesture->setEnabled(false);
    }
}

template <class Platform>
void ScreenBase<Platform>::leftItemClick() {
    // The default action of the left button built by createNavLeftItemWithTitle.
    backButtonClicked();
}

template <class Platform>
void ScreenBase<Platform>::rightItemClick() {}

template <class Platform>
void ScreenBase<Platform>::createNavLeftItemWithTitle(const std::optional<std::string>& leftTitle,
                                                      const std::optional<std::string>& andImage,
                                                      const std::optional<std::string>& andRightWithTitle,
                                                      const std::optional<std::string>& andRightImage) {
    // Each call replaces both stored buttons; a side that is not given keeps its previous bar
    // item, since only given sides are set.
    leftNavBtn_ = makeNavButton(leftTitle, andImage, false);
    leftNavBtn_->addTarget(this, kit::ControlEventTouchUpInside, kit::weakBind(&ScreenBase::leftItemClick, this));
    rightNavBtn_ = makeNavButton(andRightWithTitle, andRightImage, true);
    rightNavBtn_->addTarget(this, kit::ControlEventTouchUpInside, kit::weakBind(&ScreenBase::rightItemClick, this));
    if (andRightWithTitle || andRightImage)
        this->navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withCustomView(rightNavBtn_));
    if (leftTitle || andImage)
        this->navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(leftNavBtn_));
    // Escape closes a screen with a close button as a click on that button would.
    const bool closes = andRightImage && *andRightImage == kCloseImage;
    kit::escape::setCloseButton(this->view(), closes ? rightNavBtn_ : nullptr);
}

template <class Platform>
void ScreenBase<Platform>::showWaitingView() {
    Service::showWaitingProgressView();
}

template <class Platform>
void ScreenBase<Platform>::hidenWaitngView() {
    Service::hideWaitingProgressView();
}

template <class Platform>
void ScreenBase<Platform>::scrollViewWillBeginDragging(kit::ScrollView&) {
    // Ends editing in the whole key window, not only in this screen's view.
    if (auto w = kit::Window::keyWindow()) w->endEditing(true);
}

// The template's methods are defined only in this file, so these two explicit instantiations are
// the only bases that link; the header's extern declarations keep other files from instantiating
// them.
template class ScreenBase<kit::ViewController>;
template class ScreenBase<kit::TableViewController>;
