#include "app/ZTBaseController.h"

#include "app/Service.h"
#include "app/ZTColor_hexValue.h"
#include "kit/services/UsageStatistics.h"
#include "kit/ui/Application.h"
#include "kit/ui/BarButtonItem.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

namespace {

kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }

// Runs `action` on the screen while it is alive; the button never keeps it.
template <class Screen>
kit::Control::Action weakAction(Screen& screen, void (*call)(Screen&)) {
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    return [weak, call](kit::Control&) {
        if (auto s = weak.lock()) call(static_cast<Screen&>(*s));
    };
}

}  // namespace

ZTBaseController::ZTBaseController() = default;
ZTBaseController::~ZTBaseController() = default;

void ZTBaseController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    kit::Application::shared().setStatusBarStyle(kit::StatusBarStyle::LightContent);
    setIsNeedGesture(true);
}

void ZTBaseController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    kit::UsageStatistics::shared().beginPage(kPageName);
    changeNavStyle();
}

void ZTBaseController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    kit::UsageStatistics::shared().endPage(kPageName);
    Service::hideWaitingProgressView();
    Service::hideAlertView();
    hidenWaitngView();
}

void ZTBaseController::changeGrayBgColor() { view()->setBackgroundColor(hex("DDDDDD")); }
void ZTBaseController::changeBlueBgColor() { view()->setBackgroundColor(hex("2f3853")); }

void ZTBaseController::changeNavStyle() { applyNavStyle(*this, leftNavBtn_.get(), rightNavBtn_.get()); }

void ZTBaseController::backButtonClicked() { popScreen(*this); }

void ZTBaseController::setShowBackButton(bool show) {
    showBackButton_ = show;
    applyShowBackButton(*this, show);
}

void ZTBaseController::setIsNeedGesture(bool need) {
    isNeedGesture_ = need;
    applyGesture(*this, need);
}

void ZTBaseController::leftItemClick() { popScreen(*this); }
void ZTBaseController::rightItemClick() {}

void ZTBaseController::createNavLeftItemWithTitle(const std::optional<std::string>& leftTitle,
                                                  const std::optional<std::string>& andImage,
                                                  const std::optional<std::string>& andRightWithTitle,
                                                  const std::optional<std::string>& andRightImage) {
    leftNavBtn_ = makeNavButton(leftTitle, andImage, false);
    leftNavBtn_->addTarget(this, kit::ControlEventTouchUpInside,
                           weakAction<ZTBaseController>(*this, [](ZTBaseController& s) { s.leftItemClick(); }));
    rightNavBtn_ = makeNavButton(andRightWithTitle, andRightImage, true);
    rightNavBtn_->addTarget(this, kit::ControlEventTouchUpInside,
                            weakAction<ZTBaseController>(*this, [](ZTBaseController& s) { s.rightItemClick(); }));
    if (andRightWithTitle || andRightImage)
        navigationItem()->setRightBarButtonItem(kit::BarButtonItem::withCustomView(rightNavBtn_));
    if (leftTitle || andImage)
        navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(leftNavBtn_));
}

void ZTBaseController::showWaitingView() { Service::showWaitingProgressView(); }
void ZTBaseController::hidenWaitngView() { Service::hideWaitingProgressView(); }

void ZTBaseController::scrollViewWillBeginDragging(kit::ScrollView&) {
    if (auto w = kit::Window::keyWindow()) w->endEditing(true);
}

// --- shared with the table base ---------------------------------------------------

void ZTBaseController::applyNavStyle(kit::ViewController& screen, kit::Button* leftNavBtn, kit::Button* rightNavBtn) {
    auto nav = screen.navigationController();
    if (nav) {
        nav->navigationBar()->setTranslucent(false);
        nav->navigationBar()->setBarTintColor(hex("313030"));
    }
    const auto& item = screen.navigationItem();
    auto title = std::make_shared<kit::Label>();
    title->setFont(kit::Font::boldSystem(18));
    title->setTextColor(kit::Color::white());
    title->setText(item->title());
    title->sizeToFit();
    item->setTitleView(title);
    for (auto& i : item->leftBarButtonItems()) i->setTintColor(kit::Color::white());
    for (auto& i : item->rightBarButtonItems()) i->setTintColor(kit::Color::white());
    if (leftNavBtn) leftNavBtn->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    if (rightNavBtn) rightNavBtn->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    if (nav) nav->navigationBar()->setTitleTextAttributes({hex("2F3853"), kit::Font::system(18)});
}

void ZTBaseController::applyGesture(kit::ViewController& screen, bool need) {
    auto nav = screen.navigationController();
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
        gesture->setEnabled(false);
    }
}

void ZTBaseController::applyShowBackButton(kit::ViewController& screen, bool show) {
    if (!show) {
        screen.navigationItem()->setLeftBarButtonItem(nullptr);
        return;
    }
    auto button = std::make_shared<kit::Button>(kit::Rect(0, 0, 25, 25));
    std::weak_ptr<kit::ViewController> weak = screen.weak_from_this();
    button->addTarget(&screen, kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto s = weak.lock()) popScreen(*s);
    });
    screen.navigationItem()->setLeftBarButtonItem(kit::BarButtonItem::withCustomView(button));
}

std::shared_ptr<kit::Button> ZTBaseController::makeNavButton(const std::optional<std::string>& title,
                                                             const std::optional<std::string>& imageName,
                                                             bool alignRight) {
    auto button = std::make_shared<kit::Button>(kit::Rect(0, 0, 40, 40));
    if (title) {
        button->setTitle(*title, kit::ControlStateNormal);
        button->setTitleFont(kit::Font::system(15));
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

void ZTBaseController::popScreen(kit::ViewController& screen) {
    if (auto nav = screen.navigationController()) nav->popViewControllerAnimated(true);
}
