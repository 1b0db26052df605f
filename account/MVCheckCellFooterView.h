/*
 * Declares the footer of the phone check and SMS-code screens, which holds three buttons: next
 * step, agreement and keyboard dismiss. Each button is exposed read-only to owners. The owner is
 * reached through a weak delegate that the button actions report to.
 */
#pragma once
#include <memory>
#include <string>

#include "account/MVCheckCellFooterViewDelegate.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/Button.h"
#include "kit/ui/View.h"

// The footer of the phone check and the SMS-code screens: the next-step
// button, the agreement line and a keyboard-dismiss button below them.
class MVCheckCellFooterView : public kit::View {
public:
    static constexpr const char* kAgreementText = "点击按钮表示我已阅读并同意《软件使用许可协议》";
    static constexpr const char* kDefaultNextTitle = "下一步";

    MVCheckCellFooterView();
    static std::shared_ptr<MVCheckCellFooterView> checkCellFooterView();

    // The buttons' actions.
    void toNextStep();
    void toAgreement();
    void removeKeyboard();

    const std::shared_ptr<MVYellowBtn>& nextStepBtn() const { return nextStepBtn_; }
    const std::shared_ptr<kit::Button>& agreementBtn() const { return agreementBtn_; }
    const std::shared_ptr<kit::Button>& removeKeyBoardBtn() const { return removeKeyBoardBtn_; }
    // lock() gives an empty pointer once the owner has been destroyed, so every caller has to test
    // the result before using it.
    std::shared_ptr<MVCheckCellFooterViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVCheckCellFooterViewDelegate> d) { delegate_ = std::move(d); }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVCheckCellFooterView)

private:
    std::shared_ptr<MVYellowBtn> nextStepBtn_;
    std::shared_ptr<kit::Button> agreementBtn_;
    std::shared_ptr<kit::Button> removeKeyBoardBtn_;
    // Held weakly so the footer never owns the screen that owns it.
    std::weak_ptr<MVCheckCellFooterViewDelegate> delegate_;
};
