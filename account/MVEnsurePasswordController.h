#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TradePasswordEntry.h"
#include "app/MVYellowBtn.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"

// Second entry of the trade password: compares it with the first and sends it.
// The stack closes (set road) or returns to its root (reset road) only once the
// service has accepted the password; after a refusal or a failure the message
// stays and the user is back on the first entry. Both entries are wiped after
// every attempt.
class MVEnsurePasswordController : public ZTBaseController {
public:
    MVEnsurePasswordController();

    const std::string& prePassword() const { return prePassword_; }
    void setPrePassword(std::string first) { prePassword_ = std::move(first); }
    bool isResetPassword() const { return isResetPassword_; }
    void setIsResetPassword(bool reset) { isResetPassword_ = reset; }
    // The second entry once it has six digits.
    const std::optional<std::string>& password() const { return password_; }
    long selectedCount() const { return entry_ ? entry_->boxes().selectedCount() : 0; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void showKeyboard() { entry_->showKeyboard(); }
    void hideKeyboard();
    void ensurePassword();

    // Made when the view loads.
    const std::shared_ptr<kit::TextField>& passwordField() const { return entry_->passwordField(); }
    const std::shared_ptr<kit::Label>& tipLabel() const { return entry_->tipLabel(); }
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return entry_->boxes().boxes(); }
    const std::shared_ptr<MVYellowBtn>& finishButton() const { return finishButton_; }

    KIT_CLASS_NAME(MVEnsurePasswordController)

private:
    void setupNavigation();
    void textDidChange(const std::string& digits);
    void passwordSaved();
    void forgetPasswords();
    void enterBothAgain();

    std::string prePassword_;
    bool isResetPassword_ = false;
    std::optional<std::string> password_;
    std::optional<TradePasswordEntry> entry_;
    std::shared_ptr<MVYellowBtn> finishButton_;
};
