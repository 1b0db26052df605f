/*
 * Runs the nickname step that ends a registration. viewDidLoad builds a one-section static table
 * that holds the header, the nickname cell and the footer button, and makes this controller the
 * delegate of each. A tap on the footer checks the nickname, shows the waiting view and asks
 * MVUserTool to save it. A successful save goes to nicknameSaved; the failure callback given here
 * only hides the waiting view. Once a save succeeds, finished_ turns both later taps and a second
 * success into no-ops.
 */
#include "account/MVRegisterFinishController.h"

#include "account/AccountForm.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"
#include "kit/foundation/WeakBind.h"

MVRegisterFinishController::MVRegisterFinishController() : ZTBaseController(AccountForm::screenOptions()) {}

void MVRegisterFinishController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("注册完成");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));

    registerFinishHeaderView_ = MVRegisterFinishHeaderView::registerFinishHeaderView();
    registerFinishHeaderView_->setDelegate(kit::weakOf(this));
    // The label and the button are 750 wide in these units. The button covers the whole 390-high
    // header, which matches the section header height given below, so a tap anywhere above the
    // field puts the keyboard away.
    setScaleFrame6(registerFinishHeaderView_->successIndexImageView(), {300, 80, 155, 155});
    setScaleFrame6(registerFinishHeaderView_->successIndexLabel(), {0, 270, 750, 30});
    setScaleFrame6(registerFinishHeaderView_->removeKeybaordBtn(), {0, 0, 750, 390});
    checkCellFooterView_ = AccountForm::makeFooter(kit::weakOf(this), std::string("开始Marvolt"), false);
    setDefaultButton(checkCellFooterView_->nextStepBtn());
    inputWithImageCell_ = std::make_shared<MVInputWithImgCell>();
    inputWithImageCell_->setInputWithImgCellModel({"register_nick", "请输入昵称"});
    inputWithImageCell_->inputTextField()->setAccessibilityIdentifier("nickField");
    // Typing is capped at kNickLength here. clickNextStepBtn applies its own, separate limit when
    // the user submits.
    inputWithImageCell_->inputTextField()->setMaxLength(kNickLength);
    inputWithImageCell_->inputTextField()->setDelegate(kit::weakOf(this));

    registerFinishTableView_ = AccountForm::makeTable(*this);
    table_ = kit::StaticTable::attach(
        *registerFinishTableView_,
        {AccountForm::formSection(inputWithImageCell_, registerFinishHeaderView_, 390, checkCellFooterView_)},
        kit::weakOf(this));
}

// --- typing -------------------------------------------------------------------------------

void MVRegisterFinishController::removeKeyboard(MVRegisterFinishHeaderView&) {
    inputWithImageCell_->inputTextField()->resignFirstResponder();
}

void MVRegisterFinishController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- finish -------------------------------------------------------------------------------

void MVRegisterFinishController::clickNextStepBtn(MVCheckCellFooterView&) {
    // After a successful save, further taps do nothing.
    if (finished_) return;
    const std::string nick = inputWithImageCell_->inputTextField()->text();
    if (Service::whetherAnEmptyString(nick)) {
        Service::showErrorWithMsg("请输入昵称");
        return;
    }
    // Any nickname whose kit::utf8Length is 21 or more is refused before a request is made; 20
    // still passes.
    if (kit::utf8Length(nick) >= 21) {
        Service::showErrorWithMsg("昵称最多十个汉字");
        return;
    }
    Service::showWaitingProgressView();
    // Success reaches nicknameSaved through kit::weakBind. Failure only hides the waiting view
    // shown just above.
    MVUserTool::setNickWithParam(
        {{"nick", nick}}, kit::weakBind(&MVRegisterFinishController::nicknameSaved, this),
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { Service::hideWaitingProgressView(); });
}

void MVRegisterFinishController::nicknameSaved() {
    if (finished_) return;
    finished_ = true;
    // The continuation is moved out and the member cleared before it runs. It therefore runs at
    // most once, even if it calls back into this controller.
    auto continuation = std::move(toSomeController_);
    toSomeController_ = nullptr;
    if (continuation) continuation();
    Service::hideWaitingProgressView();
    // The home refresh is posted before the dismissal starts.
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    dismissViewControllerAnimated(true);
}
