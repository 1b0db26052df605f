/*
 * Shows one message's detail screen. viewDidLoad picks the navigation buttons by origin and adds a
 * detail view sized to its content. The bottom button is added only when the share title, URL and
 * description are all non-empty. That button is placed from the detail view's content height, so
 * setupMessageDetailView must run first.
 */
#include "home/MVMessageDetailController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "home/MVMessageTool.h"
#include "kit/ui/NavigationController.h"

void MVMessageDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("消息详情");
    // Opened from push routing, the screen gets a close image in the right slot, and
    // rightItemClick dismisses the stack. Otherwise it gets a back image on the left.
    if (fromController_ == kRemote) {
        createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
        rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
    } else {
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
        leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    }
    view()->setBackgroundColor(Palette::inputRow());
    setupMessageDetailView();
    if (!Service::whetherAnEmptyString(messageModel_.shareTitle) &&
        !Service::whetherAnEmptyString(messageModel_.shareUrl) &&
        !Service::whetherAnEmptyString(messageModel_.shareDescription))
        setupShareBtn();
}

void MVMessageDetailController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
}

void MVMessageDetailController::rightItemClick() {
    ZTBaseController::rightItemClick();
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void MVMessageDetailController::setupMessageDetailView() {
    auto detail = MVMessageDetailView::messageDetailView();
    detail->setMessageModel(messageModel_);
    // The frame is 260 grid units taller than the content. For example, a content height of 300
    // gives a frame 560 high.
    setScaleFrame6(detail, {0, 0, 750, detail->contentHeight() + 260});
    view()->addSubview(detail);
    // Held weakly, because the view hierarchy owns the detail view.
    detailView_ = detail;
}

void MVMessageDetailController::setupShareBtn() {
    const double contentHeight = detailView() ? detailView()->contentHeight() : 0;
    shareBtn_ = std::make_shared<kit::Button>();
    // The button sits 480 below the content height, which is 220 below the detail view's bottom
    // edge (content plus 260).
    setScaleFrame6(shareBtn_, {90, contentHeight + 480, 570, 102});
    // The background image is drawn at the button's frame size, so the frame must already be set.
    shareBtn_->setBackgroundImage(imageViewColor(Palette::accent(), shareBtn_->frame().size),
                                  kit::ControlStateNormal);
    shareBtn_->setTitleColor(Palette::onAccent(), kit::ControlStateNormal);
    shareBtn_->setTitleFont(Fonts::grid(36));
    shareBtn_->setTitle(std::string("返回首页"), kit::ControlStateNormal);
    shareBtn_->setAccessibilityIdentifier("shareBtn");
    // The screen's own button.
    shareBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { shareBtnClick(); });
    view()->addSubview(shareBtn_);
}

// At the root of its own stack (push routing) there is nowhere to go back to.
void MVMessageDetailController::shareBtnClick() {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void MVMessageDetailController::markMessageRead() {
    // The id is sent under "ID". Both the reply and the failure are ignored.
    MVMessageTool::putMarkReadMessagesWithParam({{"ID", messageModel_.id}}, [](auto&&...) {}, [](auto&&...) {});
}
