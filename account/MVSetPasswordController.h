#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/TradePasswordEntry.h"
#include "app/ZTBaseController.h"
#include "kit/foundation/ClassName.h"

// First entry of the six trade-password digits, on the set road (a step of
// the account-completion chain) or the reset road. The sixth digit opens the
// confirmation at once. Every load asks the my-account screen to reload.
class MVSetPasswordController : public ZTBaseController {
public:
    MVSetPasswordController();

    bool isResetPassword() const { return isResetPassword_; }
    void setIsResetPassword(bool reset) { isResetPassword_ = reset; }
    // Set by the chain; nothing here depends on it.
    bool isFirstShow() const { return isFirstShow_; }
    void setIsFirstShow(bool first) { isFirstShow_ = first; }
    long selectedCount() const { return entry_ ? entry_->boxes().selectedCount() : 0; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The exit alert.
    void leftItemClick() override;
    void showKeyboard() { entry_->showKeyboard(); }
    void hideKeyboard();
    void clearButton() { entry_->boxes().clear(); }

    // Made when the view loads.
    const std::shared_ptr<kit::TextField>& passwordField() const { return entry_->passwordField(); }
    const std::shared_ptr<kit::Label>& tipLabel() const { return entry_->tipLabel(); }
    const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return entry_->boxes().boxes(); }

    KIT_CLASS_NAME(MVSetPasswordController)

private:
    void setupNavigation();
    void textDidChange(const std::string& digits);

    bool isResetPassword_ = false;
    bool isFirstShow_ = false;
    std::optional<TradePasswordEntry> entry_;
};
