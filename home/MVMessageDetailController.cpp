#include "home/MVMessageDetailController.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/ui/NavigationController.h"

void MVMessageDetailController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("消息详情");
    if (fromController_ == "remote") {
        createNavLeftItemWithTitle(std::nullopt, std::nullopt, std::nullopt, std::string("common_close_gray"));
        rightNavBtn()->setAccessibilityIdentifier("common_close_gray");
    } else {
        createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
        leftNavBtn()->setAccessibilityIdentifier("common_back_gray");
    }
    view()->setBackgroundColor(Palette::inputRow());
    setupMessageDetailView();
}

void MVMessageDetailController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    changeNavStyle();
}

void MVMessageDetailController::rightItemClick() {
    if (auto nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

// The record's title, time and text; the full detail view comes with the message centre.
void MVMessageDetailController::setupMessageDetailView() {
    const double W = scaleScreenWidth();
    titleLabel_ = std::make_shared<kit::Label>();
    setScaleFrame6(titleLabel_, {190, 50, 544, 42});
    titleLabel_->setFont(kit::Font::named("HiraKakuProN-W3", W * 36 / 750));
    titleLabel_->setTextColor(Palette::messageText());
    titleLabel_->setText(messageModel_.title);
    view()->addSubview(titleLabel_);

    timeLabel_ = std::make_shared<kit::Label>();
    setScaleFrame6(timeLabel_, {190, 108, 544, 30});
    timeLabel_->setFont(kit::Font::named("HiraKakuProN-W3", W * 26 / 750));
    timeLabel_->setTextColor(Palette::hint());
    timeLabel_->setText(Service::whetherAnEmptyString(messageModel_.sendDate)
                            ? std::string()
                            : Service::formatDateStamp(messageModel_.sendDate));
    view()->addSubview(timeLabel_);

    contentLabel_ = std::make_shared<kit::Label>();
    setScaleFrame6(contentLabel_, {60, 180, 630, 600});
    contentLabel_->setFont(kit::Font::named("HiraKakuProN-W3", W * 26 / 750));
    contentLabel_->setTextColor(Palette::messageText());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setText(messageModel_.content);
    contentLabel_->sizeToFit();
    view()->addSubview(contentLabel_);
}
