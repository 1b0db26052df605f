#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/MVTradePwdAlertViewDelegate.h"
#include "app/PasswordPromptView.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/DelayedCall.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// The six-digit trade-password prompt: six joined boxes, a title and a close
// button. The sixth digit closes it and, 1.0 s later, hands the six digits to
// the delegate, once per showing; the close button hands nothing over. Using
// screens hold it weakly, so each request gets a fresh, empty prompt.
class MVTradePwdAlertView : public PasswordPromptView {
public:
    static constexpr double kHandOverDelay = 1.0;

    MVTradePwdAlertView();

    // Sized to the key window (a zero rectangle without one).
    static std::shared_ptr<MVTradePwdAlertView> create();

    // The boxes, aBtn to fBtn.
    const std::vector<std::shared_ptr<kit::Button>>& btns() const { return boxes(); }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::View>& baseView() const { return panel(); }
    const std::shared_ptr<kit::View>& bgView() const { return bgView_; }
    const std::shared_ptr<kit::Button>& closeBtn() const { return closeBtn_; }
    const std::shared_ptr<kit::TextField>& inputTextField() const { return field(); }
    std::shared_ptr<MVTradePwdAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVTradePwdAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void textDidChange() override;
    // Up, or handing over the six digits it took: a screen opens no other
    // prompt meanwhile, since the password for this press is given.
    bool inUse() const { return isShowing() || handOver_.isPending(); }
    // The close button: fades out; nothing is handed over, now or later.
    void removeTheView();
    void sendTradePwd();

    KIT_CLASS_NAME(MVTradePwdAlertView)

protected:
    void closeUnsent() override;

private:
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::View> bgView_;
    std::shared_ptr<kit::Button> closeBtn_;
    std::vector<std::shared_ptr<kit::View>> separators_;
    std::weak_ptr<MVTradePwdAlertViewDelegate> delegate_;

    // One hand-over per showing: the six digits are kept from the sixth
    // keystroke until they are handed over or the prompt is closed.
    bool complete_ = false;
    bool closed_ = false;
    std::string password_;
    kit::DelayedCall handOver_;
    kit::WeakFactory<MVTradePwdAlertView> weak_{this};
};
