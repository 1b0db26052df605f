#include "account/MVLoginController.h"

#include "account/AccountForm.h"
#include "account/MVCheckCellController.h"
#include "account/MVUserTool.h"
#include "app/Service.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/RunLoop.h"
#include "kit/foundation/Values.h"

namespace {
constexpr const char* kRestyle = "changeNextBtnStyle";
}  // namespace

MVLoginController::MVLoginController() = default;

MVLoginController::~MVLoginController() {
    if (kit::RunLoop::hasMain()) kit::RunLoop::main().cancelAll(this);
}

void MVLoginController::viewDidLoad() {
    ZTBaseController::viewDidLoad();
    setTitle("登录");
    createNavLeftItemWithTitle(std::nullopt, std::string("common_back_gray"));
    loginTableView_ = MVCheckCellController::makeTable(*this);
    auto self = std::static_pointer_cast<MVLoginController>(shared_from_this());
    loginTableView_->setDataSource(std::static_pointer_cast<kit::TableViewDataSource>(self));
    loginTableView_->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    textChange_ = kit::Observation(this, kit::TextFieldTextDidChangeNotification,
                                   smsCell()->inputTextField().get(),
                                   [this](const kit::Notification&) { textDidChange(); });
    // The gate's start request has just sent the code.
    smsCell()->justBeginTimer();
}

void MVLoginController::viewWillAppear(bool animated) {
    kit::ViewController::viewWillAppear(animated);
    changeNavStyle();
    changeGrayBgColor();
}

void MVLoginController::viewWillDisappear(bool animated) {
    kit::ViewController::viewWillDisappear(animated);
    Service::hideAlertView();
    view()->endEditing(true);
}

// --- table ---------------------------------------------------------------------------

int MVLoginController::numberOfRowsInSection(kit::TableView&, int) { return 1; }

std::shared_ptr<kit::TableViewCell> MVLoginController::cellForRowAtIndexPath(kit::TableView&, kit::IndexPath) {
    return smsCell();
}

double MVLoginController::heightForRowAtIndexPath(kit::TableView&, kit::IndexPath) { return scaleHeight6(130); }
double MVLoginController::heightForHeaderInSection(kit::TableView&, int) { return scaleHeight6(425); }
double MVLoginController::heightForFooterInSection(kit::TableView&, int) { return scaleHeight6(500); }

std::shared_ptr<kit::View> MVLoginController::viewForHeaderInSection(kit::TableView&, int) {
    const auto& header = checkCellHeaderView();
    header->cellNumberLabel()->setHidden(false);
    header->cellNumberLabel()->setAttributedText(MVCheckCellHeaderView::sentCodeText(AccountForm::cellOf(requestData_)));
    return header;
}

std::shared_ptr<kit::View> MVLoginController::viewForFooterInSection(kit::TableView&, int) {
    return checkCellFooterView();
}

const std::shared_ptr<MVCheckCellHeaderView>& MVLoginController::checkCellHeaderView() {
    if (!checkCellHeaderView_) {
        checkCellHeaderView_ = MVCheckCellHeaderView::checkCellHeaderView();
        checkCellHeaderView_->setDelegate(std::static_pointer_cast<MVLoginController>(shared_from_this()));
    }
    return checkCellHeaderView_;
}

const std::shared_ptr<MVCheckCellFooterView>& MVLoginController::checkCellFooterView() {
    if (!checkCellFooterView_) {
        checkCellFooterView_ = AccountForm::makeFooter(
            std::static_pointer_cast<MVLoginController>(shared_from_this()), std::string("登录"), false);
    }
    return checkCellFooterView_;
}

const std::shared_ptr<MVSmsCell>& MVLoginController::smsCell() {
    if (!smsCell_) {
        auto self = std::static_pointer_cast<MVLoginController>(shared_from_this());
        smsCell_ = AccountForm::makeCodeCell(self);
        smsCell_->inputTextField()->setDelegate(self);
    }
    return smsCell_;
}

// --- typing -------------------------------------------------------------------------------

void MVLoginController::textDidChange() {
    AccountForm::clampText(*smsCell()->inputTextField(), kCodeLength);
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    kit::RunLoop::main().postDelayed(
        0.1,
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            auto& login = static_cast<MVLoginController&>(*s);
            const bool empty = Service::removeSpacesFromString(login.smsCell()->inputTextField()->text()).empty();
            login.checkCellFooterView()->nextStepBtn()->changeNextBtnStyleWithIndex(empty ? 0 : 1);
        },
        this, kRestyle);
}

void MVLoginController::textFieldDidBeginEditing(kit::TextField&) { MVCheckCellController::moveView(*view(), -60); }
void MVLoginController::textFieldDidEndEditing(kit::TextField&) { MVCheckCellController::moveView(*view(), 60); }

void MVLoginController::clickRemoveKeyboardBtn(MVCheckCellHeaderView&) { view()->endEditing(true); }
void MVLoginController::clickRemoveKeyBoardBtn(MVCheckCellFooterView&) { view()->endEditing(true); }

// --- sign in ------------------------------------------------------------------------------

void MVLoginController::clickNextStepBtn(MVCheckCellFooterView&) {
    if (signedIn_) return;
    const kit::Json cell = kit::valueForKey(requestData_, "cell");
    const std::string code = smsCell()->inputTextField()->text();
    const kit::Json bizCode = kit::valueForKey(requestData_, "bizCode");
    if (!AccountForm::checkNumberAndCode(cell, code)) return;
    if (Service::whetherAnEmptyString(kit::textOfValue(bizCode))) {
        Service::showErrorWithMsg("交易码异常");
        return;
    }
    showWaitingView();
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    MVUserTool::verifyCodeWithParam(
        {{"cell", cell}, {"bizCode", bizCode}, {"userInput", code}},
        [weak](const ZTHTTPClient::OperationPtr&, const kit::Json&) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).loginSucceeded();
        },
        [weak](const ZTHTTPClient::OperationPtr&, const ZTHTTPClient::Error&) {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).hidenWaitngView();
        });
}

void MVLoginController::loginSucceeded() {
    // A second reply (two taps) must not post or continue again.
    if (signedIn_) return;
    signedIn_ = true;
    hidenWaitngView();
    kit::NotificationCenter::defaultCenter().post("refreshHome");
    auto continuation = std::move(toSomeController_);
    toSomeController_ = nullptr;
    if (continuation) continuation();
    dismissViewControllerAnimated(true);
}

void MVLoginController::sendSms(MVSmsCell& cell, std::function<void(bool)> complete) {
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The gate's bizCode stays: the resend's is not taken over.
    AccountForm::resendCode(
        cell, AccountForm::cellOf(requestData_), [this] { showWaitingView(); },
        [weak] {
            if (auto s = weak.lock()) static_cast<MVLoginController&>(*s).hidenWaitngView();
        },
        std::move(complete));
}
