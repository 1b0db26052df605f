#pragma once
#include <memory>
#include <string>

#include "account/InputRow.h"
#include "account/MVSmsCellDelegate.h"
#include "app/MVCellModel.h"
#include "app/MVTextField.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TableViewCell.h"

// The row of every screen that sends an SMS code: an icon, a field and a send
// button that becomes a 60-second resend countdown on the run loop's clock.
// The cell sends nothing itself: it asks its delegate. The countdown stops
// when the cell goes away.
class MVSmsCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MVSmsCell";
    static constexpr int kCountdownSeconds = 60;

    MVSmsCell();

    // A cell dequeued under "MVSmsCell", or a new one.
    static std::shared_ptr<MVSmsCell> cellWithTableView(kit::TableView& tableView);

    // Starts the countdown without asking the delegate (the code has just gone out).
    void justBeginTimer();
    // The send action (what a tap on the button does).
    void sendCode();
    void clickSendSmsBtn() { sendCode(); }
    // Ends the countdown and offers the resend.
    void timerCancel();
    // 0: enabled, "2893EF"; 1: disabled, "B7B7B7"; any other index changes nothing.
    void changeTimeButtonStyleWithIndex(int index, const std::string& title);

    const std::shared_ptr<MVTextField>& inputTextField() const { return row_.field(); }
    const std::shared_ptr<kit::Button>& timeBtn() const { return timeBtn_; }
    const std::shared_ptr<kit::ImageView>& iconImageView() const { return row_.icon(); }
    std::shared_ptr<MVSmsCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVSmsCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // The one-second tick of the countdown; it stops when the cell goes.
    const kit::DelayedCall& timer() const { return timer_; }
    const std::shared_ptr<MVCellModel>& cellModel() const { return cellModel_; }
    void setCellModel(std::shared_ptr<MVCellModel> model) { cellModel_ = std::move(model); }
    long leftTime() const { return leftTime_; }
    bool isCountDown() const { return isCountDown_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVSmsCell)

private:
    void beginTimer();
    void timeLapse();
    void stopTimer();
    void textDidChange();
    void startCounting();

    std::shared_ptr<kit::Button> timeBtn_;
    InputRow row_;
    std::weak_ptr<MVSmsCellDelegate> delegate_;
    kit::DelayedCall timer_;
    std::shared_ptr<MVCellModel> cellModel_;
    long leftTime_ = 0;
    bool isCountDown_ = false;
    kit::Observation textChange_;
};
