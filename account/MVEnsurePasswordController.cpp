#include "account/MVEnsurePasswordController.h"

#include <algorithm>

#include "account/MVUserTool.h"
#include "app/KDNoticeView.h"
#include "app/MVNoticeHost.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

namespace {

// Overwrites the digits before letting the text go.
void wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();
}

}  // namespace

MVEnsurePasswordController::MVEnsurePasswordController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVEnsurePasswordController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setupNavigation();
    entry_.emplace(*view(), "请再次输入交易密码", [this](const std::string& digits) { textDidChange(digits); },
                   [this] { hideKeyboard(); });
    finishButton_ = std::make_shared<MVYellowBtn>(scaleFrame6({30, 330, 690, 102}));
    finishButton_->setTitle(isResetPassword_ ? "确认修改" : "完成");
    finishButton_->setTitleFont(kit::Font::named("HiraKakuProN-W3", 18));
    finishButton_->setCornerRadius(scaleHeight6(10));
    finishButton_->setAccessibilityIdentifier("finishButton");
    finishButton_->setHidden(true);
    finishButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { ensurePassword(); });
    setDefaultButton(finishButton_);
    view()->addSubview(finishButton_);
}

void MVEnsurePasswordController::setupNavigation() {
    setTitle(isResetPassword_ ? "确认重置密码" : "设置交易密码");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
}

void MVEnsurePasswordController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    entry_->showKeyboard();
}

void MVEnsurePasswordController::textDidChange(const std::string& digits) {
    if (static_cast<std::size_t>(selectedCount()) != PasswordBoxes::kLength) {
        if (password_) wipe(*password_);
        password_.reset();
        return;
    }
    password_ = digits;
    finishButton_->setHidden(false);
    passwordField()->resignFirstResponder();
}

void MVEnsurePasswordController::hideKeyboard() {
    if (!entry_->keepOnlyComplete()) finishButton_->setHidden(true);
    passwordField()->resignFirstResponder();
}

void MVEnsurePasswordController::ensurePassword() {
    if (!password_ || *password_ != prePassword_) {
        Service::showErrorWithMsg("两次密码输入不一致，请重新输入");
        return;
    }
    view()->endEditing(true);
    const kit::Json param{{"password", prePassword_}};
    // Sent once: a second tap, or a later attempt after a refusal, needs both entries again.
    forgetPasswords();
    auto saved = kit::weakBind(&MVEnsurePasswordController::passwordSaved, this);
    auto failed = kit::weakBind(&MVEnsurePasswordController::enterBothAgain, this);
    auto refused = kit::weakBind(&MVEnsurePasswordController::enterBothAgain, this);
    if (isResetPassword_) {
        MVUserTool::updatePwdTellingRefusal(param, std::move(saved), std::move(failed), std::move(refused));
    } else {
        MVUserTool::setTradePwdTellingRefusal(param, std::move(saved), std::move(failed), std::move(refused));
    }
}

// Both entries are gone, so this screen alone could never match again: the
// first entry takes the digits anew (it starts empty on appearing), under the
// message already shown.
void MVEnsurePasswordController::enterBothAgain() {
    auto nav = navigationController();
    if (!nav || nav->topViewController().get() != this) return;
    // The message shown for the attempt stays, over the first entry.
    std::string shown;
    if (auto host = MVNoticeHost::lastWindow()) {
        for (const auto& view : host->subviews())
            if (const auto* notice = dynamic_cast<const KDNoticeView*>(view.get())) shown = notice->content();
    }
    nav->popViewControllerAnimated(false);
    if (!shown.empty()) Service::showErrorWithMsg(shown);
}

void MVEnsurePasswordController::forgetPasswords() {
    wipe(prePassword_);
    if (password_) wipe(*password_);
    password_.reset();
    entry_->boxes().clear();
    finishButton_->setHidden(true);
}

void MVEnsurePasswordController::passwordSaved() {
    if (isResetPassword_) {
        kit::NotificationCenter::defaultCenter().post("refreshAccount");
        Service::showSuccessWithMsg("设置成功");
        // Reached from the chain's phone verification the road ends with its
        // modal stack; from the personal data, at the root of that stack.
        if (auto nav = navigationController()) {
            nav->dismissViewControllerAnimated(true);
            nav->popToRootViewControllerAnimated(true);
        }
        return;
    }
    // Closed only now: a refused password sends the user back to the first entry.
    Service::showSuccessWithMsg("设置成功");
    dismissViewControllerAnimated(true);
}
