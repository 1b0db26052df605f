#include "account/MVRegisterFinishController.h"

#include "account/AccountForm.h"
#include "account/MVCheckCellController.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Values.h"

MVRegisterFinishController::MVRegisterFinishController() = default;
MVRegisterFinishController::~MVRegisterFinishController() = default;

void MVRegisterFinishController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("注册完成");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    registerFinishTableView_ = MVCheckCellController::makeTable(*this);
    auto self = std::static_pointer_cast<MVRegisterFinishController>(shared_from_this());
    registerFinishTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    registerFinishTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   inputWithImageCell()->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
}

void MVRegisterFinishController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

void MVRegisterFinishController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    Service::hideAlertView();
    view()->endEditing(true);
}

// --- table -----------------------------------------------------------------------------

int MVRegisterFinishController::numberOfRowsInSection(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> MVRegisterFinishController::cellForRowAtIndexPath(kit::TableView&,
                                                                                      kit::IndexPath) {
    return inputWithImageCell();
}

double MVRegisterFinishController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return scaleHeight6(130);
}
double MVRegisterFinishController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(390); }
double MVRegisterFinishController::heightForFooterInSection(kit::TableView&, int) { return scaleHeight6(500); }

std::shared_ptr<kit::View> MVRegisterFinishController::viewForHeaderInSection(kit::TableView&, int) {
    return registerFinishHeaderView();
}

std::shared_ptr<kit::View> MVRegisterFinishController::viewForFooterInSection(kit::TableView&, int) {
    return checkCellFooterView();
}

const std::shared_ptr<MVRegisterFinishHeaderView>& MVRegisterFinishController::registerFinishHeaderView() {
    if (!registerFinishHeaderView_) {
        registerFinishHeaderView_ = MVRegisterFinishHeaderView::registerFinishHeaderView();
        registerFinishHeaderView_->setDelegate(
            std::static_pointer_cast<MVRegisterFinishController>(shared_from_this()));
        setScaleFrame6(registerFinishHeaderView_->successIndexImageView(), {300, 80, 155, 155});
        setScaleFrame6(registerFinishHeaderView_->successIndexLabel(), {0, 270, 750, 30});
        setScaleFrame6(registerFinishHeaderView_->removeKeybaordBtn(), {0, 0, 750, 390});
    }
    return registerFinishHeaderView_;
}

const std::shared_ptr<MVCheckCellFooterView>& MVRegisterFinishController::checkCellFooterView() {
    if (!checkCellFooterView_) {
        checkCellFooterView_ = AccountForm::makeFooter(
            std::static_pointer_cast<MVRegisterFinishController>(shared_from_this()), std::string("开始Marvolt"),
            false);
    }
    return checkCellFooterView_;
}

const std::shared_ptr<MVInputWithImgCell>& MVRegisterFinishController::inputWithImageCell() {
    if (!inputWithImageCell_) {
        inputWithImageCell_ = std::make_shared<MVInputWithImgCell>();
        inputWithImageCell_->setInputWithImgCellModel({"register_nick", "请输入昵称"});
        inputWithImageCell_->inputTextField()->setAccessibilityIdentifier("nickField");
        inputWithImageCell_->inputTextField()->setDelegate(
            std::static_pointer_cast<MVRegisterFinishController>(shared_from_this()));
    }
    return inputWithImageCell_;
}

// --- typing -------------------------------------------------------------------------------

void MVRegisterFinishController::textDidChange() {
    const auto& field = inputWithImageCell()->inputTextField();
    AccountForm::clampText(*field, kNickLength);
}

void MVRegisterFinishController::removeKeyboard(MVRegisterFinishHeaderView&) {
    inputWithImageCell()->inputTextField()->resignFirstResponder();
}

void MVRegisterFinishController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- finish -------------------------------------------------------------------------------

void MVRegisterFinishController::clickNextStepBtn(MVCheckCellFooterView&) {
    if (finished_) return;
    const std::string nick = inputWithImageCell()->inputTextField()->text();
    if (Service::whetherAnEmptyString(nick)) {
        Service::showErrorWithMsg("请输入昵称");
        return;
    }
    if (kit::utf8Length(nick) >= 21) {
        Service::showErrorWithMsg("昵称最多十个汉字");
        return;
    }
    Service::showWaitingProgressView();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    MVUserTool::setNickWithParam(
        {{"nick", nick}},
        [weak](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
            if (auto s = weak.lock()) static_cast<MVRegisterFinishController&>(*s).nicknameSaved();
        },
        [](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) { Service::hideWaitingProgressView(); });
}

void MVRegisterFinishController::nicknameSaved() {
    if (finished_) return;
    finished_ = true;
    auto continuation = std::move(toSomeController_);
    toSomeController_ = nullptr;
    if (continuation) continuation();
    Service::hideWaitingProgressView();
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    dismissViewControllerAnimated(true);
}
