#include "account/MVSmsCell.h"

#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"
#include "kit/foundation/Format.h"
#include "kit/ui/TextField.h"

namespace {
kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }
constexpr const char* kGetCode = "获取验证码";
constexpr const char* kResend = "重发验证码";
constexpr const char* kFirstCount = "60秒后重发";
}  // namespace

MVSmsCell::MVSmsCell() : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier) {
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(hex("E7E7E7"));

    iconImageView_ = std::make_shared<kit::ImageView>();
    iconImageView_->setContentMode(kit::ContentMode::ScaleAspectFit);
    contentView()->addSubview(iconImageView_);

    inputTextField_ = std::make_shared<MVTextField>();
    inputTextField_->setFont(kit::Font::named("HiraKakuProN-W3", scaleWidth6(30)));
    inputTextField_->setTextColor(hex("1D1D1D"));
    inputTextField_->setPlaceholderColor(hex("959595"));
    inputTextField_->setAccessibilityIdentifier("smsField");
    contentView()->addSubview(inputTextField_);

    timeBtn_ = std::make_shared<kit::Button>();
    timeBtn_->setTitleFont(kit::Font::named("Hiragino Kaku Gothic ProN", 14 * scaleScreenWidth() / 375));
    timeBtn_->setAccessibilityIdentifier("smsButton");
    timeBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { clickSendSmsBtn(); });
    contentView()->addSubview(timeBtn_);

    divider_ = std::make_shared<kit::View>();
    divider_->setBackgroundColor(hex("b9b9b9"));
    contentView()->addSubview(divider_);

    changeTimeButtonStyleWithIndex(1, kGetCode);
    // Any field of the application restyles the button until a countdown has run.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, nullptr,
                                   [this](const kit::Notification&) { textDidChange(); });
}

MVSmsCell::~MVSmsCell() {
    // A tick must never reach a cell that is gone.
    if (timer_) timer_->invalidate();
}

std::shared_ptr<MVSmsCell> MVSmsCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVSmsCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVSmsCell>();
}

void MVSmsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    setScaleFrame6(iconImageView_, {30, 45, 50, 50});
    setScaleFrame6(inputTextField_, {105, 50, 500, 40});
    setScaleFrame6(timeBtn_, {550, 0, 200, 130});
    divider_->setFrame({0, bounds().height() - 0.5, scaleScreenWidth(), 0.5});
}

void MVSmsCell::changeTimeButtonStyleWithIndex(int index, const std::string& title) {
    if (index != 0 && index != 1) return;
    timeBtn_->setEnabled(index == 0);
    timeBtn_->setBackgroundImage(initWithColor(hex(index == 0 ? "2893EF" : "B7B7B7")), kit::ControlStateNormal);
    timeBtn_->setTitleColor(hex("E7E7E7"), kit::ControlStateNormal);
    timeBtn_->setTitle(title, kit::ControlStateNormal);
    timeBtn_->setAlpha(1);
}

void MVSmsCell::justBeginTimer() {
    changeTimeButtonStyleWithIndex(1, kFirstCount);
    beginTimer();
}

void MVSmsCell::startCounting() {
    timeBtn_->setUserInteractionEnabled(true);
    changeTimeButtonStyleWithIndex(1, kFirstCount);
    beginTimer();
}

void MVSmsCell::sendCode() {
    timeBtn_->setUserInteractionEnabled(false);
    auto owner = delegate();
    if (!owner) {
        timeBtn_->setUserInteractionEnabled(true);
        return;
    }
    if (auto answer = owner->sendSms(*this)) {
        if (*answer) startCounting();
        else timeBtn_->setUserInteractionEnabled(true);
        return;
    }
    std::weak_ptr<MVSmsCell> weak = std::static_pointer_cast<MVSmsCell>(shared_from_this());
    owner->sendSms(*this, [weak](bool sent) {
        auto cell = weak.lock();
        if (!cell) return;
        if (sent) {
            cell->startCounting();
        } else {
            cell->timerCancel();
            cell->timeBtn_->setUserInteractionEnabled(true);
        }
    });
}

void MVSmsCell::beginTimer() {
    if (timer_) timer_->invalidate();
    leftTime_ = kCountdownSeconds;
    isCountDown_ = true;
    std::weak_ptr<MVSmsCell> weak = std::static_pointer_cast<MVSmsCell>(shared_from_this());
    timer_ = kit::Timer::scheduled(1.0, true, [weak](kit::Timer&) {
        if (auto cell = weak.lock()) cell->timeLapse();
    });
}

void MVSmsCell::timeLapse() {
    --leftTime_;
    if (leftTime_ < 1) {
        timerCancel();
        return;
    }
    changeTimeButtonStyleWithIndex(1, kit::format("%ld秒后重发", {kit::Json(leftTime_)}));
}

void MVSmsCell::timerCancel() {
    stopTimer();
    changeTimeButtonStyleWithIndex(0, kResend);
}

void MVSmsCell::stopTimer() {
    if (timer_ && timer_->isValid()) {
        timer_->invalidate();
        timer_.reset();
        isCountDown_ = true;
    }
}

void MVSmsCell::textDidChange() {
    if (isCountDown_) return;
    const bool empty = Service::removeSpacesFromString(inputTextField_->text()).empty();
    changeTimeButtonStyleWithIndex(empty ? 1 : 0, kGetCode);
}
