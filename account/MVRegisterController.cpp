/*
 * Registers a new number that the gate passed in requestData_ as "cell" and "bizCode". The form
 * has an SMS-code row with the number shown in its header and an optional invite-code row, and the
 * footer holds the register button. Changes in the code field restyle the button after a delay.
 * The register tap checks the number and code, fixes the invite code, then sends through a
 * debounced call. Success pushes the lazily made finish screen once and hands it the continuation.
 * A resend goes through AccountForm with the number from requestData_.
 */
#include "account/MVRegisterController.h"

#include "account/AccountForm.h"
#include "account/MVCheckCellHeaderView.h"
#include "account/MVUserTool.h"
#include "app/FieldPaste.h"
#include "app/MVWebController.h"
#include "app/MVWebModel.h"
#include "app/Palette.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "app/ZTHTTPClient.h"
#include "kit/foundation/Text.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"
#include "kit/ui/NavigationController.h"

MVRegisterController::MVRegisterController() : ZTBaseController(AccountForm::screenOptions()) {}

void MVRegisterController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("注册");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    // The code cell reports to this screen, whose sendSms performs resends.
    smsCell_ = AccountForm::makeCodeCell(kit::weakOf(this));
    inputCell_ = makeInviteCell();
    registerHeaderView_ = MVRegisterHeaderView::registerHeaderView();
    registerHeaderView_->cellLabel()->setAttributedText(
        MVCheckCellHeaderView::sentCodeText(AccountForm::cellOf(requestData_)));
    checkCellFooterView_ = AccountForm::makeFooter(kit::weakOf(this), std::string("立即注册"), true);
    setDefaultButton(checkCellFooterView_->nextStepBtn());

    registerTableView_ = AccountForm::makeTable(*this);
    table_ = kit::StaticTable::attach(*registerTableView_,
                                      {{.rows = {{.cell = smsCell_, .height = scaleHeight6(130)}},
                                        .header = registerHeaderView_,
                                        .headerHeight = scaleHeight6(130),
                                        .footerHeight = 0.1},
                                       {.rows = {{.cell = inputCell_, .height = scaleHeight6(130)}},
                                        .headerHeight = scaleHeight6(42),
                                        .footer = checkCellFooterView_,
                                        .footerHeight = scaleHeight6(500)}},
                                      kit::weakOf(this));
    // Only the code field is observed; edits to the invite field do not schedule a restyle.
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification, smsCell_->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
    // Nothing is requested at load. Registration later sends the bizCode from requestData_.
    smsCell_->justBeginTimer();
}

void MVRegisterController::viewDidAppear(bool animated) {
    ZTBaseController::viewDidAppear(animated);
    // The code field takes the focus once, when the row is first on screen.
    if (focused_) return;
    focused_ = true;
    smsCell_->inputTextField()->becomeFirstResponder();
}

std::shared_ptr<MVInputCell> MVRegisterController::makeInviteCell() {
    auto cell = std::make_shared<MVInputCell>(kit::TableViewCellStyle::Value1, "MVInputCell");
    cell->setBackgroundColor(Palette::inputRow());
    const auto& field = cell->textField();
    field->setPlaceholder("请输入邀请码（选填）");
    field->setTextColor(Palette::text());
    field->setPlaceholderColor(Palette::hint());
    field->setFont(Fonts::input());
    field->setAccessibilityIdentifier("inviteField");
    // The length cap limits typing. Pasted text is trimmed by the next line.
    field->setMaxLength(kInviteCodeLength);
    // A code copied from a chat comes with the blanks and line breaks around it.
    FieldPaste::trimPastes(*field);
    field->setDelegate(kit::weakOf(this));
    cell->imageView()->setImage(kit::Image::named("share_code"));
    return cell;
}

// Made on first use and kept. registered checks its parent to tell whether it has already been
// pushed.
const std::shared_ptr<MVRegisterFinishController>& MVRegisterController::registerFinishController() {
    if (!registerFinishController_) registerFinishController_ = std::make_shared<MVRegisterFinishController>();
    return registerFinishController_;
}

// --- typing -----------------------------------------------------------------------------

void MVRegisterController::textDidChange() {
    // The button is restyled after AccountForm::kRestyleDelay rather than on every keystroke.
    restyle_.start(AccountForm::kRestyleDelay, [this] { updateNextButton(); });
}

void MVRegisterController::updateNextButton() {
    // A field holding only spaces counts as empty. For example, "  " with a code typed in does not
    // enable the button.
    const bool code = !Service::removeSpacesFromString(smsCell_->inputTextField()->text()).empty();
    const bool invite = !Service::removeSpacesFromString(inputCell_->textField()->text()).empty();
    // Only ever enables; the button's own rule did so at the first change already.
    if (code && invite) checkCellFooterView_->nextStepBtn()->changeNextBtnStyleWithIndex(1);
}

// Hides the keyboard for every field in the form, not just the focused one.
void MVRegisterController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

void MVRegisterController::clickAgreementBtn(MVCheckCellFooterView&) {
    auto web = std::make_shared<MVWebController>();
    // The agreement page is built from kAgreementPath through ZTHTTPClient::urlForPath, so it
    // follows the client's base address.
    web->initWebWithWebModel(MVWebModel::modelWithTitle(kAgreementTitle, ZTHTTPClient::urlForPath(kAgreementPath)));
    if (auto nav = navigationController()) nav->pushViewController(web, true);
}

// --- register -----------------------------------------------------------------------------

void MVRegisterController::clickNextStepBtn(MVCheckCellFooterView&) {
    const kit::Json cell = kit::valueForKey(requestData_, "cell");
    const std::string code = smsCell_->inputTextField()->text();
    // A false result stops here, before the invite code is read or any request is sent.
    if (!AccountForm::checkNumberAndCode(cell, code)) return;
    // No code has a blank in it: one typed around it is none of it.
    const std::string typed = kit::trimBlanksAndNewlines(inputCell_->textField()->text());
    // If the trimmed text counts as empty, an empty string is sent rather than blanks.
    inviteCode_ = Service::whetherAnEmptyString(typed) ? std::string() : typed;
    send_.start(kDebounceSeconds, [this] { todoSomething(); });
}

void MVRegisterController::todoSomething() {
    // The waiting view is hidden either by registered or by the failure lambda.
    Service::showWaitingProgressView();
    const kit::Json param = {{"cell", kit::valueForKey(requestData_, "cell")},
                             {"bizCode", kit::valueForKey(requestData_, "bizCode")},
                             {"userInput", smsCell_->inputTextField()->text()},
                             {"inviteCode", inviteCode_}};
    // The failure lambda does not capture the screen, so the waiting view is hidden even when the
    // screen is gone.
    MVUserTool::verifyCodeWithParam(
        param, kit::weakBind(&MVRegisterController::registered, this),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { Service::hideWaitingProgressView(); });
}

void MVRegisterController::registered() {
    Service::hideWaitingProgressView();
    const auto& finish = registerFinishController();
    // The continuation is handed over on each success, before the duplicate check.
    finish->setToSomeController(toSomeController_);
    auto nav = navigationController();
    // A second success (a late reply) must not push the finish screen twice.
    if (!nav || finish->parentViewController()) return;
    nav->pushViewController(finish, true);
}

void MVRegisterController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    AccountForm::resendCode(
        cell, AccountForm::cellOf(requestData_), [this] { showWaitingView(); },
        [] { Service::hideWaitingProgressView(); }, std::move(complete));
}
