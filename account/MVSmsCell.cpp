/*
 * Implements the SMS row's cycle of sending a code and counting down. A tap blocks touches on the
 * button and asks the delegate, first through the synchronous sendSms form and, if that returns
 * nullopt, through the callback form. A yes starts a 60-tick countdown on timer_; a no gives
 * touches back. Each tick lowers leftTime_ and changes the button title until leftTime_ reaches
 * zero, when timerCancel offers the resend. While isCountDown_ is false, text changes enable the
 * button only if the field holds text other than spaces.
 */
#include "account/MVSmsCell.h"

#include "app/Service.h"
#include "app/UIImageExtension.h"
#include "app/Palette.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/TextField.h"

namespace {
constexpr const char* kGetCode = "获取验证码";
constexpr const char* kResend = "重发验证码";
constexpr const char* kFirstCount = "60秒后重发";
}  // namespace

// timeBtn_ is declared before row_, so it already exists when row_ is constructed with it.
MVSmsCell::MVSmsCell()
    : kit::TableViewCell(kit::TableViewCellStyle::Default, kReuseIdentifier),
      timeBtn_(std::make_shared<kit::Button>()),
      row_(*this, "smsField", timeBtn_) {
    timeBtn_->setTitleFont(kit::Font::named("Hiragino Kaku Gothic ProN", 14 * scaleScreenWidth() / 375));
    timeBtn_->setAccessibilityIdentifier("smsButton");
    // The cell owns its button.
    timeBtn_->addTarget(this, kit::ControlEventTouchUpInside, [this](kit::Control&) { clickSendSmsBtn(); });

    // The button starts disabled, showing the get-code title.
    changeTimeButtonStyleWithIndex(1, kGetCode);
    // Any field of the application restyles the button until a countdown has run.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, nullptr,
                                   [this](const kit::Notification&) { textDidChange(); });
}

std::shared_ptr<MVSmsCell> MVSmsCell::cellWithTableView(kit::TableView& tableView) {
    if (auto cell = tableView.dequeueReusableCell<MVSmsCell>(kReuseIdentifier)) return cell;
    return std::make_shared<MVSmsCell>();
}

void MVSmsCell::layoutSubviews() {
    kit::TableViewCell::layoutSubviews();
    row_.layout(*this);
    setScaleFrame6(timeBtn_, {550, 0, 200, 130});
}

void MVSmsCell::changeTimeButtonStyleWithIndex(int index, const std::string& title) {
    if (index != 0 && index != 1) return;
    timeBtn_->setEnabled(index == 0);
    timeBtn_->setBackgroundImage(initWithColor(index == 0 ? Palette::actionBlue() : Palette::actionDisabled()),
                                 kit::ControlStateNormal);
    timeBtn_->setTitleColor(Palette::lightText(), kit::ControlStateNormal);
    timeBtn_->setTitle(title, kit::ControlStateNormal);
    timeBtn_->setAlpha(1);
}

void MVSmsCell::justBeginTimer() {
    changeTimeButtonStyleWithIndex(1, kFirstCount);
    beginTimer();
}

// Unlike justBeginTimer, this gives touches back to the button. Index 1 still keeps the button
// disabled until the countdown ends.
void MVSmsCell::startCounting() {
    timeBtn_->setUserInteractionEnabled(true);
    changeTimeButtonStyleWithIndex(1, kFirstCount);
    beginTimer();
}

void MVSmsCell::sendCode() {
    // Touches stay blocked while a request is out, so repeated taps do not ask twice. Each path
    // below either starts the countdown or turns touches back on.
    timeBtn_->setUserInteractionEnabled(false);
    auto owner = delegate();
    if (!owner) {
        timeBtn_->setUserInteractionEnabled(true);
        return;
    }
    // A set optional is an answer given at once. nullopt means the owner implements only the
    // callback form.
    if (auto answer = owner->sendSms(*this)) {
        if (*answer) startCounting();
        else timeBtn_->setUserInteractionEnabled(true);
        return;
    }
    owner->sendSms(*this, kit::weakBind(this, [](MVSmsCell& cell, bool sent) {
                       if (sent) {
                           cell.startCounting();
                       } else {
                           // A failed send also shows the resend title and enables the button
                           // before touches return.
                           cell.timerCancel();
                           cell.timeBtn_->setUserInteractionEnabled(true);
                       }
                   }));
}

void MVSmsCell::beginTimer() {
    // Each run restarts from 60. The first tick shows 59秒后重发 and the 59th shows 1. The 60th tick
    // reaches 0 and calls timerCancel.
    leftTime_ = kCountdownSeconds;
    isCountDown_ = true;
    timer_.startRepeating(1.0, [this] { timeLapse(); });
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
    // Only a pending timer is cancelled. If no timer is pending, isCountDown_ is left unchanged.
    if (timer_.isPending()) {
        timer_.cancel();
        isCountDown_ = true;
    }
}

void MVSmsCell::textDidChange() {
    if (isCountDown_) return;
    // Spaces are removed first, so a field holding only spaces counts as empty and keeps the
    // button disabled.
    const bool empty = Service::removeSpacesFromString(inputTextField()->text()).empty();
    changeTimeButtonStyleWithIndex(empty ? 1 : 0, kGetCode);
}
