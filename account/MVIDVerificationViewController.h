#pragma once
#include <memory>
#include <string>

#include "account/MVInputWithImgCell.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/StaticTable.h"

// The identity check of the trade-password reset: the legal name on record
// and the identity number, which the service compares with the one it holds.
// Numbers ending in X can be typed.
class MVIDVerificationViewController : public MVBaseTableViewController, public kit::TextFieldDelegate {
public:
    static constexpr int kIdentityLength = 18;

    MVIDVerificationViewController();

    // The legal name, set by the opener; shown whenever the screen appears.
    const std::string& name() const { return name_; }
    void setName(std::string name);

    void viewDidLoad() override;
    void hideKeyboard();
    void nextBtnClick();

    // Made when the view loads.
    const std::shared_ptr<MVInputWithImgCell>& inputWithImageCell() const { return inputWithImageCell_; }
    const std::shared_ptr<MVTextField>& IDField() const { return IDField_; }
    const std::shared_ptr<MVYellowBtn>& nextButton() const { return nextButton_; }

    KIT_CLASS_NAME(MVIDVerificationViewController)

private:
    void setupFooterView();
    void identityVerified();

    std::string name_;
    std::shared_ptr<MVInputWithImgCell> inputWithImageCell_;
    std::shared_ptr<MVIconCell> identityCell_;
    std::shared_ptr<MVTextField> IDField_;
    std::shared_ptr<MVYellowBtn> nextButton_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
};
