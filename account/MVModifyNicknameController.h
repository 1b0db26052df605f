#pragma once
#include <memory>
#include <string>

#include "app/MVBaseTableViewController.h"
#include "app/MVIconCell.h"
#include "app/MVTextField.h"
#include "app/MVYellowBtn.h"
#include "kit/foundation/ClassName.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/StaticTable.h"

class MVModifyNicknameControllerDelegate {
public:
    virtual ~MVModifyNicknameControllerDelegate() = default;
    virtual void modifyNickname(const std::string& nickname) = 0;
};

// Sets the user's first nickname (a step of the account-completion chain,
// which a saved nickname ends: "refreshHome" and the stack closes) or changes
// it (the personal-data screen, which gets the new nickname back).
class MVModifyNicknameController : public MVBaseTableViewController, public kit::TextFieldDelegate {
public:
    // What typing, a paste or a committed word may leave in the field; a
    // longer preset is shown whole and never cut.
    static constexpr int kNickLength = 10;
    // Longer only when preset: typing cannot get there.
    static constexpr std::size_t kTooLong = 21;

    MVModifyNicknameController();

    // Chain mode; may be set after the screen was pushed, before it appears.
    bool isSetNickname() const { return isSetNickname_; }
    void setIsSetNickname(bool set);
    // The first screen of a newly presented stack: a close item instead of back.
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }
    const std::string& nickname() const { return nickname_; }
    void setNickname(std::string nickname) { nickname_ = std::move(nickname); }
    std::shared_ptr<MVModifyNicknameControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<MVModifyNicknameControllerDelegate> d) { delegate_ = std::move(d); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void leftItemClick() override;
    void rightItemClick() override;
    void hideKeyboard();
    void nextBtnClick();

    // Made when the view loads.
    const std::shared_ptr<MVTextField>& nameField() const { return nameField_; }
    const std::shared_ptr<MVYellowBtn>& nextButton() const { return nextButton_; }

    KIT_CLASS_NAME(MVModifyNicknameController)

private:
    void setupTitle();
    void setupFooterView();
    void nicknameSaved(const std::string& nickname);

    bool isSetNickname_ = false;
    bool isFirstShow_ = false;
    std::string nickname_;
    std::weak_ptr<MVModifyNicknameControllerDelegate> delegate_;
    std::shared_ptr<MVIconCell> nameCell_;
    std::shared_ptr<MVTextField> nameField_;
    std::shared_ptr<MVYellowBtn> nextButton_;
    std::shared_ptr<kit::StaticTable> table_;
    std::shared_ptr<kit::TapGestureRecognizer> backgroundTap_;
};
