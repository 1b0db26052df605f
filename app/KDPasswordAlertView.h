#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/KDPasswordAlertViewDelegate.h"
#include "app/PasswordPromptView.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// A password panel with six separate boxes and explicit ok and cancel
// buttons. It never hides itself: the delegate decides.
class KDPasswordAlertView : public PasswordPromptView {
public:
    KDPasswordAlertView();

    // Sized to the key window (a zero rectangle without one).
    static std::shared_ptr<KDPasswordAlertView> create();

    // button1 to button6.
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return boxes(); }
    std::shared_ptr<KDPasswordAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KDPasswordAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::TextField>& inputField() const { return field(); }
    const std::shared_ptr<kit::View>& layoutView() const { return panel(); }
    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

    // Six characters or more go to the delegate; fewer show an error notice.
    void okButtonClick();
    void cancelButtonClick();

    KIT_CLASS_NAME(KDPasswordAlertView)

protected:
    void closeUnsent() override;

private:
    std::weak_ptr<KDPasswordAlertViewDelegate> delegate_;
    std::shared_ptr<kit::Label> tipLabel_;
    std::shared_ptr<kit::Button> okButton_;
    std::shared_ptr<kit::Button> cancelButton_;
    kit::WeakFactory<KDPasswordAlertView> weak_{this};
};
