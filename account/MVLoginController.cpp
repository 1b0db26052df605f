/*
 * Runs the SMS-code sign-in screen. viewDidLoad builds a header showing the masked number from
 * requestData_, a footer with the sign-in button, and a code cell whose timer starts at once.
 * Every text change schedules the button's enabled state. clickNextStepBtn validates the code and
 * the bizCode, shows the waiting view and sends the verification. loginSucceeded handles the first
 * success only: it posts "refreshHome", runs the stored continuation once, and dismisses.
 */
#include "account/MVLoginController.h"

#include "account/AccountForm.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"

MVLoginController::MVLoginController() : ZTBaseController(AccountForm::screenOptions()) {}

void MVLoginController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("登录");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    checkCellHeaderView_ = MVCheckCellHeaderView::checkCellHeaderView();
    checkCellHeaderView_->setDelegate(kit::weakOf(this));
    checkCellHeaderView_->cellNumberLabel()->setHidden(false);
    checkCellHeaderView_->cellNumberLabel()->setAttributedText(
        MVCheckCellHeaderView::sentCodeText(AccountForm::cellOf(requestData_)));
    // The footer's button is titled "登录" and becomes the default button. The third argument is
    // false.
    checkCellFooterView_ = AccountForm::makeFooter(kit::weakOf(this), std::string("登录"), false);
    setDefaultButton(checkCellFooterView_->nextStepBtn());
    smsCell_ = AccountForm::makeCodeCell(kit::weakOf(this));
    smsCell_->inputTextField()->setDelegate(kit::weakOf(this));

    loginTableView_ = AccountForm::makeTable(*this);
    table_ = kit::StaticTable::attach(
        *loginTableView_, {AccountForm::formSection(smsCell_, checkCellHeaderView_, 425, checkCellFooterView_)},
        kit::weakOf(this));
    // Only changes in the code cell's field trigger textDidChange.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, smsCell_->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
    // The gate's start request has just sent the code.
    smsCell_->justBeginTimer();
}

// --- typing -------------------------------------------------------------------------------

void MVLoginController::textDidChange() {
    // After AccountForm::kRestyleDelay, the footer's button follows whether the code field is
    // filled.
    restyle_.start(AccountForm::kRestyleDelay,
                   [this] { AccountForm::enableWhenFilled(*checkCellFooterView_, *smsCell_->inputTextField()); });
}

void MVLoginController::textFieldDidBeginEditing(kit::TextField&) { AccountForm::riseWhileEditing(*view(), true); }
void MVLoginController::textFieldDidEndEditing(kit::TextField&) { AccountForm::riseWhileEditing(*view(), false); }

void MVLoginController::clickRemoveKeyboardBtn(MVCheckCellHeaderView&) { view()->endEditing(true); }
void MVLoginController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- sign in ------------------------------------------------------------------------------

void MVLoginController::clickNextStepBtn(MVCheckCellFooterView&) {
    // Once signed in, further taps send no new request.
    if (signedIn_) return;
    const kit::Json cell = kit::valueForKey(requestData_, "cell");
    const std::string code = smsCell_->inputTextField()->text();
    const kit::Json bizCode = kit::valueForKey(requestData_, "bizCode");
    // The cell and code checks run before the bizCode check.
    if (!AccountForm::checkNumberAndCode(cell, code)) return;
    // An empty bizCode from the gate stops the request, with its own message.
    if (Service::whetherAnEmptyString(kit::textOfValue(bizCode))) {
        Service::showErrorWithMsg("交易码异常");
        return;
    }
    // The waiting view is hidden by loginSucceeded on success, or by the failure callback.
    showWaitingView();
    MVUserTool::verifyCodeWithParam({{"cell", cell}, {"bizCode", bizCode}, {"userInput", code}},
                                    kit::weakBind(&MVLoginController::loginSucceeded, this),
                                    kit::weakBind(&MVLoginController::hidenWaitngView, this));
}

void MVLoginController::loginSucceeded() {
    // A second reply (two taps) must not post or continue again.
    if (signedIn_) return;
    signedIn_ = true;
    hidenWaitngView();
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    // The continuation is moved out and cleared before it runs, so it runs at most once.
    auto continuation = std::move(toSomeController_);
    toSomeController_ = nullptr;
    if (continuation) continuation();
    // The dismissal comes after the continuation has run.
    dismissViewControllerAnimated(true);
}

// The resend uses the gate's number, and the waiting view brackets the request.
void MVLoginController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    // The gate's bizCode stays: the resend's is not taken over.
    AccountForm::resendCode(cell, AccountForm::cellOf(requestData_), [this] { showWaitingView(); },
                            kit::weakBind(&MVLoginController::hidenWaitngView, this), std::move(complete));
}
