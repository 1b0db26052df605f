#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/KDPasswordAlertViewDelegate.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

// A password panel with six boxes, a hidden number-pad field and explicit ok
// and cancel buttons. It never hides itself: the delegate decides.
class KDPasswordAlertView : public kit::View {
public:
    static constexpr std::size_t kLength = 6;

    KDPasswordAlertView();
    ~KDPasswordAlertView() override;

    // Sized to the key window (a zero rectangle without one).
    static std::shared_ptr<KDPasswordAlertView> create();

    // button1 to button6.
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
    std::shared_ptr<KDPasswordAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<KDPasswordAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<kit::TextField>& inputField() const { return inputField_; }
    const std::shared_ptr<kit::View>& layoutView() const { return layoutView_; }
    const std::shared_ptr<kit::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }
    const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }
    long selectedCount() const { return selectedCount_; }

    // Six characters or more go to the delegate; fewer show an error notice.
    void okButtonClick();
    void cancelButtonClick();
    void textDidChange();
    void keyboardWillChangeFrame(const kit::Notification& note);
    void showAlertView(bool animated);
    void hideAlertView(bool animated);

    std::string className() const override { return "KDPasswordAlertView"; }

private:
    void build();

    std::weak_ptr<KDPasswordAlertViewDelegate> delegate_;
    std::shared_ptr<kit::TextField> inputField_;
    std::shared_ptr<kit::View> layoutView_;
    std::shared_ptr<kit::Label> tipLabel_;
    std::vector<std::shared_ptr<kit::Button>> buttons_;
    std::shared_ptr<kit::Button> okButton_;
    std::shared_ptr<kit::Button> cancelButton_;
    long selectedCount_ = 0;
    bool hiding_ = false;
    kit::Observation textObservation_;
    kit::Observation keyboardObservation_;
};
