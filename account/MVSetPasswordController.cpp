/*
 * Runs the first entry of the trade password. viewDidLoad builds a TradePasswordEntry on the view;
 * each change goes to textDidChange and each dismiss goes to hideKeyboard. Every appearance clears
 * the boxes and raises the keyboard. Once all PasswordBoxes::kLength boxes are filled, the digits
 * are handed to a new MVEnsurePasswordController, which is pushed onto the navigation stack. The
 * back item asks for confirmation, then dismisses the screen or pops to the root.
 */
#include "account/MVSetPasswordController.h"

#include "account/MVEnsurePasswordController.h"
#include "app/MVInfoAlertView.h"
#include "app/Palette.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

MVSetPasswordController::MVSetPasswordController()
    : ZTBaseController(ScreenOptions{.backgroundOnAppear = Palette::screenGray()}) {}

void MVSetPasswordController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    // The my-account screen shows whether a trade password is set.
    kit::NotificationCenter::defaultCenter().post("refreshAccount");
    setupNavigation();
    entry_.emplace(*view(), "请输入6位数字交易密码", [this](const std::string& digits) { textDidChange(digits); },
                   [this] { hideKeyboard(); });
}

void MVSetPasswordController::setupNavigation() {
    // The title is chosen only here, during viewDidLoad, so setIsResetPassword must be called
    // before the view loads.
    setTitle(isResetPassword_ ? "重置密码" : "输入交易密码");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
}

void MVSetPasswordController::viewWillAppear(bool animated) {
    ZTBaseController::viewWillAppear(animated);
    // Back from the confirmation the entry starts over: no digit typed before counts.
    clearButton();
    entry_->showKeyboard();
}

void MVSetPasswordController::textDidChange(const std::string& digits) {
    // The gate counts filled boxes, not the length of digits. With fewer than kLength boxes
    // filled, nothing happens.
    if (static_cast<std::size_t>(selectedCount()) != PasswordBoxes::kLength) return;
    auto ensure = std::make_shared<MVEnsurePasswordController>();
    ensure->setPrePassword(digits);
    ensure->setIsResetPassword(isResetPassword_);
    // Editing ends before the push. When the user comes back, viewWillAppear clears the boxes and
    // raises the keyboard again.
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->pushViewController(std::move(ensure), true);
}

void MVSetPasswordController::hideKeyboard() {
    entry_->keepOnlyComplete();
    passwordField()->resignFirstResponder();
}

void MVSetPasswordController::leftItemClick() {
    auto alert = MVInfoAlertView::infoAlertView();
    alert->setInfoModel({.titleText = "退出操作", .ensureText = "是否放弃本次操作", .leftTitle = "取消",
                         .rightTitle = "退出"});
    // The handler is built with kit::weakBind, so it receives the screen as a reference rather
    // than capturing this.
    alert->setRightHandler(std::function<void()>(kit::weakBind(this, [](MVSetPasswordController& screen) {
        // A stack that is not modal (the reset from the personal data) goes back to its root.
        if (screen.presentingViewController()) {
            screen.dismissViewControllerAnimated(true);
        } else if (auto nav = screen.navigationController()) {
            nav->popToRootViewControllerAnimated(true);
        }
    })));
    alert->show();
}
