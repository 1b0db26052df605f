#pragma once
#include <memory>

#include "account/CompletionSteps.h"
#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Label.h"
#include "kit/ui/StaticTable.h"

// The real-name custody account: name and identity number, then the chain
// goes on from the service's reply inside the same modal stack.
class MVCreatAccountController : public MVBaseTableViewController,
                                 public kit::TextFieldDelegate,
                                 public CompletionStepOwner {
public:
    static constexpr int kNameLength = 10;
    static constexpr int kIdentityLength = 18;

    MVCreatAccountController();



    void viewDidLoad() override;
    // The close item: the whole modal stack goes.
    void rightItemClick() override;
    void hideKeyboard();
    void nextBtnClick();

    // Made when the view loads.
    const std::shared_ptr<MVTextField>& nameField() const { return nameField_; }
    const std::shared_ptr<MVTextField>& IDField() const { return IDField_; }
    const std::shared_ptr<MVYellowBtn>& nextButton() const { return nextButton_; }
    const std::shared_ptr<kit::Label>& headerLabel() const { return headerLabel_; }

    KIT_CLASS_NAME(MVCreatAccountController)

private:
    void setupFooterView();
    void setupHeaderView();
    void realNameAnswered(const kit::Json& reply);

    std::shared_ptr<MVIconCell> nameCell_;
    std::shared_ptr<MVIconCell> identityCell_;
    std::shared_ptr<MVTextField> nameField_;
    std::shared_ptr<MVTextField> IDField_;
    std::shared_ptr<MVYellowBtn> nextButton_;
    std::shared_ptr<kit::Label> headerLabel_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
};
