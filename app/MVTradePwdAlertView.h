#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/MVTradePwdAlertViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/RunLoop.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// The six-digit trade-password prompt over the whole key window: six boxes
// fed by a hidden number-pad field. The sixth digit closes it and, 1.0 s
// later, hands the six digits to the delegate, once per showing; the close
// button hands nothing over. Using screens hold it weakly, so each request
// gets a fresh, empty prompt.
class MVTradePwdAlertView : public kit::View {
public:
    static constexpr double kShowSeconds = 0.25;
    static constexpr double kHideSeconds = 0.2;
    static constexpr double kHandOverDelay = 1.0;
    static constexpr double kResponderDelay = 0.1;
    static constexpr double kKeyboardGap = 10;
    static constexpr std::size_t kLength = 6;

    MVTradePwdAlertView();
    ~MVTradePwdAlertView() override;

    // Sized to the key window (a zero rectangle without one).
    static std::shared_ptr<MVTradePwdAlertView> create();

    // The boxes, aBtn to fBtn.
    const std::vector<std::shared_ptr<kit::Button>>& btns() const { return btns_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::View>& baseView() const { return baseView_; }
    const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
    const std::shared_ptr<kit::Button>& closeBtn() const { return closeBtn_; }
    const std::shared_ptr<kit::TextField>& inputTextField() const { return inputTextField_; }
    std::shared_ptr<MVTradePwdAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVTradePwdAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Characters in the field after cleaning, at most 6.
    long selectedCount() const { return selectedCount_; }

    void textDidChange();
    // The close button: fades out; nothing is handed over, now or later.
    void removeTheView();
    void sendTradePwd();
    void keyboardWillChangeFrame(const kit::Notification& note);
    void showAlertView(bool animated);
    void hideAlertView(bool animated);

    std::string className() const override { return "MVTradePwdAlertView"; }

private:
    void build();

    std::vector<std::shared_ptr<kit::Button>> btns_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::View> baseView_;
    std::shared_ptr<kit::View> bgView_;
    std::shared_ptr<kit::Button> closeBtn_;
    std::shared_ptr<kit::TextField> inputTextField_;
    std::vector<std::shared_ptr<kit::View>> separators_;
    std::weak_ptr<MVTradePwdAlertViewDelegate> delegate_;
    long selectedCount_ = 0;

    // One hand-over per showing: the six digits are kept from the sixth
    // keystroke until they are handed over or the prompt is closed.
    bool complete_ = false;
    bool closed_ = false;
    bool hiding_ = false;
    std::string password_;
    kit::TaskId handOver_ = 0;
    kit::Observation textObservation_;
    kit::Observation keyboardObservation_;
};
